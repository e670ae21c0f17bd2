/*
 * Defines ShoppingCart's schema, keeping the items array as raw JSON and reading both totals as
 * Money, and compiles its Record code here.
 */
#include "models/api/shopping_cart.h"

#include "models/record_schema.h"

namespace kestrova {

template <>
const RecordSchema& recordSchema<ShoppingCart>() {
    using namespace schema;
    // items takes the rawList option, unlike the rawValue of BattlePlayer's battle event.
    // coupon__name keeps its double underscore, while the member drops it.
    static const RecordSchema instance{
        "ShoppingCart",
        field("id", "id", &ShoppingCartFields::id),
        field("created_at", "createdAt", &ShoppingCartFields::createdAt),
        field("updated_at", "updatedAt", &ShoppingCartFields::updatedAt),
        field("total", "total", &ShoppingCartFields::total),
        field("total_to_pay", "totalToPay", &ShoppingCartFields::totalToPay),
        field("items", "items", &ShoppingCartFields::items, rawList),
        field("coupon__name", "couponName", &ShoppingCartFields::couponName),
    };
    return instance;
}

template class Record<ShoppingCart, ShoppingCartFields>;

}  // namespace kestrova
