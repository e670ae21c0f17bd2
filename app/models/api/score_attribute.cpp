/*
 * Defines ScoreAttribute's schema for the label and attribute keys and compiles its Record code
 * here, once for the whole program.
 */
#include "models/api/score_attribute.h"

#include "models/record_schema.h"

namespace kestrova {

template <>
const RecordSchema& recordSchema<ScoreAttribute>() {
    using namespace schema;
    static const RecordSchema instance{
        "ScoreAttribute",
        field("label", "label", &ScoreAttributeFields::label),
        field("attribute", "attribute", &ScoreAttributeFields::attribute),
    };
    return instance;
}

template class Record<ScoreAttribute, ScoreAttributeFields>;

}  // namespace kestrova
