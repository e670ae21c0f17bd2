#pragma once

#include "models/record.h"

#include <cstdint>
#include <optional>

namespace kestrova {

struct LeagueRewardFields {
    std::optional<std::int64_t> position;
    std::optional<double> reward;  // a percentage of the league's amountRaised
};

// One row of a league's prize table.
class LeagueReward final : public Record<LeagueReward, LeagueRewardFields> {
public:
    using Record::Record;

    const auto& position() const { return d().position; }
    const auto& reward() const { return d().reward; }
};

template <>
const RecordSchema& recordSchema<LeagueReward>();
extern template class Record<LeagueReward, LeagueRewardFields>;

}  // namespace kestrova
