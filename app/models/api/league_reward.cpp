/*
 * Defines the two-entry schema that binds position and reward to LeagueRewardFields, and
 * instantiates Record<LeagueReward, LeagueRewardFields> here once.
 */
#include "models/api/league_reward.h"

#include "models/record_schema.h"

namespace kestrova {

template <>
const RecordSchema& recordSchema<LeagueReward>() {
    using namespace schema;
    static const RecordSchema instance{
        "LeagueReward",
        field("position", "position", &LeagueRewardFields::position),
        field("reward", "reward", &LeagueRewardFields::reward),
    };
    return instance;
}

template class Record<LeagueReward, LeagueRewardFields>;

}  // namespace kestrova
