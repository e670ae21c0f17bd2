/*
 * Defines the Bank schema over its code and name, and provides the one explicit instantiation of
 * Record for Bank.
 */
#include "models/api/bank.h"

#include "models/record_schema.h"

namespace kestrova {

template <>
const RecordSchema& recordSchema<Bank>() {
    using namespace schema;
    static const RecordSchema instance{
        "Bank",
        field("bank_code", "bankCode", &BankFields::bankCode),
        field("bank_name", "bankName", &BankFields::bankName),
    };
    return instance;
}

template class Record<Bank, BankFields>;

}  // namespace kestrova
