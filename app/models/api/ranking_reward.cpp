/*
 * Defines RankingReward's schema, pairing the position and reward keys with their members, and
 * compiles its Record code in this one place.
 */
#include "models/api/ranking_reward.h"

#include "models/record_schema.h"

namespace kestrova {

template <>
const RecordSchema& recordSchema<RankingReward>() {
    using namespace schema;
    static const RecordSchema instance{
        "RankingReward",
        field("position", "position", &RankingRewardFields::position),
        field("reward", "reward", &RankingRewardFields::reward),
    };
    return instance;
}

template class Record<RankingReward, RankingRewardFields>;

}  // namespace kestrova
