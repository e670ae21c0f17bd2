/*
 * Defines the BattleSummary schema over four optional statistics and instantiates Record for it
 * once.
 */
#include "models/api/battle_summary.h"

#include "models/record_schema.h"

namespace kestrova {

template <>
const RecordSchema& recordSchema<BattleSummary>() {
    using namespace schema;
    // The entries follow the declaration order of BattleSummaryFields.
    static const RecordSchema instance{
        "BattleSummary",
        field("battles_count", "battlesCount", &BattleSummaryFields::battlesCount),
        field("victories", "victories", &BattleSummaryFields::victories),
        field("score", "score", &BattleSummaryFields::score),
        field("win_rate", "winRate", &BattleSummaryFields::winRate),
    };
    return instance;
}

template class Record<BattleSummary, BattleSummaryFields>;

}  // namespace kestrova
