/*
 * Lists an item's four JSON keys, which match the field names, for LolItem's reading, writing,
 * comparison and text form, and instantiates its Record once.
 */
#include "models/lol_item.h"

#include "models/record_schema.h"

namespace kestrova {

template <>
const RecordSchema& recordSchema<LolItem>() {
    using namespace schema;
    static const RecordSchema instance{
        "LolItem",
        field("count", "count", &LolItemFields::count),
        field("price", "price", &LolItemFields::price),
        field("displayName", "displayName", &LolItemFields::displayName),
        field("itemID", "itemID", &LolItemFields::itemID),
    };
    return instance;
}

template class Record<LolItem, LolItemFields>;

}  // namespace kestrova
