/*
 * Defines the schemas of a battle pass mission and of the player's progress on it, and
 * instantiates Record for both. The mission's player_progress entry nests a MissionPlayerProgress,
 * whose schema is defined first.
 */
#include "models/api/battle_pass_mission.h"

#include "models/record_schema.h"

namespace kestrova {

template <>
const RecordSchema& recordSchema<MissionPlayerProgress>() {
    using namespace schema;
    // Two entries: the progress count and the completion flag.
    static const RecordSchema instance{
        "MissionPlayerProgress",
        field("current_progress", "currentProgress", &MissionPlayerProgressFields::currentProgress),
        field("is_completed", "isCompleted", &MissionPlayerProgressFields::isCompleted),
    };
    return instance;
}

template class Record<MissionPlayerProgress, MissionPlayerProgressFields>;

template <>
const RecordSchema& recordSchema<BattlePassMission>() {
    using namespace schema;
    // Seven entries, one per BattlePassMissionFields member, in declaration order.
    static const RecordSchema instance{
        "BattlePassMission",
        field("id", "id", &BattlePassMissionFields::id),
        field("category", "category", &BattlePassMissionFields::category),
        field("name", "name", &BattlePassMissionFields::name),
        field("description", "description", &BattlePassMissionFields::description),
        field("xp_reward", "xpReward", &BattlePassMissionFields::xpReward),
        field("target_value", "targetValue", &BattlePassMissionFields::targetValue),
        field("player_progress", "playerProgress", &BattlePassMissionFields::playerProgress),
    };
    return instance;
}

// The explicit instantiation that the header's extern template declaration relies on.
template class Record<BattlePassMission, BattlePassMissionFields>;

}  // namespace kestrova
