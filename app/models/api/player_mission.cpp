/*
 * Defines PlayerMission's schema, six keys from id to multiplier, and its single Record
 * instantiation.
 */
#include "models/api/player_mission.h"

#include "models/record_schema.h"

namespace kestrova {

template <>
const RecordSchema& recordSchema<PlayerMission>() {
    using namespace schema;
    static const RecordSchema instance{
        "PlayerMission",
        field("id", "id", &PlayerMissionFields::id),
        field("name", "name", &PlayerMissionFields::name),
        field("description", "description", &PlayerMissionFields::description),
        field("metric", "metric", &PlayerMissionFields::metric),
        field("tier", "tier", &PlayerMissionFields::tier),
        withDefault(field("multiplier", "multiplier", &PlayerMissionFields::multiplier, multiplier)),
    };
    return instance;
}

template class Record<PlayerMission, PlayerMissionFields>;

}  // namespace kestrova
