/*
 * Defines the CashOut schema over the six withdrawal and PIX fields, and instantiates Record for
 * CashOut once.
 */
#include "models/api/cash_out.h"

#include "models/record_schema.h"

namespace kestrova {

template <>
const RecordSchema& recordSchema<CashOut>() {
    using namespace schema;
    // Only pix_key is wrapped in redacted; the other five entries are plain field mappings.
    static const RecordSchema instance{
        "CashOut",
        field("gem_amount", "gemAmount", &CashOutFields::gemAmount),
        field("full_name", "fullName", &CashOutFields::fullName),
        field("bank_name", "bankName", &CashOutFields::bankName),
        field("bank_code", "bankCode", &CashOutFields::bankCode),
        redacted(field("pix_key", "pixKey", &CashOutFields::pixKey)),
        field("pix_key_type", "pixKeyType", &CashOutFields::pixKeyType),
    };
    return instance;
}

template class Record<CashOut, CashOutFields>;

}  // namespace kestrova
