/*
 * Builds the schema for a player's round total, whose all_matches entry binds a vector of
 * LeagueMatchResult records, and instantiates Record for LeagueRoundScore. Its four members are
 * plain values, not optional.
 */
#include "models/api/league_round_score.h"

#include "models/record_schema.h"

namespace kestrova {

template <>
const RecordSchema& recordSchema<LeagueRoundScore>() {
    using namespace schema;
    static const RecordSchema instance{
        "LeagueRoundScore",
        field("round_id", "roundId", &LeagueRoundScoreFields::roundId),
        field("league", "league", &LeagueRoundScoreFields::league),
        field("total_score", "totalScore", &LeagueRoundScoreFields::totalScore),
        field("all_matches", "allMatches", &LeagueRoundScoreFields::allMatches),
    };
    return instance;
}

template class Record<LeagueRoundScore, LeagueRoundScoreFields>;

}  // namespace kestrova
