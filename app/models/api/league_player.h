/*
 * Declares a standings row as three optional fields behind const getters on LeaguePlayer; its
 * schema and Record instantiation are defined in league_player.cpp.
 */
#pragma once

#include "models/record.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace kestrova {

struct LeaguePlayerFields {
    std::optional<QString> username;
    // A double, unlike the integer rank, so a score may be fractional.
    std::optional<double> score;
    std::optional<std::int64_t> rank;
};

// One row of a league's standings.
class LeaguePlayer final : public Record<LeaguePlayer, LeaguePlayerFields> {
public:
    using Record::Record;

    const auto& username() const { return d().username; }
    const auto& score() const { return d().score; }
    const auto& rank() const { return d().rank; }
};

template <>
const RecordSchema& recordSchema<LeaguePlayer>();
extern template class Record<LeaguePlayer, LeaguePlayerFields>;

}  // namespace kestrova
