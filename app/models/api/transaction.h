/*
 * Declares one wallet statement row as ten optional members: a Money value, a counted amount with
 * its currency, codes with display texts, and the linked order's public id.
 */
#pragma once

#include "core/date_time.h"
#include "core/money.h"
#include "models/record.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace kestrova {

struct TransactionFields {
    std::optional<QString> publicId;
    std::optional<DateTime> createdAt;
    // value is Money, while amount is a whole count; nothing here converts between them.
    std::optional<Money> value;
    // type and status each have a display text read from a separate key.
    std::optional<QString> type;
    std::optional<QString> typeDisplay;
    std::optional<QString> status;
    std::optional<QString> statusDisplay;
    std::optional<QString> currency;  // the unit of amount: coin or gem
    std::optional<std::int64_t> amount;
    // Read from the double-underscore key order__public_id.
    std::optional<QString> orderPublicId;
};

// One row of the wallet statement.
class Transaction final : public Record<Transaction, TransactionFields> {
public:
    using Record::Record;

    const auto& publicId() const { return d().publicId; }
    const auto& createdAt() const { return d().createdAt; }
    const auto& value() const { return d().value; }
    const auto& type() const { return d().type; }
    const auto& typeDisplay() const { return d().typeDisplay; }
    const auto& status() const { return d().status; }
    const auto& statusDisplay() const { return d().statusDisplay; }
    const auto& currency() const { return d().currency; }
    const auto& amount() const { return d().amount; }
    const auto& orderPublicId() const { return d().orderPublicId; }
};

template <>
const RecordSchema& recordSchema<Transaction>();
extern template class Record<Transaction, TransactionFields>;

}  // namespace kestrova
