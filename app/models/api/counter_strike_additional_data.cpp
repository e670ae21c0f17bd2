/*
 * Defines the schema of the two Counter-Strike match-history codes and instantiates Record for
 * them.
 */
#include "models/api/counter_strike_additional_data.h"

#include "models/record_schema.h"

namespace kestrova {

template <>
const RecordSchema& recordSchema<CounterStrikeAdditionalData>() {
    using namespace schema;
    // auth_code is wrapped in redacted, while match_id is a plain mapping.
    static const RecordSchema instance{
        "CounterStrikeAdditionalData",
        redacted(field("auth_code", "authCode", &CounterStrikeAdditionalDataFields::authCode)),
        field("match_id", "matchId", &CounterStrikeAdditionalDataFields::matchId),
    };
    return instance;
}

template class Record<CounterStrikeAdditionalData, CounterStrikeAdditionalDataFields>;

}  // namespace kestrova
