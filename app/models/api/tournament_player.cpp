/*
 * Gives TournamentPlayer LeaguePlayer's schema under its own name and compiles its Record code
 * over LeaguePlayerFields.
 */
#include "models/api/tournament_player.h"

#include "models/record_schema.h"

namespace kestrova {

template <>
const RecordSchema& recordSchema<TournamentPlayer>() {
    static const RecordSchema instance("TournamentPlayer", recordSchema<LeaguePlayer>());
    return instance;
}

template class Record<TournamentPlayer, LeaguePlayerFields>;

}  // namespace kestrova
