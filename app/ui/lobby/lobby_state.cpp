#include "ui/lobby/lobby_state.h"

#include "core/services/web_socket_manager.h"
#include "services/platform_numbers.h"
#include "repo/api_client_factory.h"
#include "session/session_manager_service.h"
#include "session/user_session.h"
#include "settings/global_settings.h"
#include "core/async.h"
#include "core/clock.h"
#include "core/log.h"
#include "core/services/client_frames.h"
#include "models/api/platform_notification.h"
#include "models/battle/in_battle.h"
#include "core/decode_error.h"
#include "ui/lobby/lobby_rules.h"

#include <QTimer>

#include <algorithm>
#include <limits>

namespace kestrova {

namespace {

constexpr auto kAcknowledgement = std::chrono::seconds(5);
// The back end's notices make at most one toast in this window.
constexpr auto kNoticeWindow = std::chrono::seconds(3);
// A notice's "seconds" past this is as long as a toast can count: it stays until it is closed.
constexpr qint64 kLongestNoticeSeconds = std::numeric_limits<int>::max() / 1000;

QString reasonOf(const std::exception& error) {
    return QString::fromUtf8(error.what());
}

}  // namespace

LobbyState::LobbyState(ApiClientFactory& api, SessionManagerService& session, WebSocketManager& link,
                       GlobalSettings& settings, PlatformNumbers& platformNumbers, Clock& clock, QObject* view)
    : QObject(view),
      _session(session),
      _link(link),
      _settings(settings),
      _platformNumbers(platformNumbers),
      _clock(clock),
      _view(view),
      _notices(
          kNoticeWindow,
          [this](const Notice& notice, int count) {
              toast(notice.title, NoticeThrottle::messageWithCount(notice.message, count), notice.stay);
          },
          &_clock),
      _accountRepository(api, view, true),
      _messageRepository(api, view, true),
      _configRepository(api, view),
      _bannersRepository(api, view, true),
      _announcementRepository(api, view, true) {
    connect(&_link, &WebSocketManager::changed, this, [this] {
        // After the change has run its course: the link arms its own next attempt first.
        QTimer::singleShot(0, this, [this] { driveLink(); });
        refresh();
    });
    connect(&_session, &SessionManagerService::sessionEnded, this, [this] { _sessionOver = true; });
    _messageSubscription = _link.listenFrames(this, [this](const ServerFrame& frame) { onFrame(frame); });
}

LobbyState::~LobbyState() {
    QObject::disconnect(_messageSubscription);
}

bool LobbyState::hideGUI() const {
    return _battleStatus == BattleStatus::waitingForYourConfirmation ||
           _battleStatus == BattleStatus::waitingForOpponentConfirmation;
}

qint64 LobbyState::onlineUsers() const {
    return _platformNumbers.onlineUsers;
}

qint64 LobbyState::queueTime() const {
    return _platformNumbers.queueTime;
}

bool LobbyState::linkConnected() const {
    return _link.status() == ConnectionStatus::connected;
}

void LobbyState::send(const QString& frame) {
    _link.sendMessage(frame);
}

void LobbyState::toast(const QString& title, const QString& description,
                       std::optional<std::chrono::milliseconds> autoClose) {
    Q_EMIT told(title, description, autoClose);
}

// --- the account -----------------------------------------------------------------------------------

void LobbyState::setStoredAccount(const std::optional<Account>& stored) {
    if (stored)
        _account.set(*stored);
    else
        _account.reset();
}

void LobbyState::setLoadingStoredAccount(bool loading) {
    _isLoadingStoredAccount = loading;
    refresh();
}

QCoro::Task<> LobbyState::fetchAccount() {
    const Liveness alive = _life.liveness();
    const std::optional<Account>& known = _account.value();
    const QPointer<UserSession> user = _session.user();
    if (!known || !known->id() || user == nullptr)
        co_return;
    // The session keeps what comes back (the header follows it), unless it has ended meanwhile.
    QCoro::Task<bool> loading = _account.load(user->refresh(_view));
    refresh();
    const bool taken = co_await std::move(loading);
    if (!taken || !alive)
        co_return;
    if (_account.failure()) {
        if (_account.failure()->kind == Failure::Kind::unreadable)
            logLine(QStringLiteral("Account not read: ") + _account.failure()->text);
        Q_EMIT readFailed(Read::account, *_account.failure());
    }
    refresh();
}

QCoro::Task<> LobbyState::fetchSteamGamerName() {
    const std::optional<Account>& known = _account.value();
    if (!known || !known->id())
        co_return;
    const Liveness alive = _life.liveness();
    try {
        const SteamGamerName steam = co_await _accountRepository.getSteamGamerName(*known->id());
        if (alive)
            _steamGamerName = steam;
    } catch (const std::exception& error) {
        logLine(QStringLiteral("Steam record not read: ") + reasonOf(error));
    }
}

bool LobbyState::isGameLinked() const {
    return lobby::isAccountLinked(_settings.currentGame, _account.value(), _steamGamerName);
}

void LobbyState::setBattleButtonText() {
    _battleButtonText =
        lobby::battleButtonLabel(_matches, _battleStatus, _settings.currentGame, isGameLinked());
    refresh();
}

// --- what the entry reads ----------------------------------------------------------------------------

QCoro::Task<> LobbyState::checkAppVersion(int appBuild) {
    Loadable<HttpResponse> reply;
    const Liveness alive = _life.liveness();
    QCoro::Task<HttpResponse> read = _configRepository.getAppVersion();
    const bool taken = co_await reply.load(std::move(read));
    if (!taken || !alive)
        co_return;
    if (reply.failure()) {
        // A refused session is told once, by the shell, as it ends.
        const std::optional<CustomApiError>& error = reply.failure()->error;
        if (!error || error->status != 401)
            Q_EMIT readFailed(Read::appVersion, *reply.failure());
        co_return;
    }
    const HttpResponse& answer = *reply.value();
    int server = 0;
    if (answer.isJson && answer.data.is_object() && answer.data.contains("build_number")) {
        const Json& value = answer.data["build_number"];
        const QString text = value.is_string() ? jsonText(value) : QString::fromStdString(value.dump());
        server = text.toInt();
    }
    if (appBuild < server)
        Q_EMIT updateRequired();
}

QCoro::Task<> LobbyState::fetchLastMessageDateTime() {
    Loadable<std::optional<DateTime>> last;
    const Liveness alive = _life.liveness();
    QCoro::Task<std::optional<DateTime>> read = _messageRepository.getLastMessageDateTime();
    const bool taken = co_await last.load(std::move(read));
    if (!taken || !alive)
        co_return;
    if (last.failure())
        Q_EMIT readFailed(Read::messages, *last.failure());
}

QCoro::Task<> LobbyState::fetchBanners() {
    const Liveness alive = _life.liveness();
    QCoro::Task<std::vector<Banner>> read = _bannersRepository.getAllBanners();
    const bool taken = co_await _banners.load(std::move(read));
    if (!taken || !alive)
        co_return;
    if (_banners.failure()) {
        if (_banners.failure()->kind == Failure::Kind::unreadable)
            logLine(QStringLiteral("Banners not read: ") + _banners.failure()->text);
        Q_EMIT readFailed(Read::banners, *_banners.failure());
        co_return;
    }
    Q_EMIT bannersChanged();
    refresh();
}

QCoro::Task<std::vector<Announcement>> LobbyState::activeAnnouncements() {
    Loadable<std::vector<Announcement>> active;
    QCoro::Task<std::vector<Announcement>> read = _announcementRepository.getActiveAnnouncements();
    co_await active.load(std::move(read));
    if (active.failure() && active.failure()->kind == Failure::Kind::unreadable)
        logLine(QStringLiteral("Announcements not read: ") + active.failure()->text);
    co_return active.value().value_or(std::vector<Announcement>());
}

// --- driving the link ------------------------------------------------------------------------------

void LobbyState::driveLink() {
    // One run at a time; a change during a run asks for one more.
    if (_driving) {
        _driveAgain = true;
        return;
    }
    _driving = true;
    runDetached(this, connectToWebSocket(), QStringLiteral("real-time link"));
}

QCoro::Task<> LobbyState::connectToWebSocket() {
    const Liveness alive = _life.liveness();
    WebSocketManager& link = _link;
    try {
        // A wait on the back-off is the link's own: asking now would only shorten it.
        if (!_sessionOver && link.status() == ConnectionStatus::disconnected && !link.isReconnectPending()) {
            const std::optional<QString> token = co_await _session.getToken();
            if (!alive)
                co_return;
            if (!_sessionOver && link.status() == ConnectionStatus::disconnected && !link.isReconnectPending()) {
                QCoro::Task<> connecting = link.connect(token.value_or(QString()));
                co_await std::move(connecting);
                if (!alive)
                    co_return;
                if (link.status() == ConnectionStatus::disconnected && !_sessionOver)
                    link.reconnectLater();
            }
        }
        if (link.status() == ConnectionStatus::connected) {
            subscribe();
        } else {
            resetQueue();
            logLine(QStringLiteral("⚠️ WebSocket connection status is not connected: ") + labelOf(link.status()));
        }
    } catch (const std::exception& error) {
        logLine(QStringLiteral("❌ WebSocket connection failed: ") + reasonOf(error));
    }
    if (!alive)
        co_return;
    _driving = false;
    if (std::exchange(_driveAgain, false))
        driveLink();
}

void LobbyState::subscribe() {
    // The listener is there from the start (a frame that comes before it would be lost, the
    // greeting's figures among them); the first connection asks for the battles under way.
    if (!_messageSubscription)
        _messageSubscription = _link.listenFrames(this, [this](const ServerFrame& frame) { onFrame(frame); });
    if (!std::exchange(_everSubscribed, true))
        send(clientFrames::getActiveMatches());
}

void LobbyState::askActiveMatches() {
    if (linkConnected())
        send(clientFrames::getActiveMatches());
}

// --- frames ----------------------------------------------------------------------------------------

void LobbyState::onFrame(const ServerFrame& frame) {
    frame.log(u"notifyUser: ");
    const std::optional<Json>& message = frame.json();
    if (!message || !message->is_object()) {
        logLine(QStringLiteral("Error parsing WebSocket data: ") +
                (message ? QStringLiteral("not a JSON object") : QStringLiteral("not JSON")));
        return;
    }
    const auto found = message->find("event");
    if (found == message->end() || !found->is_string())
        return;
    try {
        dispatch(found->get_ref<const std::string&>(), *message);
    } catch (const std::exception& error) {
        // A frame without what its event needs changes nothing more.
        logLine(QStringLiteral("Error parsing WebSocket data: ") + reasonOf(error));
    }
}

void LobbyState::dispatch(const std::string& event, const Json& frame) {
    if (event == "onUpdatePlatform")
        onUpdatePlatform(frame);
    else if (event == "onInviteUser")
        toast(QStringLiteral("Convite enviado!"), QStringLiteral("Aguarde a resposta do jogador."));
    else if (event == "onUserInvited")
        runDetached(this, onUserInvited(frame), QStringLiteral("challenge"));
    else if (event == "onUserDisconnected")
        onUserDisconnected();
    else if (event == "onInviteDeclined")
        toast(QStringLiteral("Convite recusado!"), QStringLiteral("O jogador não aceitou o convite"));
    else if (event == "onGameStarted")
        onGameStarted();
    else if (event == "onScoreChanged")
        onScoreChanged();
    else if (event == "onUserConnected")
        runDetached(this, onUserConnected(frame), QStringLiteral("match offer"));
    else if (event == "gettingLastCounterStrikeMatch")
        onGettingLastCounterStrikeMatch();
    else if (event == "onMatchStarted")
        onMatchStarted();
    else if (event == "onMatchmakeError")
        onMatchmakeError(frame);
    else if (event == "activeMatches")
        onActiveMatches(frame);
    else if (event == "onMatchEnded")
        onMatchEnded();
    else if (event == "onUserNotify")
        onUserNotify(frame);
}

void LobbyState::onUpdatePlatform(const Json& frame) {
    const auto online = frame.find("online_users");
    const auto queue = frame.find("queue_time");
    if (online == frame.end() || !online->is_number_integer() || queue == frame.end() || !queue->is_number_integer())
        throw DecodeError(DecodeError::Kind::WrongType, QStringLiteral("onUpdatePlatform needs two integers"));
    _platformNumbers = {.onlineUsers = online->get<qint64>(), .queueTime = queue->get<qint64>()};
    refresh();
}

void LobbyState::onUserNotify(const Json& frame) {
    const auto data = frame.find("data");
    if (data == frame.end())
        throw DecodeError(DecodeError::Kind::MissingKey, QStringLiteral("onUserNotify has no data"));
    const PlatformNotification notice = PlatformNotification::fromJson(*data);
    std::optional<std::chrono::milliseconds> close = std::chrono::milliseconds(10000);
    if (notice.seconds()) {
        // Held in range before it is multiplied: a huge time would wrap round and close at once.
        const qint64 seconds = std::clamp<qint64>(*notice.seconds(), 0, kLongestNoticeSeconds);
        close = seconds == 0 ? std::nullopt : std::optional(std::chrono::milliseconds(seconds * 1000));
    }
    _notices.offer(
        {.title = notice.title().value_or(QStringLiteral("Mensagem")), .message = notice.message(), .stay = close});
}

void LobbyState::onGettingLastCounterStrikeMatch() {
    _battleStatus = BattleStatus::validating;
    setBattleButtonText();
    _matchmakeTimer.reset();
}

void LobbyState::onActiveMatches(const Json& frame) {
    const auto matches = frame.find("matches");
    if (matches != frame.end()) {
        if (!matches->is_array())
            throw DecodeError(DecodeError::Kind::WrongType, QStringLiteral("\"matches\" is not a list"));
        _matches.assign(matches->begin(), matches->end());
        Q_EMIT matchesChanged();
    }
    setBattleButtonText();
}

void LobbyState::onScoreChanged() {
    // Nobody sees the battles under way beneath another page: they are asked for when the lobby
    // shows again.
    if (!_covered || !_covered())
        askActiveMatches();
}

void LobbyState::onMatchEnded() {
    _battleStatus = BattleStatus::none;
    _isInQueue = false;
    refresh();
    askActiveMatches();
}

void LobbyState::onMatchmakeError(const Json& frame) {
    _matchmakeTimer.reset();
    _isInQueue = false;
    _battleStatus = BattleStatus::none;
    QString description = QStringLiteral("Ocorreu algum erro. Tente voltar para a fila.");
    const auto detail = frame.find("detail");
    if (detail != frame.end() && !detail->is_null())
        description = detail->is_string() ? jsonText(*detail) : QString::fromStdString(detail->dump());
    // The label follows the state it left ("ENTRANDO" would stay otherwise).
    setBattleButtonText();
    toast(QStringLiteral("Erro ao entrar na fila"), description);
}

// --- matchmaking -----------------------------------------------------------------------------------

void LobbyState::matchmake() {
    if (_mayMatchmake && !_mayMatchmake()) {
        logLine(QStringLiteral("can't matchmake again"));
        _matchmakeTimer.reset();
        return;
    }
    if (_battleStatus == BattleStatus::connecting)
        return;
    // Held while the link is down, it goes out on reconnection only while this attempt still
    // waits for its answer: a queue entry nobody waits for would start a paid match by itself.
    const quint64 attempt = ++_matchmakeAttempt;
    _link.sendMessage(clientFrames::matchmake(_settings.currentGame),
                                    [state = QPointer<LobbyState>(this), attempt] {
                                        return state && state->_matchmakeAttempt == attempt &&
                                               state->_matchmakeTimer && state->_matchmakeTimer->isActive();
                                    });
    _matchmakeTimer = _clock.singleShot(kAcknowledgement, [this] { onMatchmakeNotCompleted(); });
    _battleStatus = BattleStatus::connecting;
    setBattleButtonText();
}

void LobbyState::onMatchmakeNotCompleted() {
    _matchmakeTimer.reset();
    _battleStatus = BattleStatus::none;
    _isInQueue = false;
    // The label follows the state it left ("ENTRANDO" would stay otherwise).
    setBattleButtonText();
    toast(QStringLiteral("Erro ao entrar na fila"),
          linkConnected() ? QStringLiteral("Não foi possível entrar na fila: o servidor não respondeu.")
                          : QStringLiteral("Não foi possível entrar na fila: sem conexão com o servidor."));
}

void LobbyState::resetQueue() {
    if (_isInQueue) {
        matchmake();
        return;
    }
    _isInQueue = false;
    _battleStatus = BattleStatus::none;
    refresh();
}

void LobbyState::exitQueue() {
    send(clientFrames::endMatch());
    send(clientFrames::exitQueue());
    _isInQueue = false;
    _battleStatus = BattleStatus::none;
    setBattleButtonText();
}

void LobbyState::confirmMatch() {
    send(clientFrames::confirmMatch(_matchId));
    _battleStatus = BattleStatus::waitingForOpponentConfirmation;
    refresh();
}

QCoro::Task<> LobbyState::onUserConnected(Json frame) {
    const Liveness alive = _life.liveness();
    logLine(QStringLiteral("onUserConnected"));
    _isInQueue = true;
    _battleStatus = BattleStatus::matchmaking;
    _matchmakeTimer.reset();
    refresh();
    const auto data = frame.find("data");
    if (data == frame.end() || data->is_null())
        co_return;
    const InBattle battle = InBattle::fromJson(*data);
    if (!battle.id())
        throw DecodeError(DecodeError::Kind::MissingKey, QStringLiteral("The match offer has no id"));
    _matchId = *battle.id();
    const std::optional<Account>& account = _account.value();
    const lobby::OfferSides sides = lobby::offerSides(battle, account ? account->id() : std::nullopt);
    _battleStatus = sides.confirmed ? BattleStatus::waitingForOpponentConfirmation
                                    : BattleStatus::waitingForYourConfirmation;
    refresh();
    if (!sides.opponent)
        co_return;
    const BattlePlayer opponentSide = *sides.opponent;
    // The offer stands without the opponent's account.
    QCoro::Task<Account> read = _accountRepository.getAccount(*opponentSide.accountId());
    QCoro::Task<std::optional<Account>> optional =
        valueOrNone(std::move(read), QStringLiteral("Opponent account not read"));
    const std::optional<Account> opponent = co_await std::move(optional);
    if (!alive)
        co_return;
    // The match may have started, or another offer come, while the account was read: an offer
    // that is over opens no dialog.
    if (!hideGUI() || _matchId != *battle.id())
        co_return;
    const Account player = _account.value().value_or(Account());
    Q_EMIT matchOffered(player, opponent ? *opponent : lobby::accountOfSide(opponentSide),
                        _battleStatus == BattleStatus::waitingForYourConfirmation);
}

void LobbyState::onMatchStarted() {
    if (_battleStatus != BattleStatus::connecting && !_isInQueue)
        return;
    _matchmakeTimer.reset();
    Q_EMIT matchStarted();
    _battleStatus = BattleStatus::none;
    _isInQueue = false;
    refresh();
}

void LobbyState::onGameStarted() {
    if (_battleStatus != BattleStatus::connecting && !_isInQueue)
        return;
    _isInQueue = false;
    Q_EMIT gameStarted();
    refresh();
}

void LobbyState::onUserDisconnected() {
    Q_EMIT opponentLeft();
    if (_isInQueue)
        matchmake();
}

// --- challenges ------------------------------------------------------------------------------------

QCoro::Task<> LobbyState::onUserInvited(Json frame) {
    const Liveness alive = _life.liveness();
    const auto data = frame.find("data");
    if (data == frame.end())
        throw DecodeError(DecodeError::Kind::MissingKey, QStringLiteral("onUserInvited has no data"));
    const InBattle battle = InBattle::fromJson(*data);
    const std::optional<Account>& account = _account.value();
    std::optional<Account> challenger;
    // The first challenger whose account can be read.
    for (const std::int64_t id : lobby::challengerIds(battle, account ? account->id() : std::nullopt)) {
        // The challenge stands without the account: the next player, else the placeholder.
        QCoro::Task<Account> read = _accountRepository.getAccount(id);
        QCoro::Task<std::optional<Account>> optional =
            valueOrNone(std::move(read), QStringLiteral("Challenger account not read"));
        challenger = co_await std::move(optional);
        if (!alive)
            co_return;
        if (challenger)
            break;
    }
    const lobby::ChallengerFace face = lobby::challengerFace(challenger);
    Q_EMIT challenged({.battleId = battle.id().value_or(QString()),
                       .gameName = lobby::gameDisplayName(battle.game()),
                       .challengerName = face.name,
                       .hero = face.hero});
}

void LobbyState::acceptChallenge(const QString& battleId) {
    send(clientFrames::confirmMatch(battleId));
}

void LobbyState::declineChallenge() {
    send(clientFrames::declineInvite());
}

}  // namespace kestrova
