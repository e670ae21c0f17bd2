/*
 * Defines SelectedExtraMission's schema, mapping twelve snake_case keys of a battle's chosen
 * mission to their members, and compiles its Record code here.
 */
#include "models/api/selected_extra_mission.h"

#include "models/record_schema.h"

namespace kestrova {

template <>
const RecordSchema& recordSchema<SelectedExtraMission>() {
    using namespace schema;
    // The multiplier key is read into a text member here, while PlayerMission keeps a double, so
    // comparing the two needs parsing first.
    static const RecordSchema instance{
        "SelectedExtraMission",
        field("id", "id", &SelectedExtraMissionFields::id),
        field("mission_id", "missionId", &SelectedExtraMissionFields::missionId),
        field("name", "name", &SelectedExtraMissionFields::name),
        field("description", "description", &SelectedExtraMissionFields::description),
        field("metric", "metric", &SelectedExtraMissionFields::metric),
        field("tier", "tier", &SelectedExtraMissionFields::tier),
        field("state", "state", &SelectedExtraMissionFields::state),
        field("win", "win", &SelectedExtraMissionFields::win),
        field("multiplier", "multiplier", &SelectedExtraMissionFields::multiplier),
        field("stake_coins", "stakeCoins", &SelectedExtraMissionFields::stakeCoins),
        field("reward_gems", "rewardGems", &SelectedExtraMissionFields::rewardGems),
        field("resolution_time", "resolutionTime", &SelectedExtraMissionFields::resolutionTime),
    };
    return instance;
}

// Compiles this type's Record code once, matching the extern declaration in the header.
template class Record<SelectedExtraMission, SelectedExtraMissionFields>;

}  // namespace kestrova
