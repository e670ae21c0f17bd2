/*
 * Gives GemPack its schema, seven entries that each pair a snake_case key with a camelCase name
 * and the GemPackFields member it binds, as full_price to fullPrice shows. The explicit
 * instantiation at the end provides Record's members for GemPack.
 */
#include "models/api/gem_pack.h"

#include "models/record_schema.h"

namespace kestrova {

template <>
const RecordSchema& recordSchema<GemPack>() {
    using namespace schema;
    static const RecordSchema instance{
        "GemPack",
        field("id", "id", &GemPackFields::id),
        field("amount", "amount", &GemPackFields::amount),
        field("price", "price", &GemPackFields::price),
        field("full_price", "fullPrice", &GemPackFields::fullPrice),
        field("discount", "discount", &GemPackFields::discount),
        field("best_choice", "bestChoice", &GemPackFields::bestChoice),
        field("image_url", "imageUrl", &GemPackFields::imageUrl),
    };
    return instance;
}

template class Record<GemPack, GemPackFields>;

}  // namespace kestrova
