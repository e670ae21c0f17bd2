/*
 * Defines Hero's schema and the one instantiation of Record<Hero, HeroFields>. Its eleven entries
 * follow HeroFields' member order and give both a price and a discount for gems and for coins,
 * plus separate artboard and thumbnail names.
 */
#include "models/api/hero.h"

#include "models/record_schema.h"

namespace kestrova {

template <>
const RecordSchema& recordSchema<Hero>() {
    using namespace schema;
    static const RecordSchema instance{
        "Hero",
        field("id", "id", &HeroFields::id),
        field("name", "name", &HeroFields::name),
        field("description", "description", &HeroFields::description),
        field("rarity", "rarity", &HeroFields::rarity),
        field("price_gems", "priceGems", &HeroFields::priceGems),
        field("price_coins", "priceCoins", &HeroFields::priceCoins),
        field("discount_gems", "discountGems", &HeroFields::discountGems),
        field("discount_coins", "discountCoins", &HeroFields::discountCoins),
        field("artboard_name", "artboardName", &HeroFields::artboardName),
        field("thumbnail_name", "thumbnailName", &HeroFields::thumbnailName),
        field("is_owned", "isOwned", &HeroFields::isOwned),
    };
    // Every call returns the same static object, so the reference stays valid for the rest of the
    // program.
    return instance;
}

template class Record<Hero, HeroFields>;

}  // namespace kestrova
