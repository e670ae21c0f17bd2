#include "ui/ranking/ranking_rules.h"

#include "core/formatters.h"

#include <algorithm>

namespace kestrova::ranking_rules {

std::vector<RankingEntry> rowsWithPlayer(const Season& season) {
    std::vector<RankingEntry> rows = season.ranking().value_or(std::vector<RankingEntry>());
    const std::optional<RankingEntry>& player = season.loggedUser();
    if (!player)
        return rows;
    const bool listed = std::any_of(
        rows.begin(), rows.end(), [&player](const RankingEntry& row) { return row.username() == player->username(); });
    if (!listed)
        rows.push_back(*player);
    return rows;
}

std::optional<RankingReward> prizeFor(const Season& season, std::optional<std::int64_t> position) {
    if (!position || !season.rewards())
        return std::nullopt;
    const std::vector<RankingReward>& rewards = *season.rewards();
    if (*position < 1 || *position > std::int64_t(rewards.size()))
        return std::nullopt;
    return rewards[std::size_t(*position - 1)];
}

QString positionText(std::optional<std::int64_t> position) {
    return position ? QString::number(*position) + QStringLiteral("º") : QStringLiteral("-");
}

QString pointsText(std::optional<double> points) {
    return scoreText(points.value_or(0.0));
}

bool isPlayerRow(const Season& season, const RankingEntry& row) {
    return season.loggedUser() && season.loggedUser()->username() == row.username();
}

bool dividerAfter(int index, int rows) {
    if (index == 2 && rows > 3)
        return true;
    return rows > 10 && (index == 9 || index == 10);
}

}  // namespace kestrova::ranking_rules
