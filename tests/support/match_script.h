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
        std::optional<QString> lolStartedAt;  // as the back end writes it
    };

    QString matchId = QStringLiteral("m-7f3a");
    QString publicId = QStringLiteral("b-7f3a");
    QString game = QStringLiteral("COUNTER_STRIKE");
    bool botBattle = false;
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

    // The finished battle the client reads at the end, with both sides' scores.
    Json finishedBattle() const;
    // The opponent's account as the back end gives it.
    Json opponentAccount() const;
};

// The back end's side of a match: the finished battle, its (empty) extra missions, the opponent's
// account and the avatars.
void installMatchRoutes(FakeBackend& backend, std::shared_ptr<MatchScript> script);

// A bot opponent that plays whole matches against the person at the client: it answers
// "matchmake" with a match where both have confirmed, opens the stakes, starts the game once the
// person has sent a stake, and then plays a fixed score to the end.
class BotOpponent : public QObject {
    Q_OBJECT
public:
    BotOpponent(FakeBackend& backend, std::shared_ptr<MatchScript> script, int stepMs = 4000);

private:
    void onFrame(const QString& text);
    void later(int ms, std::function<void()> step);

    FakeBackend& _backend;
    std::shared_ptr<MatchScript> _script;
    int _stepMs;
    bool _inMatch = false;  // from its "matchmake" answer to the match's end or the queue's exit
    int _matches = 0;
};

}  // namespace kestrova::testing
