/*
 * Defines the StakeCoins schema for the min and max keys and compiles its Record code in this one
 * file.
 */
#include "models/api/stake_coins.h"

#include "models/record_schema.h"

namespace kestrova {

template <>
const RecordSchema& recordSchema<StakeCoins>() {
    using namespace schema;
    static const RecordSchema instance{
        "StakeCoins",
        field("min", "min", &StakeCoinsFields::min),
        field("max", "max", &StakeCoinsFields::max),
    };
    return instance;
}

template class Record<StakeCoins, StakeCoinsFields>;

}  // namespace kestrova
