/*
 * Holds the fields of a coin pack, every one optional, and the GemPack record that exposes each
 * through a const getter; price and fullPrice use the Money type.
 */
#pragma once

#include "core/money.h"
#include "models/record.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace kestrova {

struct GemPackFields {
    std::optional<std::int64_t> id;
    std::optional<std::int64_t> amount;  // coins in the pack
    std::optional<Money> price;
    std::optional<Money> fullPrice;
    // Stored as received; nothing in this file derives it from price and fullPrice.
    std::optional<std::int64_t> discount;
    // Optional like the rest, so an absent value stays distinct from false.
    std::optional<bool> bestChoice;
    std::optional<QString> imageUrl;
};

// A pack of coins for sale with PIX.
class GemPack final : public Record<GemPack, GemPackFields> {
public:
    using Record::Record;

    const auto& id() const { return d().id; }
    const auto& amount() const { return d().amount; }
    const auto& price() const { return d().price; }
    const auto& fullPrice() const { return d().fullPrice; }
    const auto& discount() const { return d().discount; }
    const auto& bestChoice() const { return d().bestChoice; }
    const auto& imageUrl() const { return d().imageUrl; }
};

// Declared before any use so that callers reach gem_pack.cpp's specialization.
template <>
const RecordSchema& recordSchema<GemPack>();
extern template class Record<GemPack, GemPackFields>;

}  // namespace kestrova
