/*
 * Describes a store hero: an optional field set, a Hero record with one const getter per field,
 * and the declarations that point other files at hero.cpp's schema and Record instantiation.
 */
#pragma once

#include "models/record.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace kestrova {

struct HeroFields {
    std::optional<std::int64_t> id;
    std::optional<QString> name;
    std::optional<QString> description;
    std::optional<QString> rarity;  // COMMON, UNCOMMON, RARE, EPIC or LEGENDARY
    // Gem and coin prices are separate optional fields, so a hero may carry either, both or
    // neither.
    std::optional<std::int64_t> priceGems;
    std::optional<std::int64_t> priceCoins;
    // Discounts sit beside the prices, not inside them; nothing here applies one to the other.
    std::optional<std::int64_t> discountGems;
    std::optional<std::int64_t> discountCoins;
    std::optional<QString>
        artboardName;  // the hero's artboard in the heroes' animation file; also its thumbnail's stem
    // Kept as its own field even though the comment above ties the thumbnail's stem to
    // artboardName; the two are read separately.
    std::optional<QString> thumbnailName;
    std::optional<bool> isOwned;
};

// A hero skin as the store lists it.
class Hero final : public Record<Hero, HeroFields> {
public:
    using Record::Record;

    const auto& id() const { return d().id; }
    const auto& name() const { return d().name; }
    const auto& description() const { return d().description; }
    const auto& rarity() const { return d().rarity; }
    const auto& priceGems() const { return d().priceGems; }
    const auto& priceCoins() const { return d().priceCoins; }
    const auto& discountGems() const { return d().discountGems; }
    const auto& discountCoins() const { return d().discountCoins; }
    const auto& artboardName() const { return d().artboardName; }
    const auto& thumbnailName() const { return d().thumbnailName; }
    const auto& isOwned() const { return d().isOwned; }
};

template <>
const RecordSchema& recordSchema<Hero>();
extern template class Record<Hero, HeroFields>;

}  // namespace kestrova
