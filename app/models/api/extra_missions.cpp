/*
 * Defines the ExtraMission schema and instantiates Record for ExtraMission.
 */
#include "models/api/extra_missions.h"

#include "models/record_schema.h"

namespace kestrova {

template <>
const RecordSchema& recordSchema<ExtraMission>() {
    using namespace schema;
    // missions and lives are wrapped in withDefault; these are the members whose struct gives a
    // starting value, an empty list and 3.
    static const RecordSchema instance{
        "ExtraMission",
        field("stake_coins", "stakeCoins", &ExtraMissionFields::stakeCoins),
        withDefault(field("missions", "missions", &ExtraMissionFields::missions)),
        withDefault(field("lives", "lives", &ExtraMissionFields::lives)),
    };
    return instance;
}

template class Record<ExtraMission, ExtraMissionFields>;

}  // namespace kestrova
