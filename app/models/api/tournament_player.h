#pragma once

#include "models/api/league_player.h"
#include "models/record.h"

#include <optional>

namespace kestrova {

using TournamentPlayerFields = LeaguePlayerFields;

// One row of the tournament's standings: the fields and JSON of a
// LeaguePlayer, under a type of its own.
class TournamentPlayer final : public Record<TournamentPlayer, LeaguePlayerFields> {
public:
    using Record::Record;

    const auto& username() const { return d().username; }
    const auto& score() const { return d().score; }
    const auto& rank() const { return d().rank; }
};

template <>
const RecordSchema& recordSchema<TournamentPlayer>();
extern template class Record<TournamentPlayer, LeaguePlayerFields>;

}  // namespace kestrova
