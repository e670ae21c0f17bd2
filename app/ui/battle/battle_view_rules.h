#pragma once

#include "core/services/link_watch.h"
#include "models/api/account.h"
#include "models/battle/battle_player.h"
#include "theme/gradient.h"

#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace kestrova {

// One row of the points drawer, with the notes under it.
struct GameMetric {
    QString title;
    QString points;
    QList<GameMetric> subMetrics;
};

// What the battle page draws: the battle session's state, read after each of its changes.
struct BattleViewState {
    // `waiting`: none, connecting, matchmaking; `raising`: the stake negotiation; `playing`: the rest.
    enum class Stage { waiting, raising, playing };
    // The real-time link: up, lost and reconnecting, or back a moment ago.
    using Link = LinkWatch::Link;

    Stage stage = Stage::waiting;
    QString game = QStringLiteral("COUNTER_STRIKE");
    std::optional<Account> account;
    std::optional<Account> opponentAccount;
    std::optional<BattlePlayer> myPlayer;
    std::optional<BattlePlayer> opponent;
    std::optional<QString> opponentImage;
    std::optional<QString> opponentArtboard;
    qint64 stakeValue = 100;
    bool isWinner = false;
    bool isLoser = false;
    Link link = Link::up;

    bool operator==(const BattleViewState&) const = default;
};

// What the battle page shows of its state, as pure functions.
namespace battle_view {
// The green and purple shares of the score bar.
std::pair<int, int> getVantorSizes(const BattleViewState& state);
QString messageTitle(const BattleViewState& state);
QString messageAreaContent(const BattleViewState& state);
// Whether "Competir" shows: the player's own game is over.
bool canCompete(const BattleViewState& state);
// The prize of a stake, in gems.
qint64 prizeInGems(qint64 stake);
// How points are counted, by game.
const QList<GameMetric>& metricsOf(const QString& game);
QString metricsIntro(const QString& game);
// A ranking position's outline and badge picture.
const LinearGradient& positionGradient(std::optional<std::int64_t> position);
QString positionBadge(std::optional<std::int64_t> position);
// The still picture of an avatar image: its first ".gif" as ".png".
QString stillImage(const QString& image);
}  // namespace battle_view

}  // namespace kestrova
