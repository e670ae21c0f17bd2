/*
 * Models one held item as an immutable record. Count, price and itemID read as 64-bit integers,
 * and every field is optional, so a missing key leaves none. Accessors return references into the
 * shared fields.
 */
#pragma once

#include "models/record.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace kestrova {

struct LolItemFields {
    std::optional<std::int64_t> count;
    std::optional<std::int64_t> price;
    std::optional<QString> displayName;
    std::optional<std::int64_t> itemID;
};

// One item that a player holds.
class LolItem final : public Record<LolItem, LolItemFields> {
public:
    using Record::Record;

    const auto& count() const { return d().count; }
    const auto& price() const { return d().price; }
    const auto& displayName() const { return d().displayName; }
    const auto& itemID() const { return d().itemID; }
};

template <>
const RecordSchema& recordSchema<LolItem>();
extern template class Record<LolItem, LolItemFields>;

}  // namespace kestrova
