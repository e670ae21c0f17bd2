#include "ui/battle/battle_session.h"

#include "app_services.h"
#include "core/api/custom_api_error.h"
#include "core/async.h"
#include "core/error_sink.h"
#include "core/log.h"
#include "core/services/client_frames.h"
#include "models/api/battle.h"
#include "models/api/extra_missions.h"
#include "core/decode_error.h"
#include "repo/account_repo.h"
#include "repo/avatar_repo.h"
#include "repo/battle_repo.h"
#include "repo/feature_flag_repo.h"
#include "repo/mission_repo.h"

#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>

namespace kestrova {

namespace {

const QString kCounterStrike = QStringLiteral("COUNTER_STRIKE");
const QString kLeagueOfLegends = QStringLiteral("LEAGUE_OF_LEGENDS");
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

double scoreIn(const Json& entry) {
    if (!entry.is_object())
        return 0;
    const auto score = entry.find("score");
    return score != entry.end() && score->is_number() ? score->get<double>() : 0;
}

std::optional<std::int64_t> accountIdIn(const Json& entry) {
    if (!entry.is_object())
        return std::nullopt;
    const auto id = entry.find("account_id");
    if (id == entry.end() || !id->is_number())
        return std::nullopt;
    return id->get<std::int64_t>();
}

}  // namespace

QString toString(BattleSession::Status status) {
    using S = BattleSession::Status;
    switch (status) {
        case S::none:
            return QStringLiteral("Status.none");
        case S::connecting:
            return QStringLiteral("Status.connecting");
        case S::connected:
            return QStringLiteral("Status.connected");
        case S::matchmaking:
            return QStringLiteral("Status.matchmaking");
        case S::fetchingMatch:
            return QStringLiteral("Status.fetchingMatch");
        case S::waitingForOpponent:
            return QStringLiteral("Status.waitingForOpponent");
        case S::waitingForYourConfirmation:
            return QStringLiteral("Status.waitingForYourConfirmation");
        case S::waitingForOpponentConfirmation:
            return QStringLiteral("Status.waitingForOpponentConfirmation");
        case S::raising:
            return QStringLiteral("Status.raising");
        case S::waitingForOpponentsRaise:
            return QStringLiteral("Status.waitingForOpponentsRaise");
        case S::endingRaise:
            return QStringLiteral("Status.endingRaise");
        case S::gameStarted:
            return QStringLiteral("Status.gameStarted");
        case S::exitingMatch:
            return QStringLiteral("Status.exitingMatch");
        case S::surrender:
            return QStringLiteral("Status.surrender");
    }
    return {};
}

BattleSession::BattleSession(AppServices& services, Params params, BattleHost& host, std::shared_ptr<BattleFeeds> feeds,
                             std::shared_ptr<OverlayHooks> overlay, Clock& clock, QObject* parent)
    : QObject(parent),
      _services(services),
      _params(std::move(params)),
      _host(host),
      _feeds(feeds ? std::move(feeds) : unavailableBattleFeeds()),
      _overlay(overlay ? std::move(overlay) : std::make_shared<OverlayHooks>()),
      _clock(clock) {
    if (_params.specificMatchId)
        _matchId = *_params.specificMatchId;
}

BattleSession::~BattleSession() {
    // Nothing is sent to the back end from here: the timers and the listener simply end.
    _lifeline.end();
    guarded(QStringLiteral("battle disposal"), [this] {
        cleanupGsiIntegration();
        _overlay->close();
    });
}

QObject* BattleSession::context() {
    return parent() != nullptr ? parent() : this;
}

void BattleSession::start() {
    runDetached(this, fetchAvatars(), QStringLiteral("battle avatars"));
    runDetached(this, fetchAccount(), QStringLiteral("battle account"));
}

QCoro::Task<> BattleSession::fetchAvatars() {
    if (!_avatars.empty())
        co_return;
    const Liveness alive = _lifeline.liveness();
    AvatarRepository avatars(_services.api, context());
    std::vector<Avatar> list;
    try {
        list = co_await avatars.getAvatars();
    } catch (const CustomApiError& error) {
        logLine(QString::fromUtf8(error.what()));
        co_return;
    }
    if (alive)
        _avatars = std::move(list);
}

QCoro::Task<> BattleSession::fetchAccount() {
    const Liveness alive = _lifeline.liveness();
    UserSession* user = _services.user();
    // Without a signed-in account there is no battle to join.
    if (user == nullptr || !user->account().id())
        co_return;
    _account = user->account();
    notify();
    std::optional<Account> fresh;
    try {
        fresh = co_await user->refresh(context());
    } catch (const CustomApiError& error) {
        // Shown by the repository; the battle is not joined.
        if (alive)
            logLine(QString::fromUtf8(error.what()));
        co_return;
    }
    if (!alive)
        co_return;
    _account = fresh;
    notify();
    connectToWebsocket();
}

void BattleSession::connectToWebsocket() {
    setStatus(Status::connecting);
    if (_services.webSocket.status() == ConnectionStatus::connected)
        setStatus(Status::connected);
    logLine(QStringLiteral("onReceiveMessage$: null"));
    _services.webSocket.listen(this, [this](const QString& frame) { digestMessage(frame); });
    _subscribed = true;
    connect(&_services.webSocket, &WebSocketManager::changed, this,
            [this] { guarded(QStringLiteral("battle link"), [this] { onLinkChanged(); }); });
    onLinkChanged();
    matchmake();
}

void BattleSession::onLinkChanged() {
    const bool up = _services.webSocket.status() == ConnectionStatus::connected;
    if (!up && _link != Link::lost) {
        _link = Link::lost;
        _linkBackTimer.reset();
        notify();
    } else if (up && _link == Link::lost) {
        _link = Link::back;
        _linkBackTimer = _clock.singleShot(std::chrono::seconds(kLinkBackSeconds), [this] {
            _link = Link::up;
            notify();
        });
        notify();
    }
}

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

void BattleSession::send(const QString& frame) {
    _services.webSocket.sendMessage(frame);
}

void BattleSession::digestMessage(const QString& frame) {
    logFrame(QStringLiteral("digestMessage: "), frame);
    QString event;
    try {
        const std::optional<Json> decoded = parseJson(frame);
        if (!decoded || !decoded->is_object())
            throw DecodeError(DecodeError::Kind::WrongType, QStringLiteral("The frame is not a JSON object"));
        const auto name = decoded->find("event");
        if (name == decoded->end())
            return;
        if (!name->is_string())
            throw DecodeError(DecodeError::Kind::WrongType, QStringLiteral("The frame's event is not a text"));
        event = jsonText(*name);
        const auto data = decoded->find("data");
        const Json payload = data != decoded->end() ? *data : Json::object();
        logLine(event);
        dispatch(event, *decoded, payload);
    } catch (...) {
        logLine(describeException(std::current_exception()));
        logLine(QStringLiteral("    at digestMessage(") + (event.isEmpty() ? QStringLiteral("?") : event) +
                QLatin1Char(')'));
    }
    notify();
}

void BattleSession::dispatch(const QString& event, const Json& frame, const Json& data) {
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
        const InBattle match = InBattle::fromJson(data);
        if (!_matchId.isEmpty() && match.id() && *match.id() != _matchId) {
            logLine(QStringLiteral("Ignorando score de outra partida: %1 (Atual: %2)").arg(*match.id(), _matchId));
            return;
        }
        _matchId = match.id().value_or(QString());
        setPlayers(playersOf(match));
    } else if (event == QLatin1String("onGameEnded")) {
        const InBattle match = InBattle::fromJson(data);
        _matchId = match.id().value_or(QString());
        onGameEnded(match);
    } else if (event == QLatin1String("onMatchEnded")) {
        const InBattle match = InBattle::fromJson(data);
        if (!_matchId.isEmpty() && match.id() && *match.id() != _matchId) {
            logLine(
                QStringLiteral("Ignorando finalização de outra partida: %1 (Atual: %2)").arg(*match.id(), _matchId));
            // After a surrender, the back end ending another match means it no longer knows this
            // one (it restarted meanwhile): nothing is left to wait for.
            if (_status == Status::surrender)
                leaveUnsettled();
            return;
        }
        _surrenderTimer.reset();
        stopGameFeeds();
        runDetached(this, onMatchEnded(data), QStringLiteral("battle end"));
    } else if (event == QLatin1String("onRemake")) {
        const auto id = frame.find("account_id");
        if (id != frame.end() && id->is_number_integer() && _myPlayer && _myPlayer->accountId() &&
            id->get<std::int64_t>() == *_myPlayer->accountId())
            _host.showRemake();
    }
    // "onChatMessage" and the events of other screens change nothing here.
}

void BattleSession::setPlayers(const std::vector<BattlePlayer>& players) {
    for (const BattlePlayer& player : players) {
        if (_account && _account->id() && player.accountId() == _account->id()) {
            _myPlayer = player;
            _stakeValue = player.vantorStake().value_or(kStakeFloor);
        } else {
            if (!_opponentImage)
                runDetached(this, setOpponent(players), QStringLiteral("battle opponent"));
            _opponent = player;
        }
    }
}

QCoro::Task<> BattleSession::setOpponent(std::vector<BattlePlayer> players) {
    const Liveness alive = _lifeline.liveness();
    const std::optional<std::int64_t> myId = _account ? _account->id() : std::nullopt;
    const auto other = std::find_if(players.begin(), players.end(),
                                    [&](const BattlePlayer& player) { return player.accountId() != myId; });
    if (other == players.end())
        co_return;
    const BattlePlayer opponent = *other;
    _opponent = opponent;
    if (opponent.accountId()) {
        AccountRepository accounts(_services.api, context(), true);
        try {
            Account read = co_await accounts.getAccount(*opponent.accountId());
            if (!alive)
                co_return;
            _opponentAccount = read;
            const auto& hero = read.equippedHero();
            _opponentArtboard = hero && hero->hero() ? hero->hero()->artboardName() : std::nullopt;
            notify();
        } catch (...) {
            if (!alive)
                co_return;
            logLine(QStringLiteral("Não foi possível carregar o oponente"));
        }
    }
    if (_opponentImage || !opponent.user() || !opponent.user()->avatar())
        co_return;
    if (_avatars.empty()) {
        co_await fetchAvatars();
        if (!alive)
            co_return;
    }
    const std::optional<std::int64_t> avatarId = opponent.user()->avatar()->id();
    for (const Avatar& avatar : _avatars) {
        if (avatarId && avatar.id() == avatarId) {
            if (!_opponentImage)
                _opponentImage = avatar.image();
            break;
        }
    }
    notify();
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
    const std::vector<BattlePlayer> players = playersOf(match);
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
    _opponentImage.reset();
    _opponentArtboard.reset();
    _opponent.reset();
    stopTimer();
    // Owned by the session: a page closed within the 3 s sends nothing.
    _rematchTimer = _clock.singleShot(std::chrono::seconds(3), [this] {
        matchmake();
        notify();
    });
}

void BattleSession::exitMatch() {
    cleanupGsiIntegration();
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

// --- the stake ------------------------------------------------------------------------------------

void BattleSession::onMatchStarted(const Json& data) {
    stopTimer();
    const InBattle match = InBattle::fromJson(data);
    _matchId = match.id().value_or(QString());
    _isEditingStake = false;
    _game = requiredGame(match);
    setPlayers(playersOf(match));
    const std::optional<qint64> mine = _myPlayer ? _myPlayer->vantorStake() : std::nullopt;
    const std::optional<qint64> theirs = _opponent ? _opponent->vantorStake() : std::nullopt;
    if (!mine) {
        _stakeHeader = kSuggestHeader;
        setStatus(Status::raising);
        _isEditingStake = true;
        setStakeCountdown(kDecisionSeconds, [this] { refuseVantorStake(); });
        return;
    }
    if (!theirs) {
        if (_stakeValue == 0)
            _stakeValue = kStakeFloor;
        _stakeHeader = kWaitingHeader;
        setStatus(Status::waitingForOpponentsRaise);
        clearStakeCountdown();
        return;
    }
    _minimumStake = *mine;
    if (_stakeValue == 0)
        _stakeValue = kStakeFloor;
    if (*theirs < *mine) {
        _stakeHeader = kWaitingHeader;
        setStatus(Status::waitingForOpponentsRaise);
        clearStakeCountdown();
        return;
    }
    _stakeHeader = kNewValueHeader;
    qint64 value = std::max(*mine, *theirs);
    value = std::min(value, balanceCeiling());
    value = std::max(value, _minimumStake);
    _stakeValue = value;
    setStatus(Status::raising);
    setStakeCountdown(kDecisionSeconds, [this] { refuseVantorStake(); });
    _isEditingStake = balance() < *theirs;
}

void BattleSession::setVantorStake() {
    if (_stakeValue < kStakeFloor)
        _stakeValue = kStakeFloor;
    _minimumStake = _stakeValue;
    setStatus(Status::waitingForOpponentsRaise);
    _stakeHeader = kSendingHeader;
    clearStakeCountdown();
    send(clientFrames::setVantorStake(_stakeValue, _matchId));
    notify();
}

void BattleSession::refuseVantorStake() {
    _stakeValue = _minimumStake;
    setVantorStake();
}

void BattleSession::setAnotherVantorStake() {
    _isEditingStake = !_isEditingStake;
    notify();
}

void BattleSession::lowerStake() {
    _stakeValue = std::max(_stakeValue - kStakeStep, _minimumStake);
    notify();
}

void BattleSession::raiseStake() {
    _stakeValue = std::max(std::min(_stakeValue + kStakeStep, balanceCeiling()), _minimumStake);
    notify();
}

void BattleSession::startEndingRaise(const Json& data) {
    const InBattle match = InBattle::fromJson(data);
    _matchId = match.id().value_or(QString());
    _stakeHeader = kStartingHeader;
    setStatus(Status::endingRaise);
    const qint64 mine = _myPlayer ? _myPlayer->vantorStake().value_or(kStakeFloor) : kStakeFloor;
    const qint64 theirs = _opponent ? _opponent->vantorStake().value_or(kStakeFloor) : kStakeFloor;
    _stakeValue = std::min(mine, theirs);
    _isEditingStake = false;
    setStakeCountdown(kStartSeconds, [this, data] { onGameStarted(data); });
}

void BattleSession::setStakeCountdown(int seconds, std::function<void()> onEnd) {
    _stakeCountdown = StakeCountdown{seconds, seconds};
    _stakeCountdownEnd = std::move(onEnd);
    _stakeTimer = _clock.periodic(std::chrono::seconds(1), [this] {
        if (!_stakeCountdown)
            return;
        if (_stakeCountdown->remaining > 0)
            --_stakeCountdown->remaining;
        if (_stakeCountdown->remaining > 0) {
            notify();
            return;
        }
        // At zero the countdown decides: a 30 s countdown acts 30 s after it was set.
        _stakeTimer->cancel();
        const std::function<void()> onEnd = _stakeCountdownEnd;
        if (onEnd)
            onEnd();
        notify();
    });
}

void BattleSession::clearStakeCountdown() {
    _stakeCountdown.reset();
    _stakeCountdownEnd = nullptr;
    _stakeTimer.reset();
}

bool BattleSession::raising() const {
    return _status == Status::raising || _status == Status::waitingForOpponentsRaise || _status == Status::endingRaise;
}

qint64 BattleSession::balance() const {
    return _account ? _account->coinAmount().value_or(0) : 0;
}

qint64 BattleSession::balanceCeiling() const {
    const qint64 amount = balance();
    qint64 rest = amount % kStakeStep;
    if (rest < 0)
        rest += kStakeStep;
    return amount - rest;
}

bool BattleSession::canRefuse() const {
    return _status != Status::endingRaise && _stakeValue > kStakeFloor && _status != Status::waitingForOpponentsRaise;
}

bool BattleSession::canChangeValue() const {
    return _status != Status::endingRaise && !_isEditingStake;
}

bool BattleSession::changeValueEnabled() const {
    return _status != Status::waitingForOpponentsRaise;
}

bool BattleSession::canLower() const {
    return _stakeValue > _minimumStake;
}

bool BattleSession::acceptEnabled() const {
    return _status != Status::waitingForOpponentsRaise && _status != Status::endingRaise;
}

qint64 BattleSession::stakeCents(qint64 coins) {
    return coins * 5;
}

qint64 BattleSession::prizeGems(qint64 coins) {
    return qint64(std::trunc(2.0 * double(coins) * 0.8 * 0.25));
}

qint64 BattleSession::prizeCents(qint64 coins) {
    // 2 x 0.8 x 0.05 reais a coin is 8 cents a coin.
    return coins * 8;
}

// --- the game -------------------------------------------------------------------------------------

void BattleSession::onGameStarted(const Json& data) {
    if (_gameStartHandled)
        return;
    _gameStartHandled = true;
    stopTimer();
    clearStakeCountdown();
    setStatus(Status::gameStarted);
    const InBattle match = InBattle::fromJson(data);
    _matchId = match.id().value_or(QString());
    _showMetrics = true;
    _game = requiredGame(match);
    if (match.isBotBattle().value_or(false))
        _opponentImage = kBotImage;
    setPlayers(playersOf(match));
    _lolStartedAt = _myPlayer && _myPlayer->lolMatchStartedAt()
                        ? std::optional<DateTime>(_myPlayer->lolMatchStartedAt()->toLocal())
                        : std::nullopt;
    _overlay->open();
    if (_myPlayer && _myPlayer->isMatchFinished().value_or(false))
        return;
    runDetached(this, startGame(match), QStringLiteral("battle start"));
}

QCoro::Task<> BattleSession::startGame(InBattle match) {
    const Liveness alive = _lifeline.liveness();
    co_await offerExtraMissions(match);
    if (!alive || _matchOver)
        co_return;
    _host.showStartDialog();
    startLolPoll();
    if (_game == kCounterStrike)
        runDetached(this, startCs2(), QStringLiteral("battle game-state server"));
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
        const qint64 coins = _account ? _account->coinAmount().value_or(0) : 0;
        const Json offerJson = offer.toJson();
        co_await _host.showExtraMissions(battleId, coins, offerJson);
    } catch (...) {
        logLine(QStringLiteral("Erro ao buscar missões extras: ") + describeException(std::current_exception()));
    }
}

QCoro::Task<> BattleSession::startCs2() {
    const Liveness alive = _lifeline.liveness();
    const std::shared_ptr<BattleFeeds> feeds = _feeds;
    const BattleFeeds::Cs2Credentials credentials = co_await feeds->cs2Credentials();
    if (!alive || _matchOver)
        co_return;
    cleanupGsiIntegration();
    std::shared_ptr<BattleFeeds::Cs2Server> server = feeds->cs2Server(credentials, _matchId, _services.webSocket);
    _gsiServer = server;
    const bool listening = co_await server->start();
    if (!alive) {
        server->stop();
        co_return;
    }
    if (listening)
        logLine(QStringLiteral("GSI Pronto na porta FIXA %1. Aguardando o CS2 enviar dados...").arg(credentials.port));
    else
        logLine(QStringLiteral("Falha ao iniciar o GSI. Porta em uso."));
    notify();
}

void BattleSession::cleanupGsiIntegration() {
    if (_gsiServer) {
        const std::shared_ptr<BattleFeeds::Cs2Server> server = std::move(_gsiServer);
        _gsiServer.reset();
        server->stop();
    }
}

void BattleSession::stopGameFeeds() {
    // The match is over: nothing more is scored or sent for it, whatever the games still report.
    _matchOver = true;
    cleanupGsiIntegration();
    _lolPollTimer.reset();
    _matchTimer.reset();
}

void BattleSession::startLolPoll() {
    _lolPollTimer = _clock.periodic(std::chrono::seconds(1), [this] {
        // One read at a time: a slow live client is not asked again before it answers.
        if (_pollRunning)
            return;
        runDetached(this, pollLiveGame(), QStringLiteral("live game poll"));
    });
}

QCoro::Task<> BattleSession::pollLiveGame() {
    const Liveness alive = _lifeline.liveness();
    const std::shared_ptr<BattleFeeds> feeds = _feeds;
    _pollRunning = true;
    std::optional<BattleFeeds::LiveGame> live;
    try {
        live = co_await feeds->readLiveGame();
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
    // The poll may have been stopped (the player's game ended) while the read ran.
    if (!_lolPollTimer)
        co_return;
    const std::vector<EventData>* events = live->data.events().value(u"Events");
    const std::optional<EventData> last =
        events != nullptr && !events->empty() ? std::optional<EventData>(events->back()) : std::nullopt;
    // Scores of a League of Legends game count only in a League of Legends battle; in another
    // battle the read only drives the match timer.
    if (last != _lastEvent && _game == kLeagueOfLegends)
        send(clientFrames::sendScore(live->scoreText, _matchId));
    _lastEvent = last;
    if (!_matchTimerStarted) {
        _matchTimerStarted = true;
        startMatchTimer();
    }
}

void BattleSession::startMatchTimer() {
    const std::int64_t startMicros =
        _lolStartedAt ? _lolStartedAt->microsecondsSinceEpoch() : _clock.now().microsecondsSinceEpoch();
    // A start from the back end less than a match before the latest date there is ends on that date.
    const std::int64_t length = std::int64_t(kMatchSeconds) * 1'000'000;
    const std::int64_t endMicros =
        startMicros > DateTime::maxMicroseconds - length ? DateTime::maxMicroseconds : startMicros + length;
    _matchEndsAt = DateTime::fromMicrosecondsSinceEpoch(endMicros, false);
    _matchTimer = _clock.periodic(std::chrono::seconds(1), [this] {
        const std::int64_t left =
            (_matchEndsAt->microsecondsSinceEpoch() - _clock.now().microsecondsSinceEpoch()) / 1'000'000;
        if (left > 0)
            return;
        _matchTimer->cancel();
        send(clientFrames::endMatch());
    });
}

void BattleSession::onGameEnded(const InBattle& match) {
    setPlayers(playersOf(match));
    if (_myPlayer && _myPlayer->isLolMatchFinished().value_or(false)) {
        _lolPollTimer.reset();
        send(clientFrames::checkGameStatus());
    }
}

QCoro::Task<> BattleSession::onMatchEnded(Json data) {
    const Liveness alive = _lifeline.liveness();
    const InBattle match = InBattle::fromJson(data);
    const QString publicId = match.publicId().value_or(QString());
    if (publicId.isEmpty()) {
        // No battle to read: the account is refreshed and the history shows the battle.
        if (UserSession* user = _services.user()) {
            try {
                Account fresh = co_await user->refresh(context());
                if (!alive)
                    co_return;
                _account = fresh;
            } catch (const CustomApiError& error) {
                if (!alive)
                    co_return;
                logLine(QString::fromUtf8(error.what()));
            }
        }
        _matchId = match.id().value_or(QString());
        _host.showBattleList();
        co_return;
    }
    std::optional<Battle> battle;
    try {
        BattleRepository battles(_services.api, context());
        battle = co_await battles.retrieve(publicId);
    } catch (...) {
        if (!alive)
            co_return;
        logLine(QStringLiteral("acabou"));
        logLine(describeException(std::current_exception()));
        // The repository has shown why; the page still leaves for the history.
        _host.showBattleList();
        co_return;
    }
    if (!alive)
        co_return;
    logLine(QStringLiteral("acabou"));
    Json mine = Json::object();
    Json theirs = Json::object();
    const std::optional<std::int64_t> myId = _account ? _account->id() : std::nullopt;
    for (const RawJson& entry : battle->scores().value_or(std::vector<RawJson>())) {
        if (myId && accountIdIn(entry.json()) == myId)
            mine = entry.json();
        else
            theirs = entry.json();
    }
    if (_account && _account->id()) {
        AccountRepository accounts(_services.api, context(), true);
        try {
            Account fresh = co_await accounts.getAccount(*_account->id());
            if (!alive)
                co_return;
            _account = fresh;
        } catch (...) {
            if (!alive)
                co_return;
            logLine(describeException(std::current_exception()));
            _host.showBattleList();
            co_return;
        }
    }
    _matchId = match.id().value_or(QString());
    _isWinner = scoreIn(mine) > scoreIn(theirs);
    _isLoser = !_isWinner;
    notify();
    // The last scores stay beside the result, even if an earlier update was lost on the way.
    updateOverlay(true);
    // The header shows the new balance only once the result is on screen.
    const std::optional<Account> account = _account;
    const QPointer<UserSession> user = _services.user();
    _host.showResult(publicId, [user, account] {
        if (user && account)
            user->setAccount(*account);
    });
}

void BattleSession::surrender() {
    setStatus(Status::surrender);
    cleanupGsiIntegration();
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
    cleanupGsiIntegration();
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
    OverlayScores scores;
    scores.playerUsername = _account ? _account->username().value_or(QString()) : QString();
    scores.playerScore = _myPlayer ? _myPlayer->score().value_or(0) : 0;
    scores.opponentUsername = _opponentAccount ? _opponentAccount->username().value_or(QString()) : QString();
    scores.opponentScore = _opponent ? _opponent->score().value_or(0) : 0;
    if (!always && scores == _overlayTold)
        return;
    _overlayTold = scores;
    _overlay->updateScore(scores);
}

}  // namespace kestrova
