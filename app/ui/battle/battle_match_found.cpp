#include "ui/battle/battle_session.h"

#include "app_services.h"
#include "core/error_sink.h"
#include "core/log.h"
#include "core/services/client_frames.h"
#include "ui/battle/battle_game_following.h"

#include <QTimer>

#include <chrono>

// The battle's frames from the player's entry to the stake: the matchmaking, the match found and
// its confirmation, the opponent who leaves.

namespace kestrova {

void BattleSession::matchmake() {
    // Held while the link is down, a page's "matchmake" goes out only while its page is there.
    const auto whileHere = [alive = _lifeline.liveness()] { return bool(alive); };
    if (_params.specificMatchId) {
        setStatus(Status::fetchingMatch);
        _services.webSocket.sendMessage(clientFrames::matchmakeMatch(*_params.specificMatchId), whileHere);
    } else if (!_params.privateBattle) {
        setStatus(Status::matchmaking);
        _services.webSocket.sendMessage(clientFrames::matchmake(_services.settings.currentGame), whileHere);
    }
}

void BattleSession::onUserConnected(const Json& frame) {
    logLine(QStringLiteral("onUserConnected: ") + QString::fromStdString(frame.dump()));
    const auto data = frame.find("data");
    if (data == frame.end()) {
        setStatus(Status::waitingForOpponent);
        return;
    }
    const InBattle match = InBattle::fromJson(*data);
    _matchId = match.id().value_or(QString());
    const std::vector<BattlePlayer> players = match.players().value_or(std::vector<BattlePlayer>());
    setPlayers(players);
    setStatus(_myPlayer && _myPlayer->isMatchConfirmed().value_or(false) ? Status::waitingForOpponentConfirmation
                                                                         : Status::waitingForYourConfirmation);
    if (players.size() == 2) {
        startConfirmCountdown();
        if (_status == Status::waitingForYourConfirmation)
            QTimer::singleShot(
                0, this, [this] { guarded(QStringLiteral("battle window"), [this] { _host.bringWindowToFront(); }); });
    }
}

void BattleSession::startConfirmCountdown() {
    _confirmTicks = 0;
    _confirmRemaining = kConfirmSeconds;
    _confirmTimer = _clock.periodic(std::chrono::seconds(1), [this] {
        ++_confirmTicks;
        _confirmRemaining = kConfirmSeconds - _confirmTicks;
        if (_confirmRemaining <= 0) {
            exitMatch();
            _confirmTimer.reset();
        }
        notify();
    });
}

void BattleSession::stopTimer() {
    _confirmTimer.reset();
}

void BattleSession::onUserDisconnected() {
    if (_status == Status::exitingMatch) {
        send(clientFrames::exitQueue());
        _host.closePage();
        return;
    }
    setStatus(Status::waitingForOpponent);
    _opponentLook.forgetPicture();
    _opponent.reset();
    stopTimer();
    // Owned by the session: a page closed within the 3 s sends nothing.
    _rematchTimer = _clock.singleShot(std::chrono::seconds(3), [this] {
        matchmake();
        notify();
    });
}

void BattleSession::exitMatch() {
    _following->stopCs2();
    if (_status == Status::gameStarted || _status == Status::waitingForYourConfirmation ||
        _status == Status::waitingForOpponentConfirmation) {
        send(clientFrames::endMatch());
        setStatus(Status::exitingMatch);
    } else {
        send(clientFrames::exitQueue());
        setStatus(Status::exitingMatch);
        _host.closePage();
    }
}

}  // namespace kestrova
