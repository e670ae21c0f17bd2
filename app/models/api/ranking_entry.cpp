/*
 * Builds the single schema that ties each RankingEntry member to its snake_case reply key, and
 * compiles the shared Record code for RankingEntry in this one file.
 */
#include "models/api/ranking_entry.h"

#include "models/record_schema.h"

namespace kestrova {

template <>
const RecordSchema& recordSchema<RankingEntry>() {
    using namespace schema;
    // The schema is built on the first call and shared by every later call. battle_score is the
    // only key here whose member name differs from it.
    static const RecordSchema instance{
        "RankingEntry",
        field("username", "username", &RankingEntryFields::username),
        field("score", "score", &RankingEntryFields::score),
        field("battle_score", "battleScore", &RankingEntryFields::battleScore),
        field("wins", "wins", &RankingEntryFields::wins),
        field("position", "position", &RankingEntryFields::position),
    };
    return instance;
}

template class Record<RankingEntry, RankingEntryFields>;

}  // namespace kestrova
