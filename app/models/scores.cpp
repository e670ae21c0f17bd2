#include "models/scores.h"

#include "models/record_schema.h"

namespace kestrova {

template <>
const RecordSchema& recordSchema<Scores>() {
    using namespace schema;
    static const RecordSchema instance{
        "Scores",
        field("assists", "assists", &ScoresFields::assists),
        field("creepScore", "creepScore", &ScoresFields::creepScore),
        field("deaths", "deaths", &ScoresFields::deaths),
        field("kills", "kills", &ScoresFields::kills),
        field("wardScore", "wardScore", &ScoresFields::wardScore),
    };
    return instance;
}

template class Record<Scores, ScoresFields>;

}  // namespace kestrova
