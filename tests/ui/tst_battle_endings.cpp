// How a battle ends when the real world gets in the way, over the real link and the fake back
// end: the window closed in every state, the link lost and back, a surrender the back end no
// longer settles, the game feeds after the match's end and the overlay window beside the page.
#include "app.h"
#include "app_router.h"
#include "app_services.h"
#include "battle_page.h"
#include "fake_live_client.h"
#include "shell/tray_service.h"
#include "shell/window_engine.h"
#include "shell/window_manager.h"
#include "theme/fonts.h"
#include "ui/battle/battle_view.h"
#include "ui/battle/stake_panel.h"
#include "ui/overlay/overlay_app.h"
#include "wait.h"
#include "widgets/vantor_aura/buttons/elevated_button.h"
#include "widgets/vantor_aura/default_alert_dialog.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>

using namespace kestrova;
using namespace kestrova::testing;
using namespace std::chrono_literals;
using Status = BattleSession::Status;

namespace {

QString frame(const char* json) {
    return QString::fromUtf8(json);
}

}  // namespace

class BattleEndingsTest : public QObject, private BattlePageHarness {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { loadAppFonts(); }
    void init() { startBattleWorld(); }
    void cleanup() { stopBattleWorld(); }

    // Once the match has ended nothing more is scored or sent for it, while the result is still on
    // screen: the game-state server has closed and the live client is no longer read.
    void nothingIsScoredAfterTheMatchEnds_data() {
        QTest::addColumn<QString>("game");
        QTest::newRow("Counter-Strike 2") << "COUNTER_STRIKE";
        QTest::newRow("League of Legends") << "LEAGUE_OF_LEGENDS";
    }
    void nothingIsScoredAfterTheMatchEnds() {
        QFETCH(QString, game);
        _script->game = game;
        const int port = useFreeGameStatePort();
        FakeLiveClient liveClient(
            FakeLiveClient::currentFixture(QStringLiteral("mingwei-1121-practicetool-early-140s.json")));
        services().api.setLiveClientTrust(liveClient.trust());
        startedAndMatchmaking(QStringLiteral("/dashboard/battle"), true);
        playToGameStart();
        if (game == QLatin1String("COUNTER_STRIKE")) {
            QTRY_VERIFY(_log->containsText(QStringLiteral("GSI Pronto na porta FIXA %1").arg(port)));
            QCOMPARE(postGameState(port, QStringLiteral("aon4o-live-kill-bomb-planted")), 200);
        } else {
            _clock.advance(1s);
            QTRY_COMPARE(liveClient.reads(), 1);
        }
        QTRY_COMPARE(backend().receivedMessages().filter(QStringLiteral("sendScore")).size(), 1);

        // The match ends while the player's own game still runs (no "onGameEnded" for it).
        deliver(_script->matchEnded());
        QTRY_VERIFY(dialogNamed(QStringLiteral("battleResultDialog")) != nullptr);
        const int reads = liveClient.reads();
        if (game == QLatin1String("COUNTER_STRIKE"))
            QVERIFY(postGameState(port, QStringLiteral("aon4o-round-over-previously-added")) != 200);
        _clock.advance(5s);
        flushLink();
        QCOMPARE(liveClient.reads(), reads);
        QCOMPARE(backend().receivedMessages().filter(QStringLiteral("sendScore")).size(), 1);
        QVERIFY(!session().hasCs2Server());
        QVERIFY(!session().isPollingLiveGame());
        QVERIFY(!session().isMatchTimerRunning());
    }

    // The overlay window shows the scores the page shows at every change of either, from
    // whichever frame it comes, and still beside the result.
    void theOverlayFollowsThePage() {
        showAppWithOverlay();
        startedAndMatchmaking();
        playToGameStart();
        QTRY_VERIFY(overlayApp() != nullptr);
        const auto shows = [this](double mine, double theirs) {
            const BattleViewState page = BattleScreen::viewStateOf(session());
            return page.myPlayer->score() == mine && page.opponent->score() == theirs &&
                   overlayApp()->myScore() == mine && overlayApp()->opponentScore() == theirs;
        };
        QTRY_COMPARE(overlayApp()->scoreData().value("opponentUsername", std::string()), std::string("rival_bot"));

        _script->me.score = 15;
        _script->opponent.score = 42;
        deliver(_script->scoreChanged());
        QTRY_VERIFY(shows(15, 42));
        // The game's end brings new scores without a score frame.
        _script->me.score = 121;
        _script->opponent.score = 87.5;
        _script->me.finished = _script->opponent.finished = true;
        deliver(_script->gameEnded());
        QTRY_VERIFY(shows(121, 87.5));
        deliver(_script->matchEnded());
        QTRY_VERIFY(dialogNamed(QStringLiteral("battleResultDialog")) != nullptr);
        QTRY_VERIFY(shows(121, 87.5));
        QCOMPARE(overlayApp()->scoreData().value("playerUsername", std::string()), std::string("demo"));

        _screen.clear();
        _world.stop();
        QTRY_COMPARE(extraWindows(), 0);
    }

    // A lost link shows on the page while it reconnects, and its return for a moment.
    void theLostLinkShowsUntilItIsBack() {
        startedAndMatchmaking();
        playToGameStart();
        auto* notice = _screen->findChild<QLabel*>(QStringLiteral("linkNotice"));
        QVERIFY(notice != nullptr);
        QVERIFY(!notice->isVisible());
        backend().refuseConnections(true);
        backend().dropClients();
        QTRY_VERIFY(notice->isVisible());
        QCOMPARE(notice->text(), QStringLiteral("Sem conexão com o servidor. Reconectando..."));
        QCOMPARE(_screen->view()->state().link, BattleViewState::Link::lost);
        backend().refuseConnections(false);
        // The link's own back-off brings it back.
        QTRY_COMPARE(services().webSocket.status(), ConnectionStatus::connected);
        QTRY_COMPARE(notice->text(), QStringLiteral("Conexão com o servidor restabelecida."));
        QVERIFY(notice->isVisible());
        _clock.advance(std::chrono::seconds(LinkWatch::kBackSeconds));
        QVERIFY(!notice->isVisible());
        QCOMPARE(_screen->view()->state().link, BattleViewState::Link::up);
    }

    // A surrender that the back end does not settle (it restarted and no longer knows the match)
    // still gets the player back to the lobby: at once when it ends another match instead, and
    // after a short wait when it says nothing.
    void anUnsettledSurrenderEndsInTheLobby_data() {
        QTest::addColumn<bool>("otherMatchEnds");
        QTest::newRow("no answer") << false;
        QTest::newRow("another match ends") << true;
    }
    void anUnsettledSurrenderEndsInTheLobby() {
        QFETCH(bool, otherMatchEnds);
        startedAndMatchmaking();
        playToGameStart();
        // The back end goes and comes back, knowing nothing of this match.
        backend().dropClients();
        QTRY_COMPARE(services().webSocket.status(), ConnectionStatus::disconnected);
        QTRY_COMPARE(services().webSocket.status(), ConnectionStatus::connected);
        session().surrender();
        QTRY_VERIFY(backend().receivedMessages().contains(frame(R"({"action":"surrender","match_id":"m-7f3a"})")));
        if (otherMatchEnds) {
            _script->matchId = QStringLiteral("bot-1");
            deliver(_script->matchEnded());
        } else {
            flushLink();
            _clock.advance(std::chrono::seconds(BattleSession::kSurrenderWaitSeconds - 1));
            QCoreApplication::processEvents();
            QVERIFY(_screen);
            QCOMPARE(router().currentPath(), QStringLiteral("/dashboard/battle"));
            _clock.advance(1s);
        }
        QTRY_COMPARE(router().currentPath(), QStringLiteral("/dashboard/lobby"));
        QTRY_VERIFY(!_screen);
        QVERIFY(dialogNamed(QStringLiteral("battleResultDialog")) == nullptr);
    }

    // A surrender the back end settles shows the result; the wait is over then.
    void aSettledSurrenderShowsItsResult() {
        startedAndMatchmaking();
        playToGameStart();
        session().surrender();
        deliver(_script->matchEnded());
        QTRY_VERIFY(dialogNamed(QStringLiteral("battleResultDialog")) != nullptr);
        QCOMPARE(router().currentPath(), QStringLiteral("/dashboard/battle"));
        // The wait's end, long after: the result stays over the battle page, which stays.
        _clock.advance(std::chrono::seconds(BattleSession::kSurrenderWaitSeconds));
        QCoreApplication::processEvents();
        QVERIFY(dialogNamed(QStringLiteral("battleResultDialog")) != nullptr);
        QCOMPARE(router().currentPath(), QStringLiteral("/dashboard/battle"));
        QVERIFY(_screen);
    }

    // Closing the window during a battle stops the game-state server, sends nothing and ends the
    // program, in whatever state the battle is. The app runs in its window's engine with the
    // overlay open, and the end is the program's: the engine goes, then the window.
    void closingTheWindowInEveryState_data() {
        QTest::addColumn<QString>("state");
        QTest::newRow("matchmaking") << "matchmaking";
        QTest::newRow("confirming") << "confirming";
        QTest::newRow("stake") << "stake";
        QTest::newRow("start countdown") << "start countdown";
        QTest::newRow("start dialog open") << "start dialog open";
        QTest::newRow("game under way") << "game under way";
        QTest::newRow("surrendered") << "surrendered";
        QTest::newRow("result shown") << "result shown";
    }
    void closingTheWindowInEveryState() {
        QFETCH(QString, state);
        showAppWithOverlay();
        startedAndMatchmaking();
        // The matchmaking request has reached the back end: nothing counted below is on its way.
        QTRY_VERIFY(!backend().receivedMessages().filter(QStringLiteral("\"matchmake\"")).isEmpty());
        if (state != QLatin1String("matchmaking"))
            deliver(_script->userConnected());
        if (state == QLatin1String("stake")) {
            deliver(_script->matchStarted());
        } else if (state == QLatin1String("start countdown")) {
            deliver(_script->matchStarted());
            pressButton(panel().accept());
            _script->me.stake = _script->opponent.stake = 100;
            deliver(_script->gameStarted());
            QCOMPARE(toString(session().status()), toString(Status::endingRaise));
        } else if (state == QLatin1String("start dialog open")) {
            deliver(_script->gameStarted());
            QTRY_VERIFY(dialogNamed(QStringLiteral("gameStartDialog")) != nullptr);
        } else if (state != QLatin1String("matchmaking") && state != QLatin1String("confirming")) {
            playToGameStart();
            QTRY_COMPARE(_feeds->server->starts, 1);
            QTRY_VERIFY(extraWindows() == 1);
            if (state == QLatin1String("surrendered")) {
                session().surrender();
            } else if (state == QLatin1String("result shown")) {
                deliver(_script->matchEnded());
                QTRY_VERIFY(dialogNamed(QStringLiteral("battleResultDialog")) != nullptr);
            }
        }
        QList<int> exits;
        services().tray.setExitHandler([&exits](int code) { exits.append(code); });
        _world.windowManager()->setPreventClose(true);
        // What the battle wrote before the close has reached the back end: only what follows counts.
        flushLink();
        const int sent = backend().receivedMessages().size();
        const int serverStops = _feeds->server->stops;
        const bool serverRunning = _feeds->server->running;
        // Twice, as a double click on the close control does.
        _world.window()->close();
        _world.window()->close();
        QCOMPARE(_log->lines().count(QStringLiteral("Usuário fechou o app no meio da batalha! Limpando...")), 1);
        QCOMPARE(_feeds->server->stops, serverStops + (serverRunning ? 1 : 0));
        QVERIFY(!_feeds->server->running);
        QTRY_VERIFY(!_world.window()->isVisible());
        QCOMPARE(backend().receivedMessages().size(), sent);
        // The program's end: its engine, then its window with the app.
        _screen.clear();
        delete _world.engine();
        _world.stop();
        QTRY_COMPARE(extraWindows(), 0);
    }
};

QTEST_MAIN(BattleEndingsTest)
#include "tst_battle_endings.moc"
