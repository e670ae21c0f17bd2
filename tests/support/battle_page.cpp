/*
 * Implements the battle-page harness and the feeds it hands the battle. FakeBattleFeeds keeps what
 * the battle asks of the game-state server in a shared ServerState and serves games the test
 * queues. BattlePageHarness starts the demo world, points the real link at the fake back end, and
 * builds the battle page with those feeds and the manual clock. Tests drive the page through
 * deliver(), which follows each frame with a numbered sync frame and waits until the log shows it
 * digested. startBattleWorld() must run before any other helper, since they reach services, back
 * end and router through the started world.
 */
#include "battle_page.h"

#include "app.h"
#include "app_router.h"
#include "app_services.h"
#include "core/app_config.h"
#include "core/services/client_frames.h"
#include "game/cs2_gsi_manager.h"
#include "core/services/preferences_store.h"
#include "main.h"
#include "router/placeholder_page.h"
#include "settings/global_settings.h"
#include "shell/multi_window.h"
#include "shell/plugin_registry.h"
#include "shell/window_engine.h"
#include "ui/battle/stake_panel.h"
#include "ui/missions/extra_mission_popup.h"
#include "ui/overlay/overlay_app.h"
#include "wait.h"
#include "widgets/vantor_aura/buttons/elevated_button.h"
#include "widgets/vantor_aura/default_alert_dialog.h"

#include <QAbstractButton>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <QTest>

#include <qcoro6/qcoro/qcorosignal.h>

namespace kestrova::testing {

namespace {

// Stands in for the game-state server the battle starts. Its only state is a share of the feeds'
// ServerState, so the counts and the running flag stay visible to the test through
// FakeBattleFeeds::server after the battle drops this object.
class FakeServer : public BattleFeeds::Cs2Server {
public:
    explicit FakeServer(std::shared_ptr<FakeBattleFeeds::ServerState> state) : _state(std::move(state)) {}
    // Always succeeds at once; each start bumps the count and marks the server running, which
    // post() requires.
    QCoro::Task<bool> start() override {
        ++_state->starts;
        _state->running = true;
        co_return true;
    }
    // Counted apart from starts so a test can compare how many times the battle started and
    // stopped the server.
    void stop() override {
        ++_state->stops;
        _state->running = false;
    }

private:
    std::shared_ptr<FakeBattleFeeds::ServerState> _state;
};

// The overlay window as the program starts it, its place kept in a folder of its own.
QCoro::Task<> startOverlayWindow(WindowEngine& engine) {
    // Static, so the folder and the window place saved in it outlive this coroutine and last until
    // the process ends, rather than being removed when the task finishes.
    static QTemporaryDir folder;
    co_await appMainWith(engine, windowStartIn(folder.path()));
}

}  // namespace

// Sends the score frame down the link the battle handed to cs2Server(), tagged with the match id
// given there. running is only set by a FakeServer, which only cs2Server() makes after storing the
// link; when nothing is running, QVERIFY fails the test and returns before the link is used.
void FakeBattleFeeds::post(qint64 score) {
    QVERIFY(server->running);
    server->link->sendMessage(clientFrames::sendScore(score, server->matchId));
}

// Fixed credentials, port 31234 and token "gsi", whatever the saved preferences hold.
QCoro::Task<BattleFeeds::Cs2Credentials> FakeBattleFeeds::cs2Credentials() {
    co_return Cs2Credentials{31234, QStringLiteral("gsi")};
}

// Records what the battle passes in so a test can check port, token and match id, and keeps the
// link for post(). Every server returned shares the same state, so a second call overwrites these
// fields rather than adding a second record.
std::unique_ptr<BattleFeeds::Cs2Server> FakeBattleFeeds::cs2Server(const Cs2Credentials& credentials,
                                                                    QString matchId, WebSocketManager& link) {
    server->port = credentials.port;
    server->token = credentials.token;
    server->matchId = matchId;
    server->link = &link;
    return std::make_unique<FakeServer>(server);
}

// Every call counts in reads, even one that then waits. With holdReads set, the read suspends
// until released() is emitted, which lets a test hold the battle in mid-poll. Games are taken
// front first but the last one never is: with games [A, B] the reads give A, then B, B, B; an
// empty list gives nullopt, meaning no game runs.
QCoro::Task<std::optional<BattleFeeds::LiveGame>> FakeBattleFeeds::readLiveGame() {
    ++reads;
    if (holdReads)
        co_await qCoro(this, &FakeBattleFeeds::released);
    if (games.isEmpty())
        co_return std::nullopt;
    LiveGame game = games.size() > 1 ? games.takeFirst() : games.first();
    co_return game;
}

// The config override must land between start() and restart(), because the restarted services take
// their link's address from the current config.
void BattlePageHarness::startBattleWorld() {
    _world.start();
    AppConfig config = AppConfig::current();
    config.webSocketUrl = _world.backend().webSocketUrl();
    AppConfig::override(config);
    _world.restart();  // the link of these services goes to the fake back end
    _world.signIn();
    services().settings.currentGame = QStringLiteral("COUNTER_STRIKE");
    // A fresh match script for each test, with the match routes on the back end answering from it.
    _script = std::make_shared<MatchScript>();
    installMatchRoutes(backend(), _script);
    _feeds = std::make_shared<FakeBattleFeeds>();
    // Created before the page opens, so deliver() can find every digest line the battle writes.
    _log = std::make_unique<LogCapture>();
    // The lobby beneath would answer the match's frames too: the page alone here.
    router().setPageBuilder(LobbyRoute::kName, [](const RouteData& data) {
        return new PlaceholderPage(data.def->name, pageTitle(data.def->name));
    });
    _world.showApp(true);
    // Waits for the lobby, then connects the link with the demo token and blocks until that
    // finishes, so every test starts with a connected link.
    QTRY_COMPARE(router().currentPath(), QStringLiteral("/dashboard/lobby"));
    testing::waitFor(services().webSocket.connect(_world.demo().token));
    QCOMPARE(services().webSocket.status(), ConnectionStatus::connected);
}

void BattlePageHarness::stopBattleWorld() {
    // _syncs goes back to zero so the next test's first sync frame carries n 1, and _realOffer
    // back to false so only a test that sets it gets the app's extra-missions dialog.
    _screen.clear();
    _world.stop();
    _feeds.reset();
    _log.reset();
    _syncs = 0;
    _realOffer = false;
}

void BattlePageHarness::openBattle(const QString& path, bool realFeeds) {
    // The builder is replaced on each call and captures this, so every page built afterwards takes
    // the harness's feeds, clock and current _realOffer; realFeeds swaps in the app's own feeds
    // built from the page's services. privateBattle is true only when the route carries
    // BattleRouteArgs with it set.
    router().setPageBuilder(BattleRoute::kName, [this, realFeeds](const RouteData& data) {
        BattleSession::Params params;
        params.privateBattle = data.argsAs<BattleRouteArgs>() && data.argsAs<BattleRouteArgs>()->privateBattle;
        params.specificMatchId = data.optionalParam(QStringLiteral("specificMatchId"));
        BattleScreen::Options options;
        options.feeds = realFeeds ? appBattleFeeds(*data.services) : _feeds;
        options.clock = &_clock;
        if (_realOffer)
            options.dialogs.extraMissions = extraMissionsDialog(data.services->api, &_clock);
        auto* screen = new BattleScreen(*data.services, *data.router, params, options);
        _screen = screen;
        return screen;
    });
    // Only a battle path waits for the page to be built; any other path returns once navigation
    // completes.
    testing::waitFor(router().navigate(path));
    if (path.startsWith(QLatin1String("/dashboard/battle")))
        QTRY_VERIFY(_screen);
}

void BattlePageHarness::startedAndMatchmaking(const QString& path, bool realFeeds) {
    using Status = BattleSession::Status;
    openBattle(path, realFeeds);
    // Either status is accepted, rather than one in particular.
    QTRY_VERIFY(session().status() == Status::matchmaking || session().status() == Status::fetchingMatch);
}

// Each sync frame carries a new number, so the wait can't match an earlier sync's log line; the
// third deliver() sends {"event":"testSync","n":3}. Frames are handled in the order sent, so once
// the sync is digested, text has been handled too.
void BattlePageHarness::deliver(const QString& text) {
    backend().sendFrame(text);
    const QString sync = QStringLiteral(R"({"event":"testSync","n":%1})").arg(++_syncs);
    backend().sendFrame(sync);
    QTRY_VERIFY(_log->contains(QStringLiteral("digestMessage: ") + sync));
}

// A listener on a throwaway receiver sets echoed when the back end's "flushed" reply arrives, and
// the back end answers any frame containing "flush". The link keeps order, so once the echo
// arrives, every earlier message has reached the back end.
void BattlePageHarness::flushLink() {
    QObject receiver;
    bool echoed = false;
    services().webSocket.listen(
        &receiver, [&echoed](const QString& text) { echoed = echoed || text.contains(QStringLiteral("flushed")); });
    backend().onFrame([this](const QString& text) {
        if (text.contains(QStringLiteral("flush")))
            backend().sendFrame(QStringLiteral(R"({"event":"flushed"})"));
    });
    services().webSocket.sendMessage(QStringLiteral(R"({"action":"flush"})"));
    QTRY_VERIFY(echoed);
}

// Returns 0 and saves nothing when no port is found outside the range. Otherwise it stores the
// port, and the token that postGameState() writes into each document, under the game-state
// manager's keys.
int BattlePageHarness::useFreeGameStatePort() {
    const int port = portOutsideTheAnyPortRange();
    if (port == 0)
        return 0;
    services().preferences.setValue(QString::fromLatin1(CS2GsiManager::kPortKey), Json(port));
    services().preferences.setValue(QString::fromLatin1(CS2GsiManager::kTokenKey), Json("tok-e2e"));
    return port;
}

// Waits until the back end has received exactly these frames in this order; an extra or missing
// frame fails once the backstop runs out.
void BattlePageHarness::expectFrames(const QStringList& frames) {
    QTRY_COMPARE(backend().receivedMessages(), frames);
}

// Searches only the dialogs under the app widget, and the first one with the name wins.
DefaultAlertDialog* BattlePageHarness::dialogNamed(const QString& name) const {
    for (auto* dialog : _world.app()->findChildren<DefaultAlertDialog*>())
        if (dialog->objectName() == name)
            return dialog;
    return nullptr;
}

// Waits for the dialog, clicks the first of the known buttons it has, then waits for it to close.
// A dialog with none of the three buttons stays open, and the last wait fails.
void BattlePageHarness::pressDialog(const QString& name) {
    QTRY_VERIFY(dialogNamed(name) != nullptr);
    // Each dialog's one way on: the placeholders' button, "ENTENDI" or "INICIE UMA NOVA PARTIDA".
    for (const char* button : {"noticeButton", "understood", "restart"}) {
        if (auto* found = dialogNamed(name)->findChild<QAbstractButton*>(QLatin1String(button))) {
            found->click();
            break;
        }
    }
    QTRY_VERIFY(dialogNamed(name) == nullptr);
}

// Checks visibility and enablement first, so a click on a hidden or disabled button fails the test
// instead of being dropped; the click lands in the button's centre.
void BattlePageHarness::pressButton(QWidget* button) {
    QVERIFY(button->isVisible());
    QVERIFY(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
}

// With both players confirmed, the user-connected and match-started frames bring raising.
// Accepting, then game-started with stakes of 100, brings endingRaise. The manual clock then jumps
// kStartSeconds to reach gameStarted without real waiting. Statuses are compared as strings, so a
// failure prints their names.
void BattlePageHarness::playToGameStart() {
    using Status = BattleSession::Status;
    _script->me.confirmed = _script->opponent.confirmed = true;
    deliver(_script->userConnected());
    deliver(_script->matchStarted());
    QCOMPARE(toString(session().status()), toString(Status::raising));
    pressButton(panel().accept());
    _script->me.stake = _script->opponent.stake = 100;
    deliver(_script->gameStarted());
    QCOMPARE(toString(session().status()), toString(Status::endingRaise));
    _clock.advance(std::chrono::seconds(BattleSession::kStartSeconds));
    QCOMPARE(toString(session().status()), toString(Status::gameStarted));
    pressDialog(QStringLiteral("gameStartDialog"));
}

// Both static hooks are set before the app shows, so the overlay window that the setting brings up
// is registered as an extra window and started through startOverlayWindow.
void BattlePageHarness::showAppWithOverlay() {
    MultiWindowService::setWindowCreatedCallback(&PluginRegistry::registerExtraWindow);
    MultiWindowService::setEntryPoint(&startOverlayWindow);
    services().settings.isGameOverlayActive = true;
    _world.showAppInEngine();
    QTRY_COMPARE(router().currentPath(), QStringLiteral("/dashboard/lobby"));
}

int postGameState(int port, const QString& name) {
    QFile file(sourceDir() + QStringLiteral("/tests/fixtures/cs2/") + name + QStringLiteral(".json"));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    Json state = Json::parse(file.readAll().toStdString());
    state["auth"]["token"] = "tok-e2e";
    QNetworkAccessManager network;
    QNetworkRequest request(QUrl(QStringLiteral("http://127.0.0.1:%1/gsi").arg(port)));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    QNetworkReply* reply = network.post(request, QByteArray::fromStdString(state.dump()));
    // qWaitFor keeps the event loop running, which the network manager needs to receive the reply.
    if (!QTest::qWaitFor([reply] { return reply->isFinished(); }, 30000))
        return -1;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    delete reply;
    return status;
}

// Engines with window id 0 are skipped, and the first remaining one whose root view is an
// OverlayApp is returned.
OverlayApp* overlayApp() {
    for (WindowEngine* engine : WindowEngine::all())
        if (engine->windowId() != 0)
            if (auto* overlay = qobject_cast<OverlayApp*>(engine->rootView()))
                return overlay;
    return nullptr;
}

// Counts the engines whose window id is not 0.
int extraWindows() {
    int count = 0;
    for (WindowEngine* engine : WindowEngine::all())
        count += engine->windowId() != 0 ? 1 : 0;
    return count;
}

}  // namespace kestrova::testing
