#pragma once

#include "core/json.h"
#include "models/lol_game_data.h"

#include <QString>

#include <qcoro6/qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace kestrova {

class AppServices;
class WebSocketManager;

// What a battle needs of the two game feeds, so that the battle does not depend on how they are
// built: the Counter-Strike 2 game-state server and the League of Legends live client with its
// score.
class BattleFeeds {
public:
    // The game-state server's settings as this install saved them, and the player's Steam id as
    // the linked account names it (empty when unknown: the battle's first post names it).
    struct Cs2Credentials {
        int port = 0;
        QString token;
        QString steamId;
    };

    // One battle's Counter-Strike 2 server: it sends the scores over the link by itself.
    class Cs2Server {
    public:
        virtual ~Cs2Server() = default;
        // True once it listens.
        virtual QCoro::Task<bool> start() = 0;
        // Closes it at once.
        virtual void stop() = 0;
    };

    // The live game as the League of Legends client reports it, with its score as text with
    // three decimals.
    struct LiveGame {
        LOLGameData data;
        QString scoreText;
    };

    virtual ~BattleFeeds() = default;

    virtual QCoro::Task<Cs2Credentials> cs2Credentials() = 0;
    virtual std::unique_ptr<Cs2Server> cs2Server(const Cs2Credentials& credentials, QString matchId,
                                                 WebSocketManager& link) = 0;
    // Fails while no game runs.
    virtual QCoro::Task<std::optional<LiveGame>> readLiveGame() = 0;
};

// No server listens and no game is found.
std::shared_ptr<BattleFeeds> unavailableBattleFeeds();
// The window's own: the game-state server on the saved port and token, and the live client with
// its score.
std::shared_ptr<BattleFeeds> appBattleFeeds(AppServices& services);

// Both players as the overlay shows them; scores always travel as real numbers.
struct OverlayScores {
    QString playerUsername;
    double playerScore = 0;
    QString opponentUsername;
    double opponentScore = 0;

    bool operator==(const OverlayScores&) const = default;
    // The "updateScore" map, in this order.
    Json toJson() const;
};

// What a battle tells the overlay window. Does nothing until the battle's overlay is wired in.
class OverlayHooks {
public:
    virtual ~OverlayHooks() = default;
    virtual void open() {}
    // The names and scores the page shows, at each change: what the overlay shows.
    virtual void updateScore(const OverlayScores& /*scores*/) {}
    virtual void close() {}
};

}  // namespace kestrova
