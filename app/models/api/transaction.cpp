/*
 * Defines the Transaction schema for a wallet statement row: value is read as Money, amount as a
 * whole number, and the order's public id comes from order__public_id. It also compiles its Record
 * code here.
 */
#include "models/api/transaction.h"

#include "models/record_schema.h"

namespace kestrova {

template <>
const RecordSchema& recordSchema<Transaction>() {
    using namespace schema;
    // The schema has no id key, so publicId is the row's only identifier.
    static const RecordSchema instance{
        "Transaction",
        field("public_id", "publicId", &TransactionFields::publicId),
        field("created_at", "createdAt", &TransactionFields::createdAt),
        field("value", "value", &TransactionFields::value),
        field("type", "type", &TransactionFields::type),
        field("type_display", "typeDisplay", &TransactionFields::typeDisplay),
        field("status", "status", &TransactionFields::status),
        field("status_display", "statusDisplay", &TransactionFields::statusDisplay),
        field("currency", "currency", &TransactionFields::currency),
        field("amount", "amount", &TransactionFields::amount),
        field("order__public_id", "orderPublicId", &TransactionFields::orderPublicId),
    };
    return instance;
}

template class Record<Transaction, TransactionFields>;

}  // namespace kestrova
