#pragma once

#include "core/clock.h"
#include "core/lifeline.h"
#include "models/event_data.h"
#include "ui/battle/battle_feeds.h"

#include <QObject>

#include <qcoro6/qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace kestrova {

class BattleSession;
class WebSocketManager;

// The game under way as a battle follows it: Counter-Strike 2's game-state server, the League of
// Legends live client read each second (its scores sent on in a League of Legends battle) and the
// match's hour, at whose end the match is ended. Once the match is over nothing more is read or
// sent, whatever the games still report.
class GameFollowing {
public:
    // `battle` gives the match and the game at each step; `changed` runs when the server came up.
    GameFollowing(const BattleSession& battle, std::shared_ptr<BattleFeeds> feeds, WebSocketManager& link, Clock& clock,
                  std::function<void()> changed);
    ~GameFollowing();

    // The game-state server for the current match, in place of any earlier one.
    void startCs2();
    // Reads the live client each second; the first read starts the match's hour, from `startedAt`
    // or from now.
    void startLivePoll(std::optional<DateTime> startedAt);
    void stopLivePoll() { _pollTimer.reset(); }
    // Closes the game-state server.
    void stopCs2();
    // The match is over: everything stops for good.
    void stop();
    // Ends it at once, as its battle goes: nothing it waits for acts any more.
    void end();

    bool over() const { return _over; }
    bool hasCs2Server() const { return _server != nullptr; }
    bool isPolling() const { return _pollTimer != nullptr; }
    bool isMatchTimerRunning() const { return _matchTimer != nullptr; }

private:
    QCoro::Task<> runCs2();
    QCoro::Task<> pollLiveGame();
    void startMatchTimer();

    const BattleSession& _battle;
    std::shared_ptr<BattleFeeds> _feeds;
    WebSocketManager& _link;
    Clock& _clock;
    std::function<void()> _changed;
    // What its waits and detached reads belong to.
    QObject _anchor;
    Lifeline _lifeline{&_anchor};

    std::shared_ptr<BattleFeeds::Cs2Server> _server;
    std::unique_ptr<ClockTimer> _pollTimer;
    bool _pollRunning = false;
    std::optional<EventData> _lastEvent;
    std::optional<DateTime> _startedAt;
    bool _matchTimerStarted = false;
    std::optional<DateTime> _matchEndsAt;
    std::unique_ptr<ClockTimer> _matchTimer;
    bool _over = false;
};

}  // namespace kestrova
