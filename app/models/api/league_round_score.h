#pragma once

#include "models/api/league_match_result.h"
#include "models/record.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace kestrova {

struct LeagueRoundScoreFields {
    std::int64_t roundId = 0;
    QString league;
    QString totalScore;  // decimal text, shown as it comes
    std::vector<LeagueMatchResult> allMatches;
};

// The signed-in player's total in one round and the matches that made it.
class LeagueRoundScore final : public Record<LeagueRoundScore, LeagueRoundScoreFields> {
public:
    using Record::Record;

    const auto& roundId() const { return d().roundId; }
    const auto& league() const { return d().league; }
    const auto& totalScore() const { return d().totalScore; }
    const auto& allMatches() const { return d().allMatches; }
};

template <>
const RecordSchema& recordSchema<LeagueRoundScore>();
extern template class Record<LeagueRoundScore, LeagueRoundScoreFields>;

}  // namespace kestrova
