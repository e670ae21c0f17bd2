/*
 * Declares one round of a league calendar as four optional fields read through const getters, with
 * the schema specialization and extern Record instantiation that league_round.cpp defines.
 */
#pragma once

#include "core/date_time.h"
#include "enums/round_type.h"
#include "models/record.h"

#include <QString>

#include <optional>

namespace kestrova {

struct LeagueRoundFields {
    std::optional<QString> name;
    std::optional<DateTime> startsAt;
    std::optional<DateTime> endsAt;
    // The only field here typed with an enum, RoundType, rather than text or a date.
    std::optional<RoundType> type;
};

// One round of a league's calendar.
class LeagueRound final : public Record<LeagueRound, LeagueRoundFields> {
public:
    using Record::Record;

    const auto& name() const { return d().name; }
    const auto& startsAt() const { return d().startsAt; }
    const auto& endsAt() const { return d().endsAt; }
    const auto& type() const { return d().type; }
};

template <>
const RecordSchema& recordSchema<LeagueRound>();
extern template class Record<LeagueRound, LeagueRoundFields>;

}  // namespace kestrova
