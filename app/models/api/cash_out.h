#pragma once

#include "models/record.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace kestrova {

struct CashOutFields {
    std::optional<std::int64_t> gemAmount;
    std::optional<QString> fullName;
    std::optional<QString> bankName;
    std::optional<std::int64_t> bankCode;
    std::optional<QString> pixKey;      // may be an identity document number
    std::optional<QString> pixKeyType;  // PHONE_NUMBER, CPF or EMAIL
};

// A withdrawal of gems to a PIX key, and the last PIX data that the player used.
class CashOut final : public Record<CashOut, CashOutFields> {
public:
    using Record::Record;

    const auto& gemAmount() const { return d().gemAmount; }
    const auto& fullName() const { return d().fullName; }
    const auto& bankName() const { return d().bankName; }
    const auto& bankCode() const { return d().bankCode; }
    const auto& pixKey() const { return d().pixKey; }
    const auto& pixKeyType() const { return d().pixKeyType; }
};

template <>
const RecordSchema& recordSchema<CashOut>();
extern template class Record<CashOut, CashOutFields>;

}  // namespace kestrova
