#include "ui/lobby/lobby_screen.h"

#include "app.h"
#include "app_router.h"
#include "app_services.h"
#include "core/async.h"
#include "core/clock.h"
#include "core/discord.h"
#include "core/error_sink.h"
#include "core/log.h"
#include "theme/vantor_aura_icons.h"
#include "ui/friends/friend_list_drawer.h"
#include "ui/lobby/challenge_toast.h"
#include "ui/lobby/game_warning_dialog.h"
#include "ui/lobby/lobby_parts.h"
#include "ui/lobby/lobby_rules.h"
#include "ui/lobby/lobby_style.h"
#include "ui/lobby/lobby_views.h"
#include "widgets/fade_effect.h"
#include "widgets/feedback/failure_notice.h"
#include "widgets/feedback/toast.h"
#include "widgets/link_notice.h"
#include "widgets/text_label.h"
#include "widgets/vantor_aura/battle_button.h"
#include "widgets/vantor_aura/buttons/shelf_button.h"
#include "widgets/vantor_aura/buttons/squared_icon_button.h"
#include "widgets/vantor_aura/default_alert_dialog.h"

#include <QLabel>
#include <QLayout>
#include <QScrollArea>
#include <QTimer>

namespace kestrova {

namespace {

const QString kHasShownTour = QStringLiteral("hasShownTour");

}  // namespace

LobbyScreen::LobbyScreen(AppServices& services, StackRouter& router, Options options, QWidget* parent)
    : QWidget(parent),
      _services(services),
      _router(router),
      _seams(std::move(options.seams)),
      _clock(options.clock != nullptr ? *options.clock : Clock::system()),
      _state(new LobbyState(services.api, services.session, services.webSocket, services.settings,
                            services.platformNumbers, _clock, this)),
      _openMatchmakeAtStart(options.openMatchmakeAtStart) {
    setObjectName(LobbyRoute::kName);
    _motion = new PartMotion(lobby_style::kSlideMs, this);
    _state->setMayMatchmake([this] { return _router.isPathActive(AppRouter::dashboardPath(LobbyRoute::kName)); });
    buildPage();
    connectState();
    // Once the router has put the page on its stack: a step may replace it. The page waits for
    // the stored account from the start.
    _state->setLoadingStoredAccount(true);
    QTimer::singleShot(0, this, [this] { start(); });
}

LobbyScreen::~LobbyScreen() {
    // Before the widgets it tells about.
    delete _state;
}

bool LobbyScreen::opensMatchmake(const RouteData& data) {
    if (const auto* args = data.argsAs<LobbyRouteArgs>())
        return args->openMatchmakeAtStart;
    return data.route.query.queryItemValue(QStringLiteral("open_matchmake"), QUrl::FullyDecoded).toLower() ==
           QLatin1String("true");
}

// --- what the state tells --------------------------------------------------------------------------

void LobbyScreen::connectState() {
    // Beneath another page the lobby is hidden; a window hidden as a whole leaves it in place.
    _state->setCovered([this] { return _shown && !isVisibleTo(window()); });
    // Beneath a battle page the lobby hears of every score of every battle, which nobody sees
    // there: it catches up when it shows again.
    connect(_state, &LobbyState::changed, this, [this] {
        _refreshWhenShown = _shown && !isVisible();
        if (!_refreshWhenShown)
            refresh();
    });
    connect(_state, &LobbyState::matchesChanged, this, [this] {
        _ongoingStale = _shown && !isVisible();
        if (!_ongoingStale)
            lobby_parts::fillOngoing(_ongoing, _state->matches());
    });
    connect(_state, &LobbyState::bannersChanged, this,
            [this] { _banners->setBanners(_state->banners().value().value_or(std::vector<Banner>())); });
    connect(_state, &LobbyState::told, this,
            [this](const QString& title, const QString& description,
                   std::optional<std::chrono::milliseconds> autoClose) {
                lobby_parts::toast(this, title, description, autoClose);
            });
    connect(_state, &LobbyState::readFailed, this, [this](LobbyState::Read read, const Failure& failure) {
        lobby_parts::tellReadFailure(this, read, failure);
    });
    connect(_state, &LobbyState::updateRequired, this, [this] {
        runDetached(
            this, _router.root().push(UpdateRequiredRoute()), [](const std::optional<QVariant>&) {},
            QStringLiteral("forced update"));
    });
    connect(_state, &LobbyState::matchOffered, this, &LobbyScreen::onMatchOffered);
    connect(_state, &LobbyState::matchStarted, this, &LobbyScreen::onMatchStarted);
    connect(_state, &LobbyState::gameStarted, this, [this] { pushBattle(false); });
    connect(_state, &LobbyState::opponentLeft, this, &LobbyScreen::onOpponentLeft);
    connect(_state, &LobbyState::challenged, this, &LobbyScreen::showChallenge);
}

void LobbyScreen::showChallenge(const Challenge& challenge) {
    const QPointer<LobbyScreen> self(this);
    const QString battleId = challenge.battleId;
    _inviteNotification = showChallengeToast(
        this, _services.heroes, challenge,
        [self, battleId] {
            if (!self)
                return;
            self->_state->acceptChallenge(battleId);
            self->pushBattle(true);
        },
        [self] {
            if (self)
                self->_state->declineChallenge();
        });
}

void LobbyScreen::pushBattle(bool privateBattle) {
    runDetached(
        this, _router.push(BattleRoute(privateBattle)), [](const std::optional<QVariant>&) {},
        QStringLiteral("battle"));
}

// --- matchmaking -----------------------------------------------------------------------------------

void LobbyScreen::pressBattleButton() {
    if (_services.settings.currentGame.isEmpty()) {
        openGameTab();
        return;
    }
    if (_state->isGameLinked())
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
    _state->matchmake();
}

QCoro::Task<> LobbyScreen::showWarning(bool restart) {
    // Held apart from this wait: a second click lands while the dialog fades out, after the wait
    // (and everything on its frame) is over.
    auto dialog = std::make_shared<QPointer<DefaultAlertDialog>>();
    StackRouter& root = _router.root();
    auto close = [root = QPointer<StackRouter>(&root), dialog] {
        if (root && *dialog)
            root->popPage(*dialog);
    };
    *dialog = gameWarningDialog(restart, _services.settings.currentGame, close);
    QCoro::Task<std::optional<QVariant>> shown = root.pushDialog(*dialog);
    co_await std::move(shown);
}

void LobbyScreen::exitQueue() {
    _state->exitQueue();
}

void LobbyScreen::onMatchOffered(const Account& player, const Account& opponent, bool bringToFront) {
    if (!_isMatchModalOpen)
        openMatchModal(player, opponent);
    if (bringToFront) {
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
                self->_state->confirmMatch();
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

void LobbyScreen::cancelMatchmake() {
    _state->exitQueue();
    // The dialog's own cancel closes the dialog, wherever it stands.
    if (!closeMatchDialog())
        popAboveLobby(false);
}

void LobbyScreen::onMatchStarted() {
    const bool closed = closeMatchDialog();
    popAboveLobby(closed);
    pushBattle(false);
}

void LobbyScreen::onOpponentLeft() {
    if (_inviteNotification && !_inviteNotification->isDismissed())
        _inviteNotification->dismiss();
    _inviteNotification = nullptr;
    const bool closed = closeMatchDialog();
    popAboveLobby(closed);
}

// --- the account link ------------------------------------------------------------------------------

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
    co_await _state->fetchAccount();
    if (!alive || !_state->account() || !_state->account()->id())
        co_return;
    co_await _state->fetchSteamGamerName();
    if (!alive)
        co_return;
    _state->setBattleButtonText();
    co_await _state->fetchLastMessageDateTime();
}

void LobbyScreen::didPopNext() {
    if (std::exchange(_awaitsProfile, false))
        runDetached(this, fetchLocalAccount(), QStringLiteral("local account"));
    if (std::exchange(_awaitsLink, false))
        runDetached(this, readLinkedAccount(), QStringLiteral("account link"));
    logLine(QStringLiteral("antesdif"));
    if (_state->linkConnected()) {
        logLine(QStringLiteral("voltou ao lobby, buscando partidas em andamento"));
        _state->askActiveMatches();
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
    runDetached(this, _state->checkAppVersion(_packageInfo.buildNumber.toInt()), QStringLiteral("version check"));
    runDetached(this, fetchLocalAccount(), QStringLiteral("local account"));
    if (_seams.ensureCs2Setup)
        guarded(QStringLiteral("Counter-Strike 2 set-up"), [&] { _seams.ensureCs2Setup(); });
    runDetached(this, _state->fetchLastMessageDateTime(), QStringLiteral("last message"));
    runDetached(this, _state->fetchBanners(), QStringLiteral("banners"));
    _state->driveLink();
}

void LobbyScreen::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (std::exchange(_ongoingStale, false))
        lobby_parts::fillOngoing(_ongoing, _state->matches());
    if (std::exchange(_refreshWhenShown, false))
        refresh(false);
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
    _state->setLoadingStoredAccount(true);
    const UserSession* user = _services.user();
    const std::optional<Account> stored = user != nullptr ? std::optional<Account>(user->account()) : std::nullopt;
    _state->setStoredAccount(stored);
    const QString version = _packageInfo.version + QLatin1Char('+') + _packageInfo.buildNumber;
    if (stored && stored->avatarId() && stored->username()) {
        co_await _state->fetchAccount();
        if (!alive)
            co_return;
        co_await _state->fetchSteamGamerName();
        if (!alive)
            co_return;
        // The session may have ended while the account was on its way: nothing of it is handed on.
        if (_state->sessionOver())
            co_return;
        if (UserSession* user = _services.user())
            user->listenForPush();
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
    _state->setLoadingStoredAccount(false);
    _state->setBattleButtonText();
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
    std::vector<Announcement> announcements = co_await _state->activeAnnouncements();
    if (!alive || announcements.empty() || !_seams.announcements || !isVisible())
        co_return;
    QCoro::Task<> popup = _seams.announcements(window(), std::move(announcements));
    co_await std::move(popup);
}

// --- the page: its parts, where they stand and how they step aside ---------------------------------

void LobbyScreen::buildPage() {
    // In this order, each part over the ones before it.
    _loading = textLabel(QStringLiteral("Carregando"), lobby_style::plain(16), {.alignment = Qt::AlignCenter}, this);
    _loading->setObjectName(QStringLiteral("loading"));
    _game = lobby_parts::gameBlock([this] { chooseGame(); }, this);
    _ongoing = lobby_parts::ongoingArea(this);
    // The banners, with the empty area under them.
    _bannerBlock = new QWidget(this);
    _banners = new BannerCarousel(
        _clock, [this](const QString& path) { openOutsidePath(_services.router, this, path); }, _bannerBlock);
    _entryFee = lobby_parts::entryFee(this);
    _battleButton = new VantorAuraBattleButton({.onPressed = [this] { pressBattleButton(); },
                                                .onCancel = [this] { exitQueue(); },
                                                .status = _state->battleStatus(),
                                                .label = _state->battleButtonText(),
                                                .labelStyle = lobby_style::battleLabel()},
                                               _clock, this);
    _status = textLabel(QString(), lobby_style::plain(12), {.alignment = Qt::AlignCenter}, this);
    _status->setObjectName(QStringLiteral("connectionStatus"));
    // A lost link shows where the player looks, not only in the status line at the bottom.
    auto* watch = new LinkWatch(_services.webSocket, _clock, this);
    _linkNotice = new LinkNotice(this);
    _linkNotice->follow(*watch);
    connect(watch, &LinkWatch::changed, this, &LobbyScreen::placeLinkNotice);
    _support = new VantorAuraSquaredIconButton({.icon = ButtonIcon::of(VantorAuraIcons::supportServer),
                                                .hoverColor = std::nullopt,
                                                .color = std::nullopt,
                                                .onPressed = [] { openDiscord(); }},
                                               this);
    _support->setObjectName(QStringLiteral("supportButton"));
    // The game chooser and the friends panel fold out from the bottom edge.
    _chooser = lobby_parts::gameChooser(this);
    _gamesShelf = new VantorAuraShelfButton(lobby_parts::gamesShelf([this] { openGameTab(); }, false), this);
    _gamesShelf->setObjectName(QStringLiteral("gamesShelf"));
    _socialShelf = new VantorAuraShelfButton(lobby_parts::socialShelf([this] { openFriendsMenu(); }, false), this);
    _socialShelf->setObjectName(QStringLiteral("socialShelf"));
    for (QWidget* hiding : fadingParts())
        fadeEffect(hiding);
    lobby_parts::showGame(_game, _services.settings.currentGame, [this] { chooseGame(); });
    refresh();
}

std::array<QWidget*, 6> LobbyScreen::fadingParts() const {
    return {_game.block, _ongoing, _bannerBlock, _entryFee, _battleButton, _support};
}

void LobbyScreen::chooseGame() {
    _isGameListOpen = true;
    refresh();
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
    // "Social" stands on the panel's top edge while it is open, and closes it.
    auto* handle = new VantorAuraShelfButton(lobby_parts::socialShelf([this] { openFriendsMenu(); }, true));
    handle->setObjectName(QStringLiteral("socialShelfOpen"));
    layer->setHandle(handle);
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
    lobby_parts::showGame(_game, _services.settings.currentGame, [this] { chooseGame(); });
    refresh();
}

void LobbyScreen::refresh(bool animate) {
    const bool loading = isLoading();
    _loading->setVisible(loading);
    for (QWidget* part : {_game.block, static_cast<QWidget*>(_ongoing), _bannerBlock, _entryFee,
                          static_cast<QWidget*>(_battleButton), static_cast<QWidget*>(_status),
                          static_cast<QWidget*>(_support), static_cast<QWidget*>(_gamesShelf),
                          static_cast<QWidget*>(_socialShelf), _chooser})
        part->setVisible(!loading);
    _game.online->setText(lobby::onlineUsersText(onlineUsers()));
    _game.queue->setText(QStringLiteral("Fila média ") + lobby::queueTimeText(queueTime()));
    _status->setText(QStringLiteral("Status: ") + labelOf(_services.webSocket.status()));
    if (loading)
        return;
    _ongoing->setVisible(!_state->matches().empty());
    auto params = _battleButton->params();
    params.status = _state->battleStatus();
    params.label = _state->battleButtonText();
    _battleButton->setParams(std::move(params));
    _gamesShelf->setParams(lobby_parts::gamesShelf([this] { openGameTab(); }, _isGameListOpen));
    _socialShelf->setParams(lobby_parts::socialShelf([this] { openFriendsMenu(); }, _isFriendsMenuOpen));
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
    relayout(animate && isVisible());
}

void LobbyScreen::relayout(bool animate) {
    _loading->setGeometry(rect());
    _bannerBlock->setFixedSize(_banners->sizeHint());
    std::optional<int> list;
    if (_ongoing->widget() != nullptr)
        list = _ongoing->widget()->sizeHint().height();
    const lobby_parts::Places at = lobby_parts::places({.page = size(),
                                                        .gameBlock = _game.block->sizeHint(),
                                                        .ongoingList = list,
                                                        .banners = _banners->sizeHint(),
                                                        .entryFee = _entryFee->size(),
                                                        .battleButton = _battleButton->size(),
                                                        .support = _support->sizeHint(),
                                                        .gamesShelf = _gamesShelf->sizeHint(),
                                                        .socialShelf = _socialShelf->sizeHint()},
                                                       hideGUI(), _state->isInQueue(), _isGameListOpen);
    _motion->place(_game.block, at.gameBlock, animate);
    _motion->place(_ongoing, at.ongoing, animate);
    _motion->place(_bannerBlock, at.banners, animate);
    _motion->place(_entryFee, at.entryFee, animate);
    _motion->place(_battleButton, at.battleButton, animate);
    _status->setGeometry(at.status);
    _motion->place(_support, at.support, animate);
    _motion->place(_chooser, at.chooser, animate);
    _motion->place(_gamesShelf, at.gamesShelf, animate);
    _motion->place(_socialShelf, at.socialShelf, animate);
    for (QWidget* hiding : fadingParts())
        _motion->fade(hiding, hideGUI(), animate);
    _chooser->raise();
    _gamesShelf->raise();
    _socialShelf->raise();
    _status->raise();
    placeLinkNotice();
}

void LobbyScreen::placeLinkNotice() {
    const QSize notice = _linkNotice->sizeHint();
    _linkNotice->setGeometry((width() - notice.width()) / 2, lobby_style::kLinkNoticeTop, notice.width(),
                             notice.height());
    _linkNotice->raise();
}

void LobbyScreen::finishAnimations() {
    _motion->finish();
    _battleButton->finishAnimations();
}

void LobbyScreen::resizeEvent(QResizeEvent*) {
    relayout(false);
}

}  // namespace kestrova
