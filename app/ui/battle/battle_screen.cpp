#include "ui/battle/battle_screen.h"

#include "app_router.h"
#include "app_services.h"
#include "core/async.h"
#include "core/error_sink.h"
#include "core/string_to_double_converter.h"
#include "router/stack_router.h"
#include "shell/window_engine.h"
#include "shell/window_manager.h"
#include "theme/vantor_aura_icons.h"
#include "ui/battle/battle_overlay.h"
#include "ui/battle/battle_style.h"
#include "ui/battle/battle_view.h"
#include "ui/battle/battle_view_dialogs.h"
#include "ui/battle/stake_panel.h"
#include "ui/dialogs/confirm_dialog.h"
#include "widgets/text_label.h"
#include "widgets/vantor_aura/buttons/elevated_button.h"

#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace kestrova {

namespace {

using namespace battle_style;

// The overlay window's hooks of a battle, on the page's overlay.
class WindowOverlayHooks : public OverlayHooks {
public:
    explicit WindowOverlayHooks(std::function<BattleOverlay*()> overlay) : _overlay(std::move(overlay)) {}
    void open() override {
        if (BattleOverlay* overlay = _overlay())
            runDetached(overlay, overlay->openOverlay(), QStringLiteral("overlay open"));
    }
    void updateScore(const OverlayScores& scores) override {
        if (BattleOverlay* overlay = _overlay())
            overlay->updateOverlayScore(scores);
    }
    void close() override {
        if (BattleOverlay* overlay = _overlay())
            overlay->closeOverlay();
    }

private:
    std::function<BattleOverlay*()> _overlay;
};

// A dialog's answer that nobody reads.
QCoro::Task<> discardResult(QCoro::Task<std::optional<QVariant>> shown) {
    co_await std::move(shown);
}

}  // namespace

BattleViewState BattleScreen::viewStateOf(const BattleSession& session) {
    BattleViewState state;
    if (session.raising())
        state.stage = BattleViewState::Stage::raising;
    else if (session.status() == Status::none || session.status() == Status::matchmaking ||
             session.status() == Status::connecting)
        state.stage = BattleViewState::Stage::waiting;
    else
        state.stage = BattleViewState::Stage::playing;
    state.game = session.game();
    state.account = session.account();
    state.opponentAccount = session.opponentAccount();
    state.myPlayer = session.myPlayer();
    state.opponent = session.opponent();
    state.opponentImage = session.opponentImage();
    state.opponentArtboard = session.opponentArtboard();
    state.stakeValue = session.stakeValue();
    state.isWinner = session.isWinner();
    state.isLoser = session.isLoser();
    state.link = session.link();
    return state;
}

BattleScreen::BattleScreen(AppServices& services, StackRouter& router, BattleSession::Params params, Options options,
                           QWidget* parent)
    : QWidget(parent), _services(services), _router(router), _dialogs(std::move(options.dialogs)) {
    setObjectName(BattleRoute::kName);
    // Its own floor: the lobby beneath stays out of sight.
    setAutoFillBackground(true);
    QPalette floor = palette();
    floor.setColor(QPalette::Window, battle_style::floor);
    setPalette(floor);
    Clock& clock = options.clock != nullptr ? *options.clock : Clock::system();
    std::shared_ptr<OverlayHooks> hooks = options.overlay;
    if (!hooks)
        hooks = std::make_shared<WindowOverlayHooks>(
            [page = QPointer<BattleScreen>(this)]() -> BattleOverlay* { return page ? page->overlay() : nullptr; });
    _session =
        new BattleSession(services, std::move(params), *this, std::move(options.feeds), std::move(hooks), clock, this);

    BattleView::Actions actions;
    actions.abandon = [this] { openSurrenderModal(); };
    actions.openOverlay = [this] {
        if (BattleOverlay* window = overlay())
            runDetached(window, window->openOverlay(), QStringLiteral("overlay open"));
    };
    actions.compete = [this] {
        // The lobby queues again once it is back.
        const QString lobby = AppRouter::dashboardPath(LobbyRoute::kName) + QStringLiteral("?open_matchmake=true");
        later(QStringLiteral("battle to queue"),
              [this, lobby] { runDetached(this, _router.root().navigate(lobby), QStringLiteral("battle to queue")); });
    };
    _view = new BattleView(services, std::move(actions), this);
    _stakePanel = new StakePanel(*_session);
    _view->setStakePanel(_stakePanel);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(_view);

    connect(_session, &BattleSession::changed, this,
            [this] { guarded(QStringLiteral("battle view"), [this] { refresh(); }); });
    refresh();
}

BattleScreen::BattleScreen(AppServices& services, StackRouter& router, BattleSession::Params params)
    : BattleScreen(services, router, std::move(params), Options()) {}

BattleScreen::~BattleScreen() {
    // The session goes first: its disposal may still call back into this page (to close the
    // overlay), which makes nothing new by then.
    _disposing = true;
    delete _session;
    _session = nullptr;
}

void BattleScreen::refresh() {
    _view->setState(viewStateOf(*_session));
    // The session opens the points drawer when the game starts; the player opens and closes it.
    if (_session->showMetrics() && !_metricsShownBySession)
        _view->setShowMetrics(true);
    _metricsShownBySession = _session->showMetrics();
}

BattleOverlay* BattleScreen::overlay() {
    if (_overlay != nullptr || _disposing)
        return _overlay;
    WindowEngine* engine = WindowEngine::of(this);
    if (engine == nullptr)
        return nullptr;
    _overlay = new BattleOverlay(*engine, _services.settings, this);
    _overlay->registerChannel();
    return _overlay;
}

void BattleScreen::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The battle starts once the page stands in its window, where its failures are shown; from its
    // start it answers the overlay window.
    if (!_started) {
        _started = true;
        overlay();
        _session->start();
    }
    if (_windowManager)
        return;
    // The window's manager, when the page stands in the main window: closing the window during a
    // battle ends the program.
    if (QWidget* top = window(); top != this)
        _windowManager = top->findChild<WindowManager*>(QString(), Qt::FindDirectChildrenOnly);
    if (_windowManager)
        connect(_windowManager, &WindowManager::closeRequested, this,
                [this] { guarded(QStringLiteral("battle window close"), [this] { _session->onWindowClose(); }); });
}

void BattleScreen::later(const QString& where, std::function<void()> action) {
    QTimer::singleShot(0, this, [where, action = std::move(action)] { guarded(where, action); });
}

void BattleScreen::closePage() {
    later(QStringLiteral("battle page close"), [this] {
        if (!_router.popPage(this))
            runDetached(this, _router.root().navigate(AppRouter::dashboardPath(LobbyRoute::kName)),
                        QStringLiteral("battle to lobby"));
    });
}

void BattleScreen::showBattleList() {
    later(QStringLiteral("battle history"),
          [this] { runDetached(this, _router.replace(BattleListRoute()), QStringLiteral("battle history")); });
}

QCoro::Task<> BattleScreen::showExtraMissions(QString battleId, qint64 coins, Json offer) {
    StackRouter& router = _router.root();
    auto holder = std::make_shared<QPointer<QWidget>>();
    std::function<void()> done = [&router, holder] {
        if (*holder)
            router.popPage(*holder);
    };
    QWidget* dialog = _dialogs.extraMissions(std::move(battleId), coins, std::move(offer), std::move(done));
    *holder = dialog;
    co_await router.pushDialog(dialog);
}

void BattleScreen::showResult(QString publicId, std::function<void()> onClose) {
    StackRouter& root = _router.root();
    auto holder = std::make_shared<QPointer<QWidget>>();
    std::function<void()> done = [&root, holder, onClose = std::move(onClose)] {
        if (onClose)
            onClose();
        if (*holder)
            root.popPage(*holder);
        runDetached(&root, root.navigate(AppRouter::dashboardPath(LobbyRoute::kName)), QStringLiteral("battle result"));
    };
    QWidget* dialog = _dialogs.result(std::move(publicId), std::move(done));
    *holder = dialog;
    runDetached(this, discardResult(root.pushDialog(dialog)), QStringLiteral("battle result"));
}

void BattleScreen::showStartDialog() {
    showGameStartDialog(_router.root(), _session->game());
}

void BattleScreen::showRemake() {
    openRemakeModal(_router.root(), [page = QPointer<BattleScreen>(this)] {
        if (page)
            page->_session->surrender();
    });
}

void BattleScreen::openSurrenderModal() {
    kestrova::openSurrenderModal(_router.root(), [page = QPointer<BattleScreen>(this)] {
        if (page)
            page->_session->surrender();
    });
}

void BattleScreen::bringWindowToFront() {
    if (_windowManager) {
        _windowManager->show();
        _windowManager->focus();
    } else if (QWidget* top = window()) {
        top->show();
        top->activateWindow();
    }
}

void BattleScreen::destroyWindow() {
    // Asked while the window handles its close: it goes once that is over.
    QPointer<WindowManager> manager = _windowManager;
    QPointer<QWidget> top = window() != this ? window() : nullptr;
    QTimer::singleShot(0, [manager, top] {
        guarded(QStringLiteral("battle window"), [&] {
            if (manager)
                manager->destroy();
            else if (top)
                top->close();
        });
    });
}

}  // namespace kestrova
