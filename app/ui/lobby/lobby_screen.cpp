#include "ui/lobby/lobby_screen.h"

#include "app.h"
#include "app_router.h"
#include "app_services.h"
#include "core/api/custom_api_error.h"
#include "core/async.h"
#include "core/clock.h"
#include "core/discord.h"
#include "core/log.h"
#include "core/services/client_frames.h"
#include "models/api/banner.h"
#include "models/api/hero.h"
#include "models/api/platform_notification.h"
#include "models/battle/in_battle.h"
#include "models/decode_error.h"
#include "theme/vantor_aura_icons.h"
#include "ui/friends/friend_list_drawer.h"
#include "ui/lobby/lobby_rules.h"
#include "ui/lobby/lobby_style.h"
#include "ui/lobby/lobby_views.h"
#include "widgets/feedback/snack_bar.h"
#include "widgets/feedback/toast.h"
#include "widgets/glyph_view.h"
#include "widgets/rive/avatar_profile.h"
#include "widgets/text_label.h"
#include "widgets/vantor_aura/battle_button.h"
#include "widgets/vantor_aura/buttons/elevated_button.h"
#include "widgets/vantor_aura/buttons/main_button.h"
#include "widgets/vantor_aura/buttons/shelf_button.h"
#include "widgets/vantor_aura/buttons/squared_icon_button.h"
#include "widgets/vantor_aura/default_alert_dialog.h"
#include "widgets/vantor_aura/divider.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <limits>

namespace kestrova {

namespace style = lobby_style;

namespace {

constexpr auto kAcknowledgement = std::chrono::seconds(5);
// The back end's notices make at most one toast in this window.
constexpr auto kNoticeWindow = std::chrono::seconds(3);
// A notice's "seconds" past this is as long as a toast can count: it stays until it is closed.
constexpr qint64 kLongestNoticeSeconds = std::numeric_limits<int>::max() / 1000;
const QString kHasShownTour = QStringLiteral("hasShownTour");

QString errorText(const std::exception& error) {
    return QString::fromUtf8(error.what());
}

// A picture that calls back when pressed (the game's logo).
class PressablePicture : public QLabel {
public:
    PressablePicture(const QPixmap& picture, std::function<void()> onPress, QWidget* parent)
        : QLabel(parent), _onPress(std::move(onPress)) {
        setPixmap(picture);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && _onPress)
            guarded(QStringLiteral("game logo"), [&] { _onPress(); });
    }

private:
    std::function<void()> _onPress;
};

// A line of the platform's numbers: the live-status glyph and a text.
QWidget* numberLine(qreal glyphSize, QLabel*& label, QWidget* parent) {
    auto* line = new QWidget(parent);
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(new GlyphView(VantorAuraIcons::liveStatus, glyphSize, style::accent, line), 0, Qt::AlignVCenter);
    label = textLabel(QString(), style::plain(14), {}, line);
    row->addWidget(label, 0, Qt::AlignVCenter);
    row->addStretch();
    return line;
}

}  // namespace

LobbyScreen::LobbyScreen(AppServices& services, StackRouter& router, Options options, QWidget* parent)
    : QWidget(parent),
      _services(services),
      _router(router),
      _seams(std::move(options.seams)),
      _clock(options.clock != nullptr ? *options.clock : Clock::system()),
      _notices(
          kNoticeWindow,
          [this](const Notice& notice, int count) {
              toast(notice.title, NoticeThrottle::messageWithCount(notice.message, count), notice.stay);
          },
          &_clock),
      _accountRepository(services.api, this, true),
      _messageRepository(services.api, this, true),
      _configRepository(services.api, this),
      _bannersRepository(services.api, this, true),
      _announcementRepository(services.api, this, true),
      _openMatchmakeAtStart(options.openMatchmakeAtStart) {
    setObjectName(LobbyRoute::kName);
    buildPage();
    connect(&_services.webSocket, &WebSocketManager::changed, this, [this] {
        // After the change has run its course: the link arms its own next attempt first.
        QTimer::singleShot(0, this, [this] { driveLink(); });
        refresh();
    });
    connect(&_services.session, &SessionManagerService::sessionEnded, this, [this] { _sessionOver = true; });
    _messageSubscription = _services.webSocket.listen(this, [this](const QString& frame) { notifyUser(frame); });
    // Once the router has put the page on its stack: a step may replace it. The page waits for
    // the stored account from the start.
    _isLoadingLocalAccount = true;
    refresh();
    QTimer::singleShot(0, this, [this] { start(); });
}

LobbyScreen::~LobbyScreen() {
    QObject::disconnect(_messageSubscription);
}

bool LobbyScreen::hideGUI() const {
    return _battleStatus == BattleStatus::waitingForYourConfirmation ||
           _battleStatus == BattleStatus::waitingForOpponentConfirmation;
}

bool LobbyScreen::opensMatchmake(const RouteData& data) {
    if (const auto* args = data.argsAs<LobbyRouteArgs>())
        return args->openMatchmakeAtStart;
    return data.route.query.queryItemValue(QStringLiteral("open_matchmake"), QUrl::FullyDecoded).toLower() ==
           QLatin1String("true");
}

// --- driving the link ----------------------------------------------------------------------------

void LobbyScreen::driveLink() {
    // One run at a time; a change during a run asks for one more.
    if (_driving) {
        _driveAgain = true;
        return;
    }
    _driving = true;
    runDetached(this, connectToWebSocket(), QStringLiteral("real-time link"));
}

QCoro::Task<> LobbyScreen::connectToWebSocket() {
    const Liveness alive = _life.liveness();
    WebSocketManager& link = _services.webSocket;
    try {
        // A wait on the back-off is the link's own: asking now would only shorten it.
        if (!_sessionOver && link.status() == ConnectionStatus::disconnected && !link.isReconnectPending()) {
            const std::optional<QString> token = co_await _services.session.getToken();
            if (!alive)
                co_return;
            if (!_sessionOver && link.status() == ConnectionStatus::disconnected && !link.isReconnectPending()) {
                co_await link.connect(token.value_or(QString()));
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
        logLine(QStringLiteral("❌ WebSocket connection failed: ") + errorText(error));
    }
    if (!alive)
        co_return;
    _driving = false;
    if (std::exchange(_driveAgain, false))
        driveLink();
}

void LobbyScreen::subscribe() {
    // The listener is there from the start (a frame that comes before it would be lost, the
    // greeting's figures among them); the first connection asks for the battles under way.
    if (!_messageSubscription)
        _messageSubscription = _services.webSocket.listen(this, [this](const QString& frame) { notifyUser(frame); });
    if (!std::exchange(_everSubscribed, true))
        send(clientFrames::getActiveMatches());
}

bool LobbyScreen::linkConnected() const {
    return _services.webSocket.status() == ConnectionStatus::connected;
}

void LobbyScreen::send(const QString& frame) {
    _services.webSocket.sendMessage(frame);
}

// --- events --------------------------------------------------------------------------------------

void LobbyScreen::notifyUser(const QString& frame) {
    logFrame(QStringLiteral("notifyUser: "), frame);
    const std::optional<Json> message = parseJson(frame);
    if (!message || !message->is_object()) {
        logLine(QStringLiteral("Error parsing WebSocket data: ") +
                (message ? QStringLiteral("not a JSON object") : QStringLiteral("not JSON")));
        return;
    }
    const auto found = message->find("event");
    if (found == message->end() || !found->is_string())
        return;
    const std::string event = found->get<std::string>();
    try {
        if (event == "onUpdatePlatform")
            onUpdatePlatform(*message);
        else if (event == "onInviteUser")
            toast(QStringLiteral("Convite enviado!"), QStringLiteral("Aguarde a resposta do jogador."));
        else if (event == "onUserInvited")
            runDetached(this, onUserInvited(*message), QStringLiteral("challenge"));
        else if (event == "onUserDisconnected")
            onUserDisconnected();
        else if (event == "onInviteDeclined")
            toast(QStringLiteral("Convite recusado!"), QStringLiteral("O jogador não aceitou o convite"));
        else if (event == "onGameStarted")
            onGameStarted();
        else if (event == "onScoreChanged") {
            if (linkConnected())
                send(clientFrames::getActiveMatches());
        } else if (event == "onUserConnected")
            runDetached(this, onUserConnected(*message), QStringLiteral("match offer"));
        else if (event == "gettingLastCounterStrikeMatch")
            onGettingLastCounterStrikeMatch();
        else if (event == "onMatchStarted")
            onMatchStarted();
        else if (event == "onMatchmakeError")
            onMatchmakeError(*message);
        else if (event == "activeMatches")
            onActiveMatches(*message);
        else if (event == "onMatchEnded")
            onMatchEnded();
        else if (event == "onUserNotify")
            onUserNotify(*message);
    } catch (const std::exception& error) {
        // A frame without what its event needs changes nothing more.
        logLine(QStringLiteral("Error parsing WebSocket data: ") + errorText(error));
    }
}

void LobbyScreen::onUpdatePlatform(const Json& frame) {
    const auto online = frame.find("online_users");
    const auto queue = frame.find("queue_time");
    if (online == frame.end() || !online->is_number_integer() || queue == frame.end() || !queue->is_number_integer())
        throw DecodeError(DecodeError::Kind::WrongType, QStringLiteral("onUpdatePlatform needs two integers"));
    _services.platformNumbers = {.onlineUsers = online->get<qint64>(), .queueTime = queue->get<qint64>()};
    refresh();
}

qint64 LobbyScreen::onlineUsers() const {
    return _services.platformNumbers.onlineUsers;
}

qint64 LobbyScreen::queueTime() const {
    return _services.platformNumbers.queueTime;
}

void LobbyScreen::toast(const QString& title, const QString& description,
                        std::optional<std::chrono::milliseconds> autoClose) {
    NotificationOptions options;
    options.autoCloseDuration = autoClose;
    options.description = textLabel(description, style::plain(14), {.wordWrap = true});
    throwNotification(this, title, std::move(options));
}

void LobbyScreen::onUserNotify(const Json& frame) {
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

void LobbyScreen::onGettingLastCounterStrikeMatch() {
    _battleStatus = BattleStatus::validating;
    setBattleButtonText();
    _matchmakeTimer.reset();
}

void LobbyScreen::onActiveMatches(const Json& frame) {
    const auto matches = frame.find("matches");
    if (matches != frame.end()) {
        if (!matches->is_array())
            throw DecodeError(DecodeError::Kind::WrongType, QStringLiteral("\"matches\" is not a list"));
        _matches.assign(matches->begin(), matches->end());
        rebuildOngoing();
    }
    setBattleButtonText();
}

void LobbyScreen::onMatchEnded() {
    _battleStatus = BattleStatus::none;
    _isInQueue = false;
    refresh();
    if (linkConnected())
        send(clientFrames::getActiveMatches());
}

void LobbyScreen::onMatchmakeError(const Json& frame) {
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

// --- matchmaking ---------------------------------------------------------------------------------

void LobbyScreen::pressBattleButton() {
    const QString& game = _services.settings.currentGame;
    if (game.isEmpty()) {
        openGameTab();
        return;
    }
    if (lobby::isAccountLinked(game, _account, _steamGamerName))
        runDetached(this, openMatchmakeModal(), QStringLiteral("matchmake"));
    else
        runDetached(this, goToLinkGameAccount(), QStringLiteral("account link"));
}

QCoro::Task<> LobbyScreen::openMatchmakeModal() {
    const Liveness alive = _life.liveness();
    if (_services.settings.currentGame == lobby::kCounterStrike && _seams.takeCs2Restart && _seams.takeCs2Restart()) {
        co_await showWarning(true);
        if (!alive)
            co_return;
    }
    co_await showWarning(false);
    if (!alive)
        co_return;
    matchmake();
}

QCoro::Task<bool> LobbyScreen::showWarning(bool restart) {
    const QString& game = _services.settings.currentGame;
    auto* title = new QWidget;
    auto* titleColumn = new QVBoxLayout(title);
    titleColumn->setContentsMargins(0, 0, 0, 0);
    titleColumn->setSpacing(8);
    titleColumn->addWidget(new VantorAuraDivider(style::warningDivider()));
    const TextStyle titleStyle = style::plain(20, 600).withColor(restart ? style::restartTitle : style::text);
    QLabel* titleText = textLabel(restart ? QStringLiteral("REINICIE O SEU CS2") : QStringLiteral("ATENÇÃO!"),
                                  titleStyle, {.alignment = Qt::AlignCenter});
    // Clear of the close mark at the frame's top left.
    titleText->setContentsMargins(style::kWarningTitleInset, 0, style::kWarningTitleInset, 0);
    titleColumn->addWidget(titleText);
    titleColumn->addWidget(new VantorAuraDivider(style::warningDivider()));

    QString body;
    if (restart)
        body = QStringLiteral(
            "Para garantir a captura correta dos pontos, se o seu Counter-Strike 2 já estiver aberto, feche e abra o "
            "jogo novamente antes de confirmar a partida, ou os seus pontos não serão contabilizados!");
    else if (game == lobby::kLeagueOfLegends)
        body = QStringLiteral(
            "Você deve iniciar a batalha na Kestrova antes de iniciar a partida no League of Legends.\nCaso sua "
            "partida "
            "de League of Legends tenha iniciado antes da batalha na Kestrova, você será desclassificado.");
    else if (game == lobby::kCounterStrike)
        body = QStringLiteral(
            "Você deve iniciar a batalha na Kestrova antes de iniciar a partida no Counter Strike.\nCaso sua partida "
            "de "
            "Counter Strike tenha iniciado antes da batalha na Kestrova, você será desclassificado.");

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 8, 0, 0);
    column->setSpacing(24);
    if (!body.isEmpty())
        column->addWidget(textLabel(body, style::plain(14), {.wordWrap = true, .alignment = Qt::AlignCenter}));
    // Held apart from this wait: a second click lands while the dialog fades out, after the wait
    // (and everything on its frame) is over.
    auto dialog = std::make_shared<QPointer<DefaultAlertDialog>>();
    StackRouter& root = _router.root();
    auto close = [root = QPointer<StackRouter>(&root), dialog] {
        if (root && *dialog)
            root->popPage(*dialog);
    };
    VantorAuraElevatedButton* understood = mainButton(QStringLiteral("ENTENDI"), QSize(140, 40), close);
    understood->setObjectName(QStringLiteral("understoodButton"));
    column->addWidget(understood, 0, Qt::AlignHCenter);

    DefaultAlertDialog::Params params;
    params.size = restart ? QSizeF(340, 300) : QSizeF(300, 250);
    params.showCloseButton = true;
    // The mark does what "ENTENDI" does: either way the warning has been seen.
    params.onClose = close;
    params.title = title;
    params.content = content;
    params.padding = QMargins(24, 24, 24, 24);
    // The game warning also closes from outside; the restart warning only by its button.
    if (!restart)
        params.onOutside = close;
    auto* shownDialog = new DefaultAlertDialog(std::move(params));
    *dialog = shownDialog;
    shownDialog->setObjectName(restart ? QStringLiteral("restartWarning") : QStringLiteral("gameWarning"));
    QCoro::Task<std::optional<QVariant>> shown = root.pushDialog(shownDialog);
    co_await std::move(shown);
    co_return true;
}

void LobbyScreen::matchmake() {
    if (!_router.isPathActive(AppRouter::dashboardPath(LobbyRoute::kName))) {
        logLine(QStringLiteral("can't matchmake again"));
        _matchmakeTimer.reset();
        return;
    }
    if (_battleStatus == BattleStatus::connecting)
        return;
    // Held while the link is down, it goes out on reconnection only while this attempt still
    // waits for its answer: a queue entry nobody waits for would start a paid match by itself.
    const quint64 attempt = ++_matchmakeAttempt;
    _services.webSocket.sendMessage(clientFrames::matchmake(_services.settings.currentGame),
                                    [lobby = QPointer<LobbyScreen>(this), attempt] {
                                        return lobby && lobby->_matchmakeAttempt == attempt && lobby->_matchmakeTimer &&
                                               lobby->_matchmakeTimer->isActive();
                                    });
    _matchmakeTimer = _clock.singleShot(kAcknowledgement, [this] { onMatchmakeNotCompleted(); });
    _battleStatus = BattleStatus::connecting;
    setBattleButtonText();
}

void LobbyScreen::onMatchmakeNotCompleted() {
    _matchmakeTimer.reset();
    _battleStatus = BattleStatus::none;
    _isInQueue = false;
    // The label follows the state it left ("ENTRANDO" would stay otherwise).
    setBattleButtonText();
    toast(QStringLiteral("Erro ao entrar na fila"),
          linkConnected() ? QStringLiteral("Não foi possível entrar na fila: o servidor não respondeu.")
                          : QStringLiteral("Não foi possível entrar na fila: sem conexão com o servidor."));
}

void LobbyScreen::resetQueue() {
    if (_isInQueue) {
        matchmake();
        return;
    }
    _isInQueue = false;
    _battleStatus = BattleStatus::none;
    refresh();
}

void LobbyScreen::exitQueue() {
    send(clientFrames::endMatch());
    send(clientFrames::exitQueue());
    _isInQueue = false;
    _battleStatus = BattleStatus::none;
    setBattleButtonText();
}

QCoro::Task<> LobbyScreen::onUserConnected(Json frame) {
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
    const std::optional<std::int64_t> me = _account ? _account->id() : std::nullopt;
    const std::vector<BattlePlayer> players = battle.players().value_or(std::vector<BattlePlayer>());
    const BattlePlayer* mine = nullptr;
    const BattlePlayer* theirs = nullptr;
    for (const BattlePlayer& player : players) {
        if (mine == nullptr && me && player.accountId() == me)
            mine = &player;
        else if (theirs == nullptr && player.accountId() && player.accountId() != me)
            theirs = &player;
    }
    _battleStatus = mine != nullptr && mine->isMatchConfirmed().value_or(false)
                        ? BattleStatus::waitingForOpponentConfirmation
                        : BattleStatus::waitingForYourConfirmation;
    refresh();
    if (players.size() != 2 || theirs == nullptr)
        co_return;
    const BattlePlayer opponentSide = *theirs;
    std::optional<Account> opponent;
    try {
        opponent = co_await _accountRepository.getAccount(*opponentSide.accountId());
    } catch (const CustomApiError& error) {
        logLine(QStringLiteral("Opponent account not read: ") + errorText(error));
    } catch (const DecodeError& error) {
        logLine(QStringLiteral("Opponent account not read: ") + errorText(error));
    }
    if (!alive)
        co_return;
    // The match may have started, or another offer come, while the account was read: an offer
    // that is over opens no dialog.
    if (!hideGUI() || _matchId != *battle.id())
        co_return;
    if (!opponent) {
        // The offer stands without the opponent's account: the name the frame gives and no hero.
        AccountFields fields;
        fields.id = opponentSide.accountId();
        fields.username = opponentSide.username();
        if (!fields.username && opponentSide.user())
            fields.username = opponentSide.user()->username();
        opponent = Account(std::move(fields));
    }
    if (!_isMatchModalOpen)
        openMatchModal(_account.value_or(Account()), *opponent);
    if (_battleStatus == BattleStatus::waitingForYourConfirmation) {
        QTimer::singleShot(0, this, [this] {
            if (_seams.bringToFront)
                _seams.bringToFront(window());
        });
    }
}

void LobbyScreen::openMatchModal(const Account& player, const Account& opponent) {
    if (!_seams.matchDialog) {
        logLine(QStringLiteral("Match-found dialog not available"));
        return;
    }
    const QPointer<LobbyScreen> self(this);
    QWidget* dialog = _seams.matchDialog(
        player, opponent,
        [self] {
            if (self)
                self->confirmMatch();
        },
        [self] {
            if (self)
                self->cancelMatchmake();
        });
    if (dialog == nullptr)
        return;
    _isMatchModalOpen = true;
    _matchDialog = dialog;
    runDetached(
        this, _router.root().pushDialog(dialog),
        [this, dialog](const std::optional<QVariant>&) {
            if (_matchDialog == dialog || _matchDialog.isNull()) {
                _isMatchModalOpen = false;
                _matchDialog = nullptr;
            }
        },
        QStringLiteral("match-found dialog"));
}

bool LobbyScreen::closeMatchDialog() {
    if (_matchDialog.isNull())
        return false;
    QWidget* dialog = _matchDialog;
    _matchDialog = nullptr;
    _isMatchModalOpen = false;
    _router.root().popPage(dialog);
    return true;
}

void LobbyScreen::popAboveLobby(bool dialogClosed) {
    if (_router.stack().size() > 1) {
        _router.pop();
        return;
    }
    if (dialogClosed)
        return;
    StackRouter& root = _router.root();
    const StackRouter::Entry* top = root.top();
    if (top != nullptr && top->def->type == RouteType::Dialog && top->page)
        root.popPage(top->page);
}

void LobbyScreen::confirmMatch() {
    send(clientFrames::confirmMatch(_matchId));
    _battleStatus = BattleStatus::waitingForOpponentConfirmation;
    refresh();
}

void LobbyScreen::cancelMatchmake() {
    exitQueue();
    // The dialog's own cancel closes the dialog, wherever it stands.
    if (!closeMatchDialog())
        popAboveLobby(false);
}

void LobbyScreen::onMatchStarted() {
    if (_battleStatus != BattleStatus::connecting && !_isInQueue)
        return;
    _matchmakeTimer.reset();
    const bool closed = closeMatchDialog();
    popAboveLobby(closed);
    runDetached(
        this, _router.push(BattleRoute()), [](const std::optional<QVariant>&) {}, QStringLiteral("battle"));
    _battleStatus = BattleStatus::none;
    _isInQueue = false;
    refresh();
}

void LobbyScreen::onGameStarted() {
    if (_battleStatus != BattleStatus::connecting && !_isInQueue)
        return;
    _isInQueue = false;
    runDetached(
        this, _router.push(BattleRoute()), [](const std::optional<QVariant>&) {}, QStringLiteral("battle"));
    refresh();
}

void LobbyScreen::onUserDisconnected() {
    if (_inviteNotification && !_inviteNotification->isDismissed())
        _inviteNotification->dismiss();
    _inviteNotification = nullptr;
    const bool closed = closeMatchDialog();
    popAboveLobby(closed);
    if (_isInQueue)
        matchmake();
}

QCoro::Task<> LobbyScreen::onUserInvited(Json frame) {
    const Liveness alive = _life.liveness();
    const auto data = frame.find("data");
    if (data == frame.end())
        throw DecodeError(DecodeError::Kind::MissingKey, QStringLiteral("onUserInvited has no data"));
    const InBattle battle = InBattle::fromJson(*data);
    const QString gameName = lobby::gameDisplayName(battle.game());
    const QString battleId = battle.id().value_or(QString());
    const std::optional<std::int64_t> me = _account ? _account->id() : std::nullopt;

    QString name = QStringLiteral("Oponente");
    HeroFields placeholderHero;
    placeholderHero.artboardName = QStringLiteral("Placeholder");
    AccountHeroFields placeholder;
    placeholder.hero = Hero(placeholderHero);
    std::optional<AccountHero> hero = AccountHero(placeholder);
    for (const BattlePlayer& player : battle.players().value_or(std::vector<BattlePlayer>())) {
        if (!player.accountId() || player.accountId() == me)
            continue;
        try {
            const Account inviter = co_await _accountRepository.getAccount(*player.accountId());
            if (!alive)
                co_return;
            name = inviter.username().value_or(QStringLiteral("Oponente"));
            hero = inviter.equippedHero() ? inviter.equippedHero() : std::optional(AccountHero(placeholder));
            break;
        } catch (const CustomApiError& error) {
            logLine(QStringLiteral("Challenger account not read: ") + errorText(error));
        }
        if (!alive)
            co_return;
    }
    if (!alive)
        co_return;

    auto* description = new QWidget;
    auto* column = new QVBoxLayout(description);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(
        textLabel(QStringLiteral("Um jogador quer batalhar em ") + gameName, style::plain(14), {.wordWrap = true}));
    auto* who = new QWidget(description);
    auto* whoRow = new QHBoxLayout(who);
    whoRow->setContentsMargins(0, 0, 0, 0);
    whoRow->setSpacing(8);
    whoRow->addStretch();
    whoRow->addWidget(textLabel(name, style::plain(20).withColor(style::opponentName), {.alignment = Qt::AlignRight}),
                      0, Qt::AlignVCenter);
    whoRow->addWidget(new AvatarProfile(
        _services.heroes, {.equippedHero = hero, .frameSize = QSizeF(58, 44), .heroSize = 82, .flip = true}, who));
    column->addWidget(who);

    auto* buttons = new QWidget(description);
    auto* buttonRow = new QHBoxLayout(buttons);
    buttonRow->setContentsMargins(0, 0, 0, 0);
    buttonRow->setSpacing(12);
    auto handled = std::make_shared<bool>(false);
    auto item = std::make_shared<QPointer<ToastItem>>();
    const QPointer<LobbyScreen> self(this);
    VantorAuraElevatedButton::Params decline;
    decline.color = style::declineColor;
    decline.contrastColor = style::declineContrast;
    decline.child = QStringLiteral("Recusar");
    decline.onPressed = [self, handled, item] {
        if (std::exchange(*handled, true))
            return;
        if (self)
            self->send(clientFrames::declineInvite());
        if (*item)
            (*item)->dismiss();
    };
    VantorAuraElevatedButton::Params accept;
    accept.color = style::acceptColor;
    accept.contrastColor = style::acceptContrast;
    accept.child = QStringLiteral("Aceitar");
    accept.icon = ButtonIcon::of(VantorAuraIcons::confirm, 20);
    accept.onPressed = [self, handled, item, battleId] {
        if (std::exchange(*handled, true))
            return;
        if (self) {
            self->send(clientFrames::confirmMatch(battleId));
            runDetached(
                self, self->_router.push(BattleRoute(true)), [](const std::optional<QVariant>&) {},
                QStringLiteral("battle"));
        }
        if (*item)
            (*item)->dismiss();
    };
    auto* declineButton = new VantorAuraElevatedButton(std::move(decline), buttons);
    declineButton->setObjectName(QStringLiteral("declineInvite"));
    auto* acceptButton = new VantorAuraElevatedButton(std::move(accept), buttons);
    acceptButton->setObjectName(QStringLiteral("acceptInvite"));
    buttonRow->addWidget(declineButton, 1);
    buttonRow->addWidget(acceptButton, 1);
    column->addWidget(buttons);

    NotificationOptions options;
    options.description = description;
    options.onDismiss = [self, handled](ToastItem* toast) {
        // The close control, the automatic close and a swipe all refuse the challenge, once.
        if (!std::exchange(*handled, true) && self)
            self->send(clientFrames::declineInvite());
        if (toast != nullptr)
            toast->dismiss();
    };
    ToastItem* shown = throwNotification(this, QStringLiteral("VOCÊ FOI DESAFIADO!"), std::move(options));
    *item = shown;
    _inviteNotification = shown;
}

QCoro::Task<> LobbyScreen::goToLinkGameAccount() {
    const QString path = _services.settings.currentGame == lobby::kCounterStrike
                             ? QStringLiteral("profile?redirectTo=steam-account")
                             : QStringLiteral("link-account");
    // The account is read again once the player is back from linking it (didPopNext).
    _awaitsLink = true;
    co_await _router.navigate(path);
}

QCoro::Task<> LobbyScreen::readLinkedAccount() {
    const Liveness alive = _life.liveness();
    co_await fetchAccount();
    if (!alive || !_account || !_account->id())
        co_return;
    co_await fetchSteamGamerName();
    if (!alive)
        co_return;
    setBattleButtonText();
    co_await fetchLastMessageDateTime();
}

QCoro::Task<> LobbyScreen::fetchSteamGamerName() {
    if (!_account || !_account->id())
        co_return;
    const Liveness alive = _life.liveness();
    try {
        const SteamGamerName steam = co_await _accountRepository.getSteamGamerName(*_account->id());
        if (alive)
            _steamGamerName = steam;
    } catch (const std::exception& error) {
        logLine(QStringLiteral("Steam record not read: ") + errorText(error));
    }
}

void LobbyScreen::setBattleButtonText() {
    const QString& game = _services.settings.currentGame;
    _battleButtonText = lobby::battleButtonLabel(_matches, _battleStatus, game,
                                                 lobby::isAccountLinked(game, _account, _steamGamerName));
    refresh();
}

void LobbyScreen::didPopNext() {
    if (std::exchange(_awaitsProfile, false))
        runDetached(this, fetchLocalAccount(), QStringLiteral("local account"));
    if (std::exchange(_awaitsLink, false))
        runDetached(this, readLinkedAccount(), QStringLiteral("account link"));
    logLine(QStringLiteral("antesdif"));
    if (linkConnected()) {
        logLine(QStringLiteral("voltou ao lobby, buscando partidas em andamento"));
        send(clientFrames::getActiveMatches());
    }
}

void LobbyScreen::didChangeArguments(const RouteData& data) {
    const bool open = opensMatchmake(data);
    const bool was = std::exchange(_openMatchmakeAtStart, open);
    if (open && !was)
        QTimer::singleShot(0, this, [this] { runDetached(this, openMatchmakeModal(), QStringLiteral("matchmake")); });
}

// --- entry -----------------------------------------------------------------------------------------

void LobbyScreen::start() {
    _packageInfo = PackageInfo::current();
    runDetached(this, checkAppVersion(), QStringLiteral("version check"));
    runDetached(this, fetchLocalAccount(), QStringLiteral("local account"));
    if (_seams.ensureCs2Setup)
        guarded(QStringLiteral("Counter-Strike 2 set-up"), [&] { _seams.ensureCs2Setup(); });
    runDetached(this, fetchLastMessageDateTime(), QStringLiteral("last message"));
    runDetached(this, fetchBanners(), QStringLiteral("banners"));
    driveLink();
}

void LobbyScreen::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    relayout(false);
    if (std::exchange(_shown, true))
        return;
    // After the first frame.
    QTimer::singleShot(0, this, [this] { afterFirstFrame(); });
}

void LobbyScreen::afterFirstFrame() {
    if (_openMatchmakeAtStart)
        runDetached(this, openMatchmakeModal(), QStringLiteral("matchmake"));
    runDetached(this, showTourAndAnnouncements(), QStringLiteral("tour and announcements"));
}

QCoro::Task<> LobbyScreen::checkAppVersion() {
    const Liveness alive = _life.liveness();
    try {
        const HttpResponse reply = co_await _configRepository.getAppVersion();
        if (!alive)
            co_return;
        int server = 0;
        if (reply.isJson && reply.data.is_object() && reply.data.contains("build_number")) {
            const Json& value = reply.data["build_number"];
            const QString text = value.is_string() ? jsonText(value) : QString::fromStdString(value.dump());
            server = text.toInt();
        }
        const int app = _packageInfo.buildNumber.toInt();
        if (app < server)
            runDetached(
                this, _router.root().push(UpdateRequiredRoute()), [](const std::optional<QVariant>&) {},
                QStringLiteral("forced update"));
    } catch (const CustomApiError& error) {
        // A refused session is told once, by the shell, as it ends.
        if (alive && error.status != 401)
            throwSnackBar(this, QStringLiteral("Não foi possível obter a última versão válida."),
                          feedback_colors::error);
    }
}

namespace {
// The version report outlives the lobby when the lobby gives way to the hero choice.
QCoro::Task<> reportAppVersion(AppServices& services, QString version) {
    AccountRepository repository(services.api, nullptr, true);
    try {
        co_await repository.updateLastAppVersion(version);
    } catch (const std::exception& error) {
        logLine(QStringLiteral("App version not reported: ") + QString::fromUtf8(error.what()));
    }
}
}  // namespace

QCoro::Task<> LobbyScreen::fetchLocalAccount() {
    const Liveness alive = _life.liveness();
    _isLoadingLocalAccount = true;
    refresh();
    std::optional<Account> stored;
    try {
        stored = co_await _services.session.getCurrentUser();
    } catch (const std::exception& error) {
        logLine(QStringLiteral("Stored account unreadable: ") + errorText(error));
    }
    if (!alive)
        co_return;
    _account = stored;
    const QString version = _packageInfo.version + QLatin1Char('+') + _packageInfo.buildNumber;
    if (stored && stored->avatarId() && stored->username()) {
        co_await fetchAccount();
        if (!alive)
            co_return;
        co_await fetchSteamGamerName();
        if (!alive)
            co_return;
        // The session may have ended while the account was on its way: nothing of it is handed on.
        if (_sessionOver)
            co_return;
        _services.header.setAccount(_account);
        if (_account && _account->id()) {
            const QString topic = QStringLiteral("kestrova_u_") + QString::number(*_account->id());
            logLine(QStringLiteral("Iniciando escuta Ntfy no tópico: ") + topic);
            _services.ntfy.startListening(topic);
        }
    } else if (!stored) {
        // Only the guard's page gets here without a stored account; there is nobody to send to the
        // hero choice.
        logLine(QStringLiteral("Lobby without a stored account"));
    } else if (_router.top() != nullptr && _router.top()->page != this) {
        // The hero choice put the profile above: the username is set there, and the lobby looks
        // again once it is popped, instead of replacing the page above it.
        _awaitsProfile = true;
        co_return;
    } else {
        AppServices& services = _services;
        runDetached(&services.router, reportAppVersion(services, version), QStringLiteral("app version"));
        runDetached(this, _router.replace(SelectAvatarAndUsernameRoute()), QStringLiteral("hero choice"));
        co_return;
    }
    co_await reportAppVersion(_services, version);
    if (!alive)
        co_return;
    _isLoadingLocalAccount = false;
    setBattleButtonText();
}

QCoro::Task<> LobbyScreen::fetchAccount() {
    const Liveness alive = _life.liveness();
    if (!_account || !_account->id())
        co_return;
    _isLoading = true;
    refresh();
    try {
        const Account fresh = co_await _accountRepository.getAccount(*_account->id());
        if (!alive)
            co_return;
        _account = fresh;
        // An ended session's account is not stored again.
        if (!_sessionOver)
            runDetached(&_services.router, _services.session.setUser(fresh), QStringLiteral("stored account"));
    } catch (const CustomApiError&) {
        if (alive)
            throwSnackBar(this, QStringLiteral("Erro ao atualizar os dados da conta"), feedback_colors::error);
    } catch (const DecodeError& error) {
        logLine(QStringLiteral("Account not read: ") + errorText(error));
        if (alive)
            throwSnackBar(this, QStringLiteral("Erro ao atualizar os dados da conta"), feedback_colors::error);
    }
    if (!alive)
        co_return;
    _isLoading = false;
    refresh();
}

QCoro::Task<> LobbyScreen::fetchLastMessageDateTime() {
    const Liveness alive = _life.liveness();
    try {
        co_await _messageRepository.getLastMessageDateTime();
    } catch (const CustomApiError&) {
        if (alive)
            throwSnackBar(this, QStringLiteral("Erro ao obter dados de mensagens"), feedback_colors::error);
    }
}

QCoro::Task<> LobbyScreen::fetchBanners() {
    const Liveness alive = _life.liveness();
    try {
        std::vector<Banner> banners = co_await _bannersRepository.getAllBanners();
        if (!alive)
            co_return;
        _banners->setBanners(std::move(banners));
        refresh();
    } catch (const CustomApiError&) {
        if (alive)
            throwSnackBar(this, QStringLiteral("Erro ao obter banners"), feedback_colors::softError);
    } catch (const DecodeError& error) {
        logLine(QStringLiteral("Banners not read: ") + errorText(error));
        if (alive)
            throwSnackBar(this, QStringLiteral("Erro ao obter banners"), feedback_colors::softError);
    }
}

QCoro::Task<> LobbyScreen::showTourAndAnnouncements() {
    const Liveness alive = _life.liveness();
    const std::optional<Json> shown = _services.preferences.value(kHasShownTour);
    const bool tourShown = shown && shown->is_boolean() && shown->get<bool>();
    if (!tourShown && _seams.guidedTour) {
        QCoro::Task<> tour = _seams.guidedTour(window());
        co_await std::move(tour);
        if (!alive)
            co_return;
        _services.preferences.setValue(kHasShownTour, true);
    }
    std::vector<Announcement> announcements;
    try {
        announcements = co_await _announcementRepository.getActiveAnnouncements();
    } catch (const CustomApiError&) {
        co_return;
    } catch (const DecodeError& error) {
        logLine(QStringLiteral("Announcements not read: ") + errorText(error));
        co_return;
    }
    if (!alive || announcements.empty() || !_seams.announcements || !isVisible())
        co_return;
    QCoro::Task<> popup = _seams.announcements(window(), std::move(announcements));
    co_await std::move(popup);
}

// --- the page --------------------------------------------------------------------------------------

void LobbyScreen::buildPage() {
    _loading = textLabel(QStringLiteral("Carregando"), style::plain(16), {.alignment = Qt::AlignCenter}, this);
    _loading->setObjectName(QStringLiteral("loading"));

    // The game, its logo or the chooser's button, and the platform's numbers.
    _gameBlock = new QWidget(this);
    _gameBlock->setObjectName(QStringLiteral("gameBlock"));
    auto* gameColumn = new QVBoxLayout(_gameBlock);
    gameColumn->setContentsMargins(32, 0, 0, 0);
    gameColumn->setSpacing(0);
    VantorAuraElevatedButton::Params select;
    select.color = style::accent;
    select.contrastColor = style::onAccent;
    select.child = QStringLiteral("Selecionar jogo");
    select.onPressed = [this] {
        _isGameListOpen = true;
        refresh();
    };
    _selectGame = new VantorAuraElevatedButton(std::move(select), _gameBlock);
    _selectGame->setObjectName(QStringLiteral("selectGame"));
    gameColumn->addWidget(_selectGame, 0, Qt::AlignLeft);
    gameColumn->addSpacing(40);
    gameColumn->addWidget(numberLine(12, _online, _gameBlock));
    gameColumn->addSpacing(12);
    gameColumn->addWidget(numberLine(16, _queue, _gameBlock));

    // The player's battles still under way.
    _ongoing = new QScrollArea(this);
    _ongoing->setObjectName(QStringLiteral("ongoingBattles"));
    _ongoing->setFrameShape(QFrame::NoFrame);
    _ongoing->setWidgetResizable(true);
    _ongoing->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _ongoing->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _ongoing->setStyleSheet(QStringLiteral("background: transparent;"));

    // The banners, with the empty area under them.
    _bannerBlock = new QWidget(this);
    _banners = new BannerCarousel(
        _clock, [this](const QString& path) { openOutsidePath(_services.router, this, path); }, _bannerBlock);

    // The entry fee.
    _entryFee = new QWidget(this);
    _entryFee->setObjectName(QStringLiteral("entryFee"));
    auto* feeRow = new QHBoxLayout(_entryFee);
    feeRow->setContentsMargins(12, 4, 12, 4);
    feeRow->setSpacing(8);
    feeRow->addWidget(textLabel(QStringLiteral("Ingresso"), style::plain(14)));
    auto* coin = new QLabel(_entryFee);
    coin->setPixmap(QPixmap(QStringLiteral(":/assets/images/coin.png"))
                        .scaled(20, 20, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    feeRow->addWidget(coin);
    feeRow->addWidget(textLabel(QStringLiteral("100"), style::plain(16)));
    _entryFee->setFixedSize(_entryFee->sizeHint());

    _battleButton = new VantorAuraBattleButton({.onPressed = [this] { pressBattleButton(); },
                                                .onCancel = [this] { exitQueue(); },
                                                .status = _battleStatus,
                                                .label = _battleButtonText,
                                                .labelStyle = style::battleLabel()},
                                               _clock, this);

    _status = textLabel(QString(), style::plain(12), {.alignment = Qt::AlignCenter}, this);
    _status->setObjectName(QStringLiteral("connectionStatus"));

    _support = new VantorAuraSquaredIconButton({.icon = ButtonIcon::of(VantorAuraIcons::supportServer),
                                                .hoverColor = std::nullopt,
                                                .color = std::nullopt,
                                                .onPressed = [] { openDiscord(); }},
                                               this);
    _support->setObjectName(QStringLiteral("supportButton"));

    // The game chooser and the friends panel fold out from the bottom edge.
    _chooser = new QWidget(this);
    _chooser->setObjectName(QStringLiteral("gameChooser"));
    _chooser->setAutoFillBackground(true);
    QPalette chooserPalette = _chooser->palette();
    chooserPalette.setColor(QPalette::Window, style::panel);
    _chooser->setPalette(chooserPalette);
    auto* chooserLayout = new QVBoxLayout(_chooser);
    chooserLayout->setContentsMargins(0, 0, 0, 0);

    _gamesShelf = new VantorAuraShelfButton({.onPressed = [this] { openGameTab(); },
                                             .icon = ButtonIcon::of(VantorAuraIcons::games),
                                             .label = QStringLiteral("Jogos"),
                                             .open = false},
                                            this);
    _gamesShelf->setObjectName(QStringLiteral("gamesShelf"));
    _socialShelf = new VantorAuraShelfButton({.onPressed = [this] { openFriendsMenu(); },
                                              .icon = ButtonIcon::of(VantorAuraIcons::social),
                                              .label = QStringLiteral("Social"),
                                              .open = false},
                                             this);
    _socialShelf->setObjectName(QStringLiteral("socialShelf"));

    for (QWidget* hiding : {static_cast<QWidget*>(_gameBlock), static_cast<QWidget*>(_ongoing), _bannerBlock, _entryFee,
                            static_cast<QWidget*>(_battleButton), static_cast<QWidget*>(_support)}) {
        auto* effect = new QGraphicsOpacityEffect(hiding);
        effect->setOpacity(1);
        hiding->setGraphicsEffect(effect);
    }
    rebuildGameBlock();
    refresh();
}

void LobbyScreen::rebuildGameBlock() {
    auto* column = static_cast<QVBoxLayout*>(_gameBlock->layout());
    delete _gameLogo;
    _gameLogo = nullptr;
    const QString& game = _services.settings.currentGame;
    _selectGame->setVisible(game.isEmpty());
    if (game.isEmpty())
        return;
    QPixmap logo;
    try {
        logo = QPixmap(lobby::gameImage(game));
    } catch (const std::exception& error) {
        logLine(errorText(error));
    }
    if (!logo.isNull())
        logo = logo.scaledToWidth(style::kGameLogoWidth, Qt::SmoothTransformation);
    _gameLogo = new PressablePicture(
        logo,
        [this] {
            _isGameListOpen = true;
            refresh();
        },
        _gameBlock);
    _gameLogo->setObjectName(QStringLiteral("gameLogo"));
    column->insertWidget(0, _gameLogo, 0, Qt::AlignLeft);
    // Shown now rather than on the layout's next turn, so the block's size counts the logo when
    // it is placed right after.
    _gameLogo->show();
}

void LobbyScreen::rebuildOngoing() {
    auto* list = new QWidget;
    list->setStyleSheet(QStringLiteral("background: transparent;"));
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(style::kOngoingGap);
    for (const Json& match : _matches) {
        const lobby::OngoingBattle battle = lobby::ongoingBattleOf(match);
        column->addWidget(new OngoingBattleBox(battle.opponentName, battle.opponentScore, battle.playerScore, list), 0,
                          Qt::AlignLeft);
    }
    column->addStretch();
    _ongoing->setWidget(list);
    // It scrolls only from three entries on.
    _ongoing->setVerticalScrollBarPolicy(_matches.size() >= 3 ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

void LobbyScreen::openGameTab() {
    _isGameListOpen = !_isGameListOpen;
    refresh();
}

void LobbyScreen::openFriendsMenu() {
    if (_isFriendsMenuOpen) {
        if (_friendsLayer)
            _friendsLayer->close();
        return;
    }
    // The friends panel is a layer over the page, so that it stands over the other panels and a
    // challenge from it can close it before the battle page opens.
    auto* layer = new FriendListLayer(_services, _router);
    layer->setObjectName(QStringLiteral("friendsLayer"));
    _friendsLayer = layer;
    _isFriendsMenuOpen = true;
    refresh();
    runDetached(
        this, _router.root().pushDialog(layer),
        [this](const std::optional<QVariant>&) {
            _isFriendsMenuOpen = false;
            refresh();
        },
        QStringLiteral("friends panel"));
}

void LobbyScreen::onSelectGame() {
    exitQueue();
    _isGameListOpen = false;
    rebuildGameBlock();
    refresh();
}

void LobbyScreen::refresh() {
    const bool loading = isLoading();
    _loading->setVisible(loading);
    for (QWidget* part :
         {_gameBlock, static_cast<QWidget*>(_ongoing), _bannerBlock, _entryFee, static_cast<QWidget*>(_battleButton),
          static_cast<QWidget*>(_status), static_cast<QWidget*>(_support), static_cast<QWidget*>(_gamesShelf),
          static_cast<QWidget*>(_socialShelf), _chooser})
        part->setVisible(!loading);
    _online->setText(lobby::onlineUsersText(onlineUsers()));
    _queue->setText(QStringLiteral("Fila média ") + lobby::queueTimeText(queueTime()));
    _status->setText(QStringLiteral("Status: ") + labelOf(_services.webSocket.status()));
    if (loading)
        return;
    _ongoing->setVisible(!_matches.empty());
    auto params = _battleButton->params();
    params.status = _battleStatus;
    params.label = _battleButtonText;
    _battleButton->setParams(std::move(params));
    _gamesShelf->setParams({.onPressed = [this] { openGameTab(); },
                            .icon = ButtonIcon::of(VantorAuraIcons::games),
                            .label = QStringLiteral("Jogos"),
                            .open = _isGameListOpen});
    _socialShelf->setParams({.onPressed = [this] { openFriendsMenu(); },
                             .icon = ButtonIcon::of(VantorAuraIcons::social),
                             .label = QStringLiteral("Social"),
                             .open = _isFriendsMenuOpen});
    // The chooser holds its drawer only while it is open.
    if (_isGameListOpen && _gameList == nullptr) {
        GlobalSettings& settings = _services.settings;
        _gameList = new GameListDrawer(
            settings.currentGame, [&settings] { settings.saveSettings(); }, [this] { onSelectGame(); }, _chooser);
        _chooser->layout()->addWidget(_gameList);
    } else if (!_isGameListOpen && _gameList != nullptr) {
        _gameList->deleteLater();
        _gameList = nullptr;
    }
    relayout(isVisible());
}

void LobbyScreen::place(QWidget* widget, QRect target, bool animate) {
    QPropertyAnimation*& move = _moves[widget];
    if (move == nullptr) {
        move = new QPropertyAnimation(widget, "geometry", this);
        move->setDuration(style::kSlideMs);
        move->setEasingCurve(QEasingCurve::InOutCubic);
    }
    const QRect heading = move->state() == QAbstractAnimation::Running ? move->endValue().toRect() : widget->geometry();
    if (heading == target && (move->state() == QAbstractAnimation::Running || widget->geometry() == target))
        return;
    move->stop();
    if (!animate) {
        widget->setGeometry(target);
        return;
    }
    move->setStartValue(widget->geometry());
    move->setEndValue(target);
    move->start();
}

void LobbyScreen::fade(QWidget* widget, bool hidden, bool animate) {
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(widget->graphicsEffect());
    if (effect == nullptr)
        return;
    QPropertyAnimation*& animation = _fades[widget];
    if (animation == nullptr) {
        animation = new QPropertyAnimation(effect, "opacity", this);
        animation->setDuration(style::kSlideMs);
    }
    const qreal target = hidden ? 0 : 1;
    const qreal heading =
        animation->state() == QAbstractAnimation::Running ? animation->endValue().toReal() : effect->opacity();
    if (qFuzzyCompare(heading + 1, target + 1))
        return;
    animation->stop();
    widget->setAttribute(Qt::WA_TransparentForMouseEvents, hidden);
    if (!animate) {
        effect->setOpacity(target);
        return;
    }
    animation->setStartValue(effect->opacity());
    animation->setEndValue(target);
    animation->start();
}

void LobbyScreen::relayout(bool animate) {
    const int w = width();
    const int h = height();
    _loading->setGeometry(rect());
    const bool hidden = hideGUI();
    const bool queued = _isInQueue;

    const QSize game = _gameBlock->sizeHint().expandedTo(QSize(style::kGameBlockWidth, 0));
    place(_gameBlock,
          QRect(hidden ? style::kGameBlockHiddenLeft : 0, h - style::kGameBlockBottom - game.height(), game.width(),
                game.height()),
          animate);
    // The list stands above the game block (its logo may be taller than the design's room) and
    // below the header; it scrolls within what is left.
    const int listBottom =
        std::min(h - style::kOngoingBottom, h - style::kGameBlockBottom - game.height() - style::kOngoingAboveGame);
    int listHeight = 0;
    if (_ongoing->widget() != nullptr)
        listHeight = std::clamp(_ongoing->widget()->sizeHint().height(), 0,
                                std::min(style::kOngoingMaxHeight, std::max(0, listBottom - style::kOngoingTop)));
    place(_ongoing,
          QRect(hidden ? style::kOngoingHiddenLeft : 0, listBottom - listHeight, style::kOngoingWidth, listHeight),
          animate);
    const QSize banners = _banners->sizeHint();
    _bannerBlock->setFixedSize(banners);
    place(_bannerBlock,
          QRect(w - (hidden ? style::kBannersHiddenRight : style::kBannersRight) - banners.width(),
                h - style::kBannersBottom - banners.height(), banners.width(), banners.height()),
          animate);
    const QSize fee = _entryFee->size();
    const int feeBottom = hidden ? 0 : queued ? style::kEntryFeeQueuedBottom : style::kEntryFeeBottom;
    place(_entryFee, QRect((w - fee.width()) / 2, h - feeBottom - fee.height(), fee.width(), fee.height()), animate);

    // The button's column (its face and, while queued, "CANCELAR") stands on its bottom distance.
    const QSize button = _battleButton->size();
    const int column = VantorAuraBattleButton::kFaceSize.height() +
                       (queued ? VantorAuraBattleButton::kCancelGap + VantorAuraBattleButton::kCancelSize.height() : 0);
    const int buttonBottom = hidden ? 0 : queued ? style::kBattleButtonQueuedBottom : style::kBattleButtonBottom;
    place(_battleButton,
          QRect((w - button.width()) / 2, h - buttonBottom - column - VantorAuraBattleButton::kTopRoom, button.width(),
                button.height()),
          animate);
    _status->setGeometry(0, h - 18, w, 18);
    const QSize support = _support->sizeHint();
    const int supportInset = hidden ? 0 : style::kSupportBottom;
    place(_support,
          QRect(w - (hidden ? 0 : style::kSupportRight) - support.width(), h - supportInset - support.height(),
                support.width(), support.height()),
          animate);

    const int chooser = _isGameListOpen ? style::kChooserHeight : 0;
    place(_chooser, QRect(0, h - chooser, w, chooser), animate);
    const QSize social = _socialShelf->sizeHint();
    // Beside "Social" rather than under it: at their own left edges the two would overlap.
    const QSize games = _gamesShelf->sizeHint();
    place(_gamesShelf,
          QRect(style::kSocialShelfLeft + social.width() + style::kShelfGap, h - chooser - games.height(),
                games.width(), games.height()),
          animate);
    place(_socialShelf, QRect(style::kSocialShelfLeft, h - social.height(), social.width(), social.height()), animate);

    for (QWidget* hiding : {_gameBlock, static_cast<QWidget*>(_ongoing), _bannerBlock, _entryFee,
                            static_cast<QWidget*>(_battleButton), static_cast<QWidget*>(_support)})
        fade(hiding, hidden, animate);
    _chooser->raise();
    _gamesShelf->raise();
    _socialShelf->raise();
    _status->raise();
}

void LobbyScreen::finishAnimations() {
    for (QPropertyAnimation* animation : _moves)
        if (animation->state() == QAbstractAnimation::Running)
            animation->setCurrentTime(animation->duration());
    for (QPropertyAnimation* animation : _fades)
        if (animation->state() == QAbstractAnimation::Running)
            animation->setCurrentTime(animation->duration());
    _battleButton->finishAnimations();
}

void LobbyScreen::resizeEvent(QResizeEvent*) {
    relayout(false);
}

}  // namespace kestrova
