#include "ui/battle/battle_session.h"

#include "app_services.h"
#include "core/async.h"
#include "core/decode_error.h"
#include "core/error_sink.h"
#include "core/log.h"
#include "core/services/client_frames.h"
#include "models/api/extra_missions.h"
#include "repo/feature_flag_repo.h"
#include "repo/mission_repo.h"
#include "ui/battle/battle_ending.h"
#include "ui/battle/battle_game_following.h"

#include <QMetaEnum>
#include <QTimer>

#include <chrono>
#include <cmath>
#include <utility>

namespace kestrova {

namespace {

const QString kCounterStrike = QStringLiteral("COUNTER_STRIKE");
const QString kBotImage = QStringLiteral("assets/avatars/bot.gif");

// A match frame's game: the battle cannot go on without it.
QString requiredGame(const InBattle& match) {
    if (!match.game())
        throw DecodeError(DecodeError::Kind::MissingKey, QStringLiteral("The match has no game"));
    return *match.game();
}

std::vector<BattlePlayer> playersOf(const InBattle& match) {
    return match.players().value_or(std::vector<BattlePlayer>());
}

// What a failed read is logged with: the back end's error as the client made it.
QString loggedReason(const Failure& failure) {
    return failure.error ? QString::fromUtf8(failure.error->what()) : failure.text;
}

}  // namespace

QString toString(BattleSession::Status status) {
    // The enum's own names: "Status.waitingForOpponent".
    const char* name = QMetaEnum::fromType<BattleSession::Status>().valueToKey(int(status));
    return name != nullptr ? QStringLiteral("Status.") + QString::fromLatin1(name) : QString();
}

BattleSession::BattleSession(AppServices& services, Params params, BattleHost& host, std::shared_ptr<BattleFeeds> feeds,
                             std::shared_ptr<OverlayHooks> overlay, Clock& clock, QObject* parent)
    : QObject(parent),
      _services(services),
      _params(std::move(params)),
      _host(host),
      _feeds(feeds ? std::move(feeds) : unavailableBattleFeeds()),
      _overlay(overlay ? std::move(overlay) : std::make_shared<OverlayHooks>()),
      _clock(clock),
      _opponentLook(services.api, context(), [this] { notify(); }),
      _stake(clock, [this] { notify(); }),
      _following(std::make_unique<GameFollowing>(*this, _feeds, services.webSocket, clock, [this] { notify(); })) {
    if (_params.specificMatchId)
        _matchId = *_params.specificMatchId;
}

BattleSession::~BattleSession() {
    // Nothing is sent to the back end from here: the timers and the listener simply end.
    _lifeline.end();
    guarded(QStringLiteral("battle disposal"), [this] {
        _following->end();
        _overlay->close();
    });
}

QObject* BattleSession::context() {
    return parent() != nullptr ? parent() : this;
}

bool BattleSession::hasCs2Server() const {
    return _following->hasCs2Server();
}

bool BattleSession::isPollingLiveGame() const {
    return _following->isPolling();
}

bool BattleSession::isMatchTimerRunning() const {
    return _following->isMatchTimerRunning();
}

void BattleSession::start() {
    runDetached(this, _opponentLook.fetchAvatars(), QStringLiteral("battle avatars"));
    runDetached(this, fetchAccount(), QStringLiteral("battle account"));
}

QCoro::Task<> BattleSession::fetchAccount() {
    UserSession* user = _services.user();
    // Without a signed-in account there is no battle to join.
    if (user == nullptr || !user->account().id())
        co_return;
    _account.set(user->account());
    notify();
    const bool taken = co_await _account.load(user->refresh(context()));
    if (!taken)
        co_return;
    if (const std::optional<Failure>& failure = _account.failure()) {
        // Shown by the repository; the battle is not joined.
        logLine(loggedReason(*failure));
        co_return;
    }
    notify();
    connectToWebsocket();
}

void BattleSession::connectToWebsocket() {
    setStatus(Status::connecting);
    if (_services.webSocket.status() == ConnectionStatus::connected)
        setStatus(Status::connected);
    logLine(QStringLiteral("onReceiveMessage$: null"));
    _services.webSocket.listenFrames(this, [this](const ServerFrame& frame) { digestMessage(frame); });
    if (_linkWatch == nullptr) {
        _linkWatch = new LinkWatch(_services.webSocket, _clock, this);
        connect(_linkWatch, &LinkWatch::changed, this, [this] { notify(); });
    }
    matchmake();
}

void BattleSession::send(const QString& frame) {
    _services.webSocket.sendMessage(frame);
}

void BattleSession::digestMessage(const ServerFrame& frame) {
    frame.log(u"digestMessage: ");
    QString event;
    bool ours = false;
    try {
        const std::optional<Json>& decoded = frame.json();
        if (!decoded || !decoded->is_object())
            throw DecodeError(DecodeError::Kind::WrongType, QStringLiteral("The frame is not a JSON object"));
        const auto name = decoded->find("event");
        if (name == decoded->end())
            return;
        if (!name->is_string())
            throw DecodeError(DecodeError::Kind::WrongType, QStringLiteral("The frame's event is not a text"));
        event = jsonText(*name);
        static const Json none = Json::object();
        const auto data = decoded->find("data");
        logLine(event);
        ours = dispatch(event, *decoded, data != decoded->end() ? *data : none);
    } catch (...) {
        // What the frame's handler changed before it failed is shown.
        ours = !event.isEmpty();
        logLine(describeException(std::current_exception()));
        logLine(QStringLiteral("    at digestMessage(") + (event.isEmpty() ? QStringLiteral("?") : event) +
                QLatin1Char(')'));
    }
    if (ours)
        notify();
}

bool BattleSession::dispatch(const QString& event, const Json& frame, const Json& data) {
    if (event == QLatin1String("onMatchStarted") || event == QLatin1String("onUserRaised")) {
        onMatchStarted(data);
    } else if (event == QLatin1String("onGameStarted")) {
        if (_status == Status::raising || _status == Status::waitingForOpponentsRaise) {
            const InBattle match = InBattle::fromJson(data);
            _game = requiredGame(match);
            setPlayers(playersOf(match));
            startEndingRaise(data);
        } else {
            onGameStarted(data);
        }
    } else if (event == QLatin1String("onUserConnected")) {
        onUserConnected(frame);
    } else if (event == QLatin1String("onUserDisconnected")) {
        onUserDisconnected();
    } else if (event == QLatin1String("onInviteDeclined")) {
        send(clientFrames::exitQueue());
        _host.closePage();
    } else if (event == QLatin1String("onScoreChanged")) {
        return onScoreChanged(data);
    } else if (event == QLatin1String("onGameEnded")) {
        const InBattle match = InBattle::fromJson(data);
        _matchId = match.id().value_or(QString());
        onGameEnded(match);
    } else if (event == QLatin1String("onMatchEnded")) {
        onMatchEndedFrame(data);
    } else if (event == QLatin1String("onRemake")) {
        const auto id = frame.find("account_id");
        if (id != frame.end() && id->is_number_integer() && _myPlayer && _myPlayer->accountId() &&
            id->get<std::int64_t>() == *_myPlayer->accountId())
            _host.showRemake();
    } else {
        // "onChatMessage", "activeMatches" and the events of other pages.
        return false;
    }
    return true;
}

bool BattleSession::onScoreChanged(const Json& data) {
    // A score changes the players only: the rest of the battle (its dates among it) is not read.
    if (!data.is_object())
        throw DecodeError(DecodeError::Kind::WrongType, QStringLiteral("The score's battle is not an object"));
    std::optional<QString> id;
    if (const auto at = data.find("id"); at != data.end() && !at->is_null()) {
        if (!at->is_string())
            throw DecodeError(DecodeError::Kind::WrongType, QStringLiteral("The score's battle id is not a text"));
        id = jsonText(*at);
    }
    if (!_matchId.isEmpty() && id && *id != _matchId) {
        logLine(QStringLiteral("Ignorando score de outra partida: %1 (Atual: %2)").arg(*id, _matchId));
        return false;
    }
    const auto players = data.find("players");
    std::vector<BattlePlayer> read;
    if (players != data.end() && !players->is_null())
        read = recordsFromJson<BattlePlayer>(*players);
    _matchId = id.value_or(QString());
    setPlayers(read);
    return true;
}

void BattleSession::setPlayers(const std::vector<BattlePlayer>& players) {
    const std::optional<Account>& account = _account.value();
    for (const BattlePlayer& player : players) {
        if (account && account->id() && player.accountId() == account->id()) {
            _myPlayer = player;
            _stake.setValue(player.vantorStake().value_or(kStakeFloor));
        } else {
            if (!_opponentLook.image())
                runDetached(this, _opponentLook.read(players, account ? account->id() : std::nullopt),
                            QStringLiteral("battle opponent"));
            _opponent = player;
        }
    }
}

// --- the stake ------------------------------------------------------------------------------------

void BattleSession::onMatchStarted(const Json& data) {
    stopTimer();
    const InBattle match = InBattle::fromJson(data);
    _matchId = match.id().value_or(QString());
    _stake.setEditing(false);
    _game = requiredGame(match);
    setPlayers(playersOf(match));
    const std::optional<qint64> mine = _myPlayer ? _myPlayer->vantorStake() : std::nullopt;
    const std::optional<qint64> theirs = _opponent ? _opponent->vantorStake() : std::nullopt;
    if (_stake.offered(mine, theirs, balance()) == StakeNegotiation::Turn::wait) {
        setStatus(Status::waitingForOpponentsRaise);
        return;
    }
    setStatus(Status::raising);
    _stake.startCountdown(kDecisionSeconds, [this] { refuseVantorStake(); });
}

void BattleSession::setVantorStake() {
    const qint64 offer = _stake.send();
    setStatus(Status::waitingForOpponentsRaise);
    send(clientFrames::setVantorStake(offer, _matchId));
    notify();
}

void BattleSession::refuseVantorStake() {
    _stake.refuse();
    setVantorStake();
}

void BattleSession::setAnotherVantorStake() {
    _stake.setEditing(!_stake.isEditing());
    notify();
}

void BattleSession::lowerStake() {
    _stake.lower();
    notify();
}

void BattleSession::raiseStake() {
    _stake.raise(balance());
    notify();
}

void BattleSession::startEndingRaise(const Json& data) {
    const InBattle match = InBattle::fromJson(data);
    _matchId = match.id().value_or(QString());
    const qint64 mine = _myPlayer ? _myPlayer->vantorStake().value_or(kStakeFloor) : kStakeFloor;
    const qint64 theirs = _opponent ? _opponent->vantorStake().value_or(kStakeFloor) : kStakeFloor;
    _stake.settle(mine, theirs);
    setStatus(Status::endingRaise);
    _stake.startCountdown(kStartSeconds, [this, data] { onGameStarted(data); });
}

qint64 BattleSession::balance() const {
    const std::optional<Account>& account = _account.value();
    return account ? account->coinAmount().value_or(0) : 0;
}

qint64 BattleSession::balanceCeiling() const {
    return StakeNegotiation::ceilingOf(balance());
}

// --- the game -------------------------------------------------------------------------------------

void BattleSession::onGameStarted(const Json& data) {
    if (_gameStartHandled)
        return;
    _gameStartHandled = true;
    stopTimer();
    _stake.clearCountdown();
    setStatus(Status::gameStarted);
    const InBattle match = InBattle::fromJson(data);
    _matchId = match.id().value_or(QString());
    _showMetrics = true;
    _game = requiredGame(match);
    if (match.isBotBattle().value_or(false))
        _opponentLook.setImage(kBotImage);
    setPlayers(playersOf(match));
    const std::optional<DateTime> lolStartedAt =
        _myPlayer && _myPlayer->lolMatchStartedAt() ? std::optional<DateTime>(_myPlayer->lolMatchStartedAt()->toLocal())
                                                    : std::nullopt;
    _overlay->open();
    if (_myPlayer && _myPlayer->isMatchFinished().value_or(false))
        return;
    runDetached(this, startGame(match, lolStartedAt), QStringLiteral("battle start"));
}

QCoro::Task<> BattleSession::startGame(InBattle match, std::optional<DateTime> lolStartedAt) {
    const Liveness alive = _lifeline.liveness();
    co_await offerExtraMissions(match);
    if (!alive || _following->over())
        co_return;
    _host.showStartDialog();
    _following->startLivePoll(lolStartedAt);
    if (_game == kCounterStrike)
        _following->startCs2();
}

QCoro::Task<> BattleSession::offerExtraMissions(InBattle match) {
    const Liveness alive = _lifeline.liveness();
    try {
        FeatureFlagRepository flags(_services.api, context());
        const bool active = co_await flags.isFeatureActive();
        if (!alive || !active)
            co_return;
        MissionRepository missions(_services.api, context(), true);
        const QString publicId = match.publicId().value_or(QString());
        const ExtraMission offer = co_await missions.getMissions(publicId);
        if (!alive || offer.missions().empty())
            co_return;
        const QString battleId = match.publicId().value_or(_matchId);
        const qint64 coins = balance();
        const Json offerJson = offer.toJson();
        co_await _host.showExtraMissions(battleId, coins, offerJson);
    } catch (...) {
        logLine(QStringLiteral("Erro ao buscar missões extras: ") + describeException(std::current_exception()));
    }
}

void BattleSession::stopGameFeeds() {
    // The match is over: nothing more is scored or sent for it, whatever the games still report.
    _following->stop();
}

void BattleSession::onGameEnded(const InBattle& match) {
    setPlayers(playersOf(match));
    if (_myPlayer && _myPlayer->isLolMatchFinished().value_or(false)) {
        _following->stopLivePoll();
        send(clientFrames::checkGameStatus());
    }
}

// --- the end --------------------------------------------------------------------------------------

void BattleSession::onMatchEndedFrame(const Json& data) {
    const InBattle match = InBattle::fromJson(data);
    if (!_matchId.isEmpty() && match.id() && *match.id() != _matchId) {
        logLine(QStringLiteral("Ignorando finalização de outra partida: %1 (Atual: %2)").arg(*match.id(), _matchId));
        // After a surrender, the back end ending another match means it no longer knows this
        // one (it restarted meanwhile): nothing is left to wait for.
        if (_status == Status::surrender)
            leaveUnsettled();
        return;
    }
    _surrenderTimer.reset();
    stopGameFeeds();
    runDetached(this, onMatchEnded(data), QStringLiteral("battle end"));
}

QCoro::Task<> BattleSession::onMatchEnded(Json data) {
    const Liveness alive = _lifeline.liveness();
    const InBattle match = InBattle::fromJson(data);
    const QString publicId = match.publicId().value_or(QString());
    if (publicId.isEmpty()) {
        co_await endWithoutBattle(match);
        co_return;
    }
    const std::optional<BattleEnding> ending =
        co_await readBattleEnding(_services.api, context(), publicId, _account.value(), alive);
    if (!alive)
        co_return;
    if (!ending) {
        _host.showBattleList();
        co_return;
    }
    if (ending->account)
        _account.set(*ending->account);
    _matchId = match.id().value_or(QString());
    _isWinner = ending->won;
    _isLoser = !_isWinner;
    notify();
    // The last scores stay beside the result, even if an earlier update was lost on the way.
    updateOverlay(true);
    // The header shows the new balance only once the result is on screen.
    const std::optional<Account> account = _account.value();
    const QPointer<UserSession> user = _services.user();
    _host.showResult(publicId, [user, account] {
        if (user && account)
            user->setAccount(*account);
    });
}

QCoro::Task<> BattleSession::endWithoutBattle(InBattle match) {
    if (UserSession* user = _services.user()) {
        // False once the session has gone.
        const bool taken = co_await _account.load(user->refresh(context()));
        if (!taken)
            co_return;
        if (const std::optional<Failure>& failure = _account.failure())
            logLine(loggedReason(*failure));
    }
    _matchId = match.id().value_or(QString());
    _host.showBattleList();
}

void BattleSession::surrender() {
    // Once: a second press (a double click on the dialog's button) sends nothing more.
    if (_status == Status::surrender)
        return;
    setStatus(Status::surrender);
    _following->stopCs2();
    send(clientFrames::surrender(_matchId));
    // The end normally follows at once; a back end that lost the match never sends it.
    _surrenderTimer = _clock.singleShot(std::chrono::seconds(kSurrenderWaitSeconds), [this] { leaveUnsettled(); });
    notify();
}

void BattleSession::leaveUnsettled() {
    // Only while a surrender waits for its end: once.
    if (!_surrenderTimer)
        return;
    logLine(QStringLiteral("Desistência sem fim de partida do servidor: voltando ao lobby"));
    _surrenderTimer.reset();
    stopGameFeeds();
    _host.closePage();
}

void BattleSession::onWindowClose() {
    // A second close while the window goes (a double click on its close control) adds nothing.
    if (std::exchange(_windowClosing, true))
        return;
    logLine(QStringLiteral("Usuário fechou o app no meio da batalha! Limpando..."));
    _following->stopCs2();
    _host.destroyWindow();
}

void BattleSession::setStatus(Status status) {
    if (_status == status)
        return;
    _status = status;
    notify();
}

void BattleSession::notify() {
    updateOverlay(false);
    Q_EMIT changed();
}

void BattleSession::updateOverlay(bool always) {
    // The overlay shows what the page shows: it is told each change, and keeps the last for an
    // overlay window that opens later.
    const std::optional<Account>& account = _account.value();
    OverlayScores scores;
    scores.playerUsername = account ? account->username().value_or(QString()) : QString();
    scores.playerScore = _myPlayer ? _myPlayer->score().value_or(0) : 0;
    const std::optional<Account>& opponentAccount = _opponentLook.account();
    scores.opponentUsername = opponentAccount ? opponentAccount->username().value_or(QString()) : QString();
    scores.opponentScore = _opponent ? _opponent->score().value_or(0) : 0;
    if (!always && scores == _overlayTold)
        return;
    _overlayTold = scores;
    _overlay->updateScore(scores);
}

// --- from the entry to the stake: the matchmaking, the match found and its confirmation, the
// opponent who leaves ------------------------------------------------------------------------------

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
