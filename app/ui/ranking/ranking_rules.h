#pragma once

#include "models/api/ranking_entry.h"
#include "models/api/ranking_reward.h"
#include "models/api/season.h"

#include <QString>

#include <optional>
#include <vector>

// What the season ranking shows of a season, apart from how it looks.
namespace kestrova::ranking_rules {

// The ranked rows in reply order, and the player's own row at the end when the reply has one and
// the player is not among the ranked rows.
std::vector<RankingEntry> rowsWithPlayer(const Season& season);

// The prize of a list position: the reward at that place of the season's list (the first for
// position 1), whatever the reward's own position says; none outside the list.
std::optional<RankingReward> prizeFor(const Season& season, std::optional<std::int64_t> position);

// "7º"; "-" without a position.
QString positionText(std::optional<std::int64_t> position);
// "150.0"; "0.0" without points.
QString pointsText(std::optional<double> points);
// Whether a row is the signed-in player's.
bool isPlayerRow(const Season& season, const RankingEntry& row);

// Where dividers go in a table of `rows` rows: after the third when there are more, and around the
// eleventh when there are more than ten.
bool dividerAfter(int index, int rows);

}  // namespace kestrova::ranking_rules
