#pragma once

#include "core/date_time.h"
#include "models/api/league.h"
#include "models/api/league_match_result.h"
#include "models/api/league_player.h"
#include "models/api/league_round.h"
#include "models/api/league_round_score.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// The league page's decisions, apart from its widgets so that each can be checked alone.
namespace kestrova::league_page_rules {

enum class LeagueTab { overview, ranking, matches };
// "LeagueTab.overview", ...
QString toString(LeagueTab tab);

// Whether a read league sends the page to the standings: a running league the player is not in,
// or a finished one. The page never moves back by itself.
bool opensOnRanking(const League& league);

// Whole seconds from `now` to `at`, truncated; negative when `at` has passed.
std::int64_t secondsUntil(const DateTime& now, const DateTime& at);

// "01:02:05" for 3725 seconds.
QString formattedTime(std::int64_t seconds);
// A match's length as minutes and seconds: "10:05" for 605, "100:00" for 6000.
QString printDuration(std::int64_t seconds);

// The gems a reward of `percent` of the pool earns: whole part of pool x (percent / 100).
std::int64_t prizeAmount(std::optional<std::int64_t> amountRaised, double percent);
// "500 gemas".
QString prizeText(std::int64_t gems);
// The prize a standings rank earns: none when the rank, the league's rewards, a reward for that
// position or its percentage is missing.
std::optional<std::int64_t> rankingPrize(const League& league, std::optional<std::int64_t> rank);
// The prize of one reward of the grid: an absent percentage counts as 0.
std::int64_t gridPrize(const League& league, const LeagueReward& reward);

enum class Badge { none, gold, silver, copper, standard };
// The badge a rank wears: the podium's three, the standard one for any other rewarded position.
Badge badgeFor(std::optional<std::int64_t> rank, const std::optional<std::vector<LeagueReward>>& rewards);
// The image of a badge (empty for none).
QString badgeImage(Badge badge);
// "4º", or "-" without a rank.
QString positionText(std::optional<std::int64_t> rank);

enum class RoundState { current, scheduled, finished };
RoundState roundState(const LeagueRound& round, const DateTime& now);
QString roundStateText(RoundState state);

// "dd/MM/yyyy" and "HH:mm" of a time in local time; "--" each when absent.
QString dayText(const std::optional<DateTime>& at);
QString hourText(const std::optional<DateTime>& at);

// The join confirmation's body: the fee line, then the cashback line when there is cashback.
QString confirmationText(std::optional<std::int64_t> entryCost, std::optional<std::int64_t> cashback);

// A match's score text as a number; a text that is no number counts as 0.
double scoreValue(const QString& text);

// The matches of the first round score, best first, split into the best two and the rest.
struct MatchSplit {
    std::vector<LeagueMatchResult> best;
    std::vector<LeagueMatchResult> others;
};
MatchSplit splitMatches(const std::optional<std::vector<LeagueRoundScore>>& roundScores);

// The rows of the match table: label and value, in order.
struct MatchRow {
    QString label;
    QString (*value)(const LeagueMatchResult&);
};
const std::vector<MatchRow>& matchRows();

// The rows whose name holds the search text (lower-cased, then trimmed); an empty text keeps all.
// A row without a name matches only the empty text.
std::vector<LeaguePlayer> filterRanking(const std::vector<LeaguePlayer>& ranking, const QString& search);

// A standings score as the shortest decimal text with a fraction part ("0.0" when absent).
QString standingsScore(std::optional<double> score);

}  // namespace kestrova::league_page_rules
