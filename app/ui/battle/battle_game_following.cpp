#include "ui/battle/battle_game_following.h"

#include "core/async.h"
#include "core/error_sink.h"
#include "core/log.h"
#include "core/services/client_frames.h"
#include "core/services/web_socket_manager.h"
#include "ui/battle/battle_session.h"

#include <chrono>
#include <utility>

namespace kestrova {

namespace {

const QString kLeagueOfLegendsGame = QStringLiteral("LEAGUE_OF_LEGENDS");

}  // namespace

GameFollowing::GameFollowing(const BattleSession& battle, std::shared_ptr<BattleFeeds> feeds, WebSocketManager& link,
                             Clock& clock, std::function<void()> changed)
    : _battle(battle), _feeds(std::move(feeds)), _link(link), _clock(clock), _changed(std::move(changed)) {}

GameFollowing::~GameFollowing() {
    _lifeline.end();
}

void GameFollowing::end() {
    _lifeline.end();
    stopCs2();
}

void GameFollowing::startCs2() {
    runDetached(&_anchor, runCs2(), QStringLiteral("battle game-state server"));
}

QCoro::Task<> GameFollowing::runCs2() {
    const Liveness alive = _lifeline.liveness();
    const std::shared_ptr<BattleFeeds> feeds = _feeds;
    const BattleFeeds::Cs2Credentials credentials = co_await feeds->cs2Credentials();
    if (!alive || _over)
        co_return;
    stopCs2();
    std::shared_ptr<BattleFeeds::Cs2Server> server = feeds->cs2Server(credentials, _battle.matchId(), _link);
    _server = server;
    const bool listening = co_await server->start();
    if (!alive) {
        server->stop();
        co_return;
    }
    if (listening)
        logLine(QStringLiteral("GSI Pronto na porta FIXA %1. Aguardando o CS2 enviar dados...").arg(credentials.port));
    else
        logLine(QStringLiteral("Falha ao iniciar o GSI. Porta em uso."));
    _changed();
}

void GameFollowing::stopCs2() {
    if (_server) {
        const std::shared_ptr<BattleFeeds::Cs2Server> server = std::move(_server);
        _server.reset();
        server->stop();
    }
}

void GameFollowing::stop() {
    _over = true;
    stopCs2();
    _pollTimer.reset();
    _matchTimer.reset();
}

void GameFollowing::startLivePoll(std::optional<DateTime> startedAt) {
    _startedAt = startedAt;
    _pollTimer = _clock.periodic(std::chrono::seconds(1), [this] {
        // One read at a time: a slow live client is not asked again before it answers.
        if (_pollRunning)
            return;
        runDetached(&_anchor, pollLiveGame(), QStringLiteral("live game poll"));
    });
}

QCoro::Task<> GameFollowing::pollLiveGame() {
    const Liveness alive = _lifeline.liveness();
    const std::shared_ptr<BattleFeeds> feeds = _feeds;
    _pollRunning = true;
    std::optional<BattleFeeds::LiveGame> live;
    try {
        QCoro::Task<std::optional<BattleFeeds::LiveGame>> read = feeds->readLiveGame();
        live = co_await std::move(read);
    } catch (...) {
        if (!alive)
            co_return;
        _pollRunning = false;
        logLine(describeException(std::current_exception()));
        co_return;
    }
    if (!alive)
        co_return;
    _pollRunning = false;
    // The poll may have been stopped (the player's game ended) while the read ran; no game
    // client answered: no game is running yet, nothing to tell.
    if (!_pollTimer || !live)
        co_return;
    const std::vector<EventData>* events = live->data.events().value(u"Events");
    const std::optional<EventData> last =
        events != nullptr && !events->empty() ? std::optional<EventData>(events->back()) : std::nullopt;
    // Scores of a League of Legends game count only in a League of Legends battle; in another
    // battle the read only drives the match timer.
    if (last != _lastEvent && _battle.game() == kLeagueOfLegendsGame)
        _link.sendMessage(clientFrames::sendScore(live->scoreText, _battle.matchId()));
    _lastEvent = last;
    if (!_matchTimerStarted) {
        _matchTimerStarted = true;
        startMatchTimer();
    }
}

void GameFollowing::startMatchTimer() {
    const std::int64_t startMicros =
        _startedAt ? _startedAt->microsecondsSinceEpoch() : _clock.now().microsecondsSinceEpoch();
    // A start from the back end less than a match before the latest date there is ends on that date.
    const std::int64_t length = std::int64_t(BattleSession::kMatchSeconds) * 1'000'000;
    const std::int64_t endMicros =
        startMicros > DateTime::maxMicroseconds - length ? DateTime::maxMicroseconds : startMicros + length;
    _matchEndsAt = DateTime::fromMicrosecondsSinceEpoch(endMicros, false);
    _matchTimer = _clock.periodic(std::chrono::seconds(1), [this] {
        const std::int64_t left =
            (_matchEndsAt->microsecondsSinceEpoch() - _clock.now().microsecondsSinceEpoch()) / 1'000'000;
        if (left > 0)
            return;
        _matchTimer->cancel();
        _link.sendMessage(clientFrames::endMatch());
    });
}

}  // namespace kestrova
