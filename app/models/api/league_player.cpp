/*
 * Maps a standings row's three keys, username, score and rank, to LeaguePlayerFields members, and
 * provides the one instantiation of Record for LeaguePlayer.
 */
#include "models/api/league_player.h"

#include "models/record_schema.h"

namespace kestrova {

template <>
const RecordSchema& recordSchema<LeaguePlayer>() {
    using namespace schema;
    static const RecordSchema instance{
        "LeaguePlayer",
        field("username", "username", &LeaguePlayerFields::username),
        field("score", "score", &LeaguePlayerFields::score),
        field("rank", "rank", &LeaguePlayerFields::rank),
    };
    return instance;
}

template class Record<LeaguePlayer, LeaguePlayerFields>;

}  // namespace kestrova
