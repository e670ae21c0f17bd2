/*
 * Binds a calendar round's name, start, end and type keys to LeagueRoundFields members through a
 * static schema built on first use, and instantiates Record for LeagueRound.
 */
#include "models/api/league_round.h"

#include "models/record_schema.h"

namespace kestrova {

template <>
const RecordSchema& recordSchema<LeagueRound>() {
    using namespace schema;
    static const RecordSchema instance{
        "LeagueRound",
        field("name", "name", &LeagueRoundFields::name),
        field("starts_at", "startsAt", &LeagueRoundFields::startsAt),
        field("ends_at", "endsAt", &LeagueRoundFields::endsAt),
        field("type", "type", &LeagueRoundFields::type),
    };
    return instance;
}

template class Record<LeagueRound, LeagueRoundFields>;

}  // namespace kestrova
