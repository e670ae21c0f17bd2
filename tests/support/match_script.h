#pragma once

#include "core/json.h"

#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace kestrova::testing {

class FakeBackend;

// The frames of one match as the back end sends them to one player, built from a few facts; a
// test plays them in the order it likes (matched, both confirmed, stakes, game started, scores,
// ended).
class MatchScript {
public:
    struct Side {
        std::int64_t accountId = 0;
        QString username;
        std::optional<std::int64_t> stake;  // none: not chosen yet
        double score = 0;
        bool confirmed = false;
        bool started = false;
        bool finished = false;
        std::optional<QString> confirmedAt;   // as the back end writes it; none: when the match was made
        std::optional<QString> lolStartedAt;  // as the back end writes it
    };

    QString matchId = QStringLiteral("m-7f3a");
    QString publicId = QStringLiteral("b-7f3a");
    QString game = QStringLiteral("COUNTER_STRIKE");
    bool botBattle = false;
    bool surrendered = false;  // the player gave the match up
    QString createdAt = QStringLiteral("2026-12-14T20:00:00.000000Z");  // as the back end writes it
    Side me{.accountId = 1, .username = QStringLiteral("demo")};
    Side opponent{.accountId = 900, .username = QStringLiteral("rival_bot")};

    // The match as "data" carries it.
    Json match() const;
    Json player(const Side& side) const;

    QString userConnected() const;       // "data" with both players
    QString waitingForOpponent() const;  // "onUserConnected" without "data"
    QString userDisconnected() const;
    QString matchStarted() const;
    QString userRaised() const;
    QString gameStarted() const;
    QString scoreChanged() const;
    QString gameEnded() const;
    // Without the public id when `withPublicId` is false.
    QString matchEnded(bool withPublicId = true) const;
    QString inviteDeclined() const;
    QString remake(std::int64_t accountId) const;
    // Any event with the match as "data", under another match's id when given.
    QString event(const QString& name, const std::optional<QString>& otherMatchId = std::nullopt) const;

    // The finished battle the client reads at the end, with both sides' scores split over the
    // game's metrics: the player's stake paid in, and the prize in gems when the player won.
    Json finishedBattle() const;
    // A score split over `game`'s metrics (scoreOrderOf), each value by its attribute, so that the
    // weights of the client's points drawer give the score back; none when no split gives it
    // exactly (a Counter-Strike 2 score that is not a whole number of its points, one below zero).
    static std::optional<Json> metricsOf(const QString& game, double score);
    // The gems a stake wins: stake x 2 x 0.8 x 0.25.
    static std::int64_t prizeGems(std::int64_t stake) { return stake * 2 / 5; }
    // The opponent's account as the back end gives it.
    Json opponentAccount() const;
};

// The back end's side of a match: the finished battle, its (empty) extra missions, the opponent's
// account and the avatars. Other battles' paths stay with the routes installed before.
void installMatchRoutes(FakeBackend& backend, std::shared_ptr<MatchScript> script);

class DemoAccounts;

// A bot opponent that plays whole matches against the person at the client, as the back end
// would: it answers "matchmake" in the game asked for with the queue's acknowledgement and then a
// match offer, confirms the match itself a moment later and starts it once the person has
// confirmed too ("confirmMatch", the match-found dialog's ACEITAR); a refusal or a time-out calls
// the match off and nobody pays. It opens the stakes, starts the game once the person has sent a
// stake (taking it from the person's coins), echoes every score the person's client sends, plays
// a score of its own through the game, and at the end settles the battle (the prize to the
// winner) and keeps it in the history (DemoBattles) once the person's client, its game over, asks
// for the result ("checkGameStatus"). A League of Legends game is each side's own: it counts as
// started with that side's first score.
class BotOpponent : public QObject {
    Q_OBJECT
public:
    struct Options {
        int stepMs = 4000;   // between the steps before the game
        int gameMs = 60000;  // the game, from its start to its end
        // How long an offer waits for the person's confirmation before the back end calls it off:
        // longer than the match-found dialog's 30 s, whose own cancel comes first.
        int confirmMs = 35000;
        // The run's accounts: the person is whoever's connection asks, and pays and wins for
        // real. None: the script's own player, with no balance.
        std::shared_ptr<DemoAccounts> accounts;
    };
    BotOpponent(FakeBackend& backend, std::shared_ptr<MatchScript> script, Options options);

    static constexpr std::int64_t kEntryCoins = 100;
    // The bot's score at a third and at two thirds of its game, by game.
    static constexpr double kBotCounterStrikeScores[] = {42.0, 87.0};
    static constexpr double kBotLeagueScores[] = {163.375, 318.5};

private:
    enum class Phase { none, confirming, staking, playing };

    void onFrame(const QString& text, const QByteArray& authorization);
    void newMatch(const QByteArray& authorization, const QString& game);
    // Both sides confirmed: the stakes open.
    void bothConfirmed();
    // A match ended before its game: the other side hears that its opponent left, nobody pays.
    void callOff();
    void startGame(std::int64_t stake);
    void endGame();
    void endMatch(bool surrendered);
    bool isThisMatch(const Json& frame) const;
    bool isLeague() const;
    // The match as it stands, for a "matchmake" of a side already in it.
    QString matchAsItStands() const;
    // `step` in `ms`, unless the match has ended by then.
    void later(int ms, std::function<void()> step);
    Json* playerAccount();

    FakeBackend& _backend;
    std::shared_ptr<MatchScript> _script;
    Options _options;
    Phase _phase = Phase::none;
    int _matches = 0;
    quint64 _steps = 0;  // changes when a match ends: its pending steps lapse
    QByteArray _player;  // the person's "Authorization", kept for the settlement
};

}  // namespace kestrova::testing
