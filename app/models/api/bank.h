/*
 * Declares a bank entry with an optional numeric code and an optional name. The Bank record wraps
 * them, and its accessors return const references into the fields; the definitions live in
 * bank.cpp.
 */
#pragma once

#include "models/record.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace kestrova {

struct BankFields {
    std::optional<std::int64_t> bankCode;
    std::optional<QString> bankName;
};

// One bank of the withdrawal form's list.
class Bank final : public Record<Bank, BankFields> {
public:
    using Record::Record;

    const auto& bankCode() const { return d().bankCode; }
    const auto& bankName() const { return d().bankName; }
};

template <>
const RecordSchema& recordSchema<Bank>();
extern template class Record<Bank, BankFields>;

}  // namespace kestrova
