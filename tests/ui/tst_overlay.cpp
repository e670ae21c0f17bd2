// The overlay window and the battle's side of it: two engines of this process talking over
// "overlay_channel" and the window methods, as the app runs them.
#include "app_services.h"
#include "main.h"
#include "settings/global_settings.h"
#include "shell/multi_window.h"
#include "shell/plugin_registry.h"
#include "shell/window_engine.h"
#include "test_support.h"
#include "ui/battle/battle_overlay.h"
#include "ui/overlay/overlay_app.h"
#include "ui/overlay/overlay_place.h"
#include "wait.h"

#include <QApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace kestrova;
using namespace kestrova::testing;

namespace {

// A function-local static, created on first call and kept for the whole run. The main services and
// every window started through `startWithTestServices` share this one folder.
QTemporaryDir& folder() {
    static QTemporaryDir dir;
    return dir;
}

// Entry point for windows that `MultiWindowService` creates: the app's own start, over services in
// the shared folder.
QCoro::Task<> startWithTestServices(WindowEngine& engine) {
    co_await appMainWith(engine, windowStartIn(folder().path()));
}

// Extra windows that start nothing, to see which one the battle takes for its overlay.
QCoro::Task<> startNothing(WindowEngine&) {
    co_return;
}

// Null when there is no window, its engine is gone, or its root view is not an `OverlayApp`. Tests
// poll it with `QTRY`, since windows start and close asynchronously.
OverlayApp* overlayOf(const std::optional<WindowController>& window) {
    WindowEngine* engine = window ? WindowEngine::find(window->windowId()) : nullptr;
    return engine ? qobject_cast<OverlayApp*>(engine->rootView()) : nullptr;
}

// Every engine but id 0, the main one built in `init`. An empty list means every extra window has
// closed.
QList<WindowEngine*> extraEngines() {
    QList<WindowEngine*> found;
    for (WindowEngine* engine : WindowEngine::all())
        if (engine->windowId() != 0)
            found.append(engine);
    return found;
}

}  // namespace

// `init` builds the main engine (id 0) with plugins registered, services with the overlay setting
// on, and the battle side with its channel. `cleanup` closes the overlay and waits for every extra
// engine to go before it drops the battle, the services and the main widget, in that order.
class TstOverlay : public QObject {
    Q_OBJECT

    std::unique_ptr<QWidget> _mainWidget;
    WindowEngine* _main = nullptr;
    std::unique_ptr<AppServices> _services;
    // The battle's current scores; tests change one field and send them again.
    OverlayScores _scores;
    std::unique_ptr<BattleOverlay> _battle;

    // Opens the overlay and waits until it shows with the battle's scores (none: it did not).
    QWidget* openShownOverlay() {
        testing::waitFor(_battle->openOverlay());
        OverlayApp* overlay = nullptr;
        // `QTRY_VERIFY` returns from the function it is in when it fails. Wrapped in a lambda, a
        // failure is recorded without a bare return from this pointer-returning method, and the
        // check below then gives null.
        [&] { QTRY_VERIFY((overlay = overlayOf(_battle->getOverlayWindow())) != nullptr); }();
        if (overlay == nullptr)
            return nullptr;
        [&] {
            QTRY_COMPARE(overlay->scoreData().value("playerUsername", std::string()), std::string("demo"));
            QTRY_VERIFY(overlay->window()->isVisible());
        }();
        // Null unless visible, so callers' `QVERIFY` fails instead of testing a hidden window.
        return overlay->window()->isVisible() ? overlay->window() : nullptr;
    }

    // What an overlay shows after `then`, told `first` before it and drawn in between.
    static QImage picture(const std::optional<Json>& first, const Json& then) {
        QWidget window;
        // A standalone engine with id 5 and the arguments of a `multi_window` window, with no
        // battle on the other end. When `first` is given it is applied and painted before `then`,
        // so the result shows whatever state the overlay kept between paints.
        WindowEngine engine(&window, {QStringLiteral("multi_window"), QStringLiteral("5"), QStringLiteral("{}")}, 5);
        OverlayApp overlay(engine);
        overlay.resize(300, 100);
        const WindowEngine::MethodHandler& handler = *engine.channelHandler(QStringLiteral("overlay_channel"));
        if (first) {
            handler(QStringLiteral("updateScore"), *first);
            overlay.grab();
        }
        handler(QStringLiteral("updateScore"), then);
        const QImage drawn = overlay.grab().toImage();
        QTest::qWait(20);  // its unanswered "overlayReady" runs out
        return drawn;
    }

private Q_SLOTS:
    void init() {
        // Every window created from now on registers the plugins and runs `startWithTestServices`.
        // Some tests swap in `startNothing` for windows with no overlay inside.
        MultiWindowService::setWindowCreatedCallback(&PluginRegistry::registerExtraWindow);
        MultiWindowService::setEntryPoint(&startWithTestServices);
        _mainWidget = std::make_unique<QWidget>();
        _main = new WindowEngine(_mainWidget.get(), {}, 0);
        PluginRegistry::registerAll(*_main);
        _services = makeServices(folder().path());
        _services->settings.isGameOverlayActive = true;
        _scores = {QStringLiteral("demo"), 12.5, QStringLiteral("rival"), 3.0};
        _battle = std::make_unique<BattleOverlay>(*_main, _services->settings);
        // Registered before any window exists, so the first `overlayReady` already has someone to
        // answer it.
        _battle->registerChannel();
        // Told before any overlay opens: kept for the first that gets ready.
        _battle->updateOverlayScore(_scores);
    }
    void cleanup() {
        // Closing is asynchronous: the extra engines must be gone before the battle and services
        // they talk to are destroyed.
        _battle->closeOverlay();
        QTRY_VERIFY(extraEngines().isEmpty());
        _battle.reset();
        _services.reset();
        _mainWidget.reset();
    }

    void theOverlayStartsEmptyAndTakesTheScoresWhenReady() {
        testing::waitFor(_battle->openOverlay());
        QTRY_VERIFY(overlayOf(_battle->getOverlayWindow()) != nullptr);
        OverlayApp* overlay = overlayOf(_battle->getOverlayWindow());
        // "overlayReady" brings the battle's names and scores, scores as real numbers.
        QTRY_COMPARE(overlay->scoreData().value("playerUsername", std::string()), std::string("demo"));
        // The exact dump fixes key order and shows the scores as doubles: 3.0 prints as `3.0`, not
        // `3`.
        QCOMPARE(overlay->scoreData().dump(),
                 std::string(R"({"playerScore":12.5,"playerUsername":"demo","opponentScore":3.0,)"
                             R"("opponentUsername":"rival"})"));
        QTRY_VERIFY(overlay->window()->isVisible());
        // 292x80 is the same size `cornerAwayFrom` is given below.
        QCOMPARE(overlay->window()->size(), QSize(292, 80));

        // 40 is stored as a double field and arrives as a float number in the overlay.
        _scores.opponentScore = 40;
        _battle->updateOverlayScore(_scores);
        QTRY_COMPARE(overlay->opponentScore(), 40.0);
        QVERIFY(overlay->scoreData()["opponentScore"].is_number_float());
    }

    void openingAgainFocusesTheOpenOverlay() {
        testing::waitFor(_battle->openOverlay());
        QTRY_VERIFY(overlayOf(_battle->getOverlayWindow()) != nullptr);
        testing::waitFor(_battle->openOverlay());
        QCoreApplication::processEvents();
        QCOMPARE(extraEngines().size(), 1);
    }

    // Closed with its own button, then opened again: the new overlay gets the current scores.
    void aClosedOverlayReopensWithTheCurrentScores() {
        testing::waitFor(_battle->openOverlay());
        QTRY_VERIFY(overlayOf(_battle->getOverlayWindow()) != nullptr);
        OverlayApp* overlay = overlayOf(_battle->getOverlayWindow());
        QTRY_VERIFY(overlay->window()->isVisible());
        const QPoint close = OverlayApp::closeButtonRect().center().toPoint();
        QTest::mousePress(overlay, Qt::LeftButton, {}, close);
        QTest::mouseRelease(overlay, Qt::LeftButton, {}, close);
        QTRY_VERIFY(extraEngines().isEmpty());

        // Changed while no overlay is open. The reopened overlay must still receive 99 when it
        // reports ready.
        _scores.playerScore = 99;
        _battle->updateOverlayScore(_scores);
        testing::waitFor(_battle->openOverlay());
        QTRY_VERIFY(overlayOf(_battle->getOverlayWindow()) != nullptr);
        QTRY_COMPARE(overlayOf(_battle->getOverlayWindow())->myScore(), 99.0);
    }

    void leavingTheBattleClosesTheOverlay() {
        testing::waitFor(_battle->openOverlay());
        QTRY_VERIFY(overlayOf(_battle->getOverlayWindow()) != nullptr);
        _battle->closeOverlay();
        QTRY_VERIFY(extraEngines().isEmpty());
    }

    void withTheSettingOffNothingOpensAndNoScoreGoes() {
        _services->settings.isGameOverlayActive = false;
        testing::waitFor(_battle->openOverlay());
        QCoreApplication::processEvents();
        QVERIFY(extraEngines().isEmpty());

        // An overlay left open from before still shows, but gets no scores.
        _main->service<MultiWindowService>()->createWindow(QStringLiteral(R"({"type":"overlay"})"));
        QTRY_VERIFY(overlayOf(_battle->getOverlayWindow()) != nullptr);
        OverlayApp* overlay = overlayOf(_battle->getOverlayWindow());
        QTRY_VERIFY(overlay->window()->isVisible());
        _battle->updateOverlayScore(_scores);
        // Kept: a score not sent leaves no trace to wait for, across windows.
        QTest::qWait(50);
        // The default "?" tells a missing key from the empty initial name: an empty string means
        // no score was ever written.
        QCOMPARE(overlay->scoreData().value("playerUsername", std::string("?")), std::string());
    }

    void theOverlayIsTheFirstWindowWhoseArgumentSaysSo() {
        MultiWindowService::setEntryPoint(&startNothing);
        auto* windows = _main->service<MultiWindowService>();
        // With `startNothing`, each window only has an engine. The first is malformed and the
        // second is another type, so only the third's argument marks an overlay. After all close,
        // no overlay window is reported.
        const WindowController broken = windows->createWindow(QStringLiteral("not json"));
        const WindowController other = windows->createWindow(QStringLiteral(R"({"type":"report"})"));
        const WindowController overlay = windows->createWindow(QStringLiteral(R"({"type":"overlay"})"));
        QCOMPARE(_battle->getOverlayWindow()->windowId(), overlay.windowId());
        for (const WindowController& window : {broken, other, overlay})
            WindowEngine::find(window.windowId())->window()->close();
        QTRY_VERIFY(extraEngines().isEmpty());
        QVERIFY(!_battle->getOverlayWindow());
    }

    // The battle answers "overlayReady" alone; any other call from the overlay's channel is ignored.
    void theBattleActsOnlyOnOverlayReady() {
        MultiWindowService::setEntryPoint(&startNothing);
        const WindowController window =
            _main->service<MultiWindowService>()->createWindow(QStringLiteral(R"({"type":"overlay"})"));
        WindowEngine* overlay = WindowEngine::find(window.windowId());
        QStringList heard;
        // Listens on the overlay's side of the channel, so `heard` records what the battle sends
        // to it. `updateScore` and an unknown "hello" sent from here get no reply; "overlayReady"
        // gets exactly one `updateScore` back.
        WindowChannel channel(*overlay, QStringLiteral("overlay_channel"));
        channel.setMethodCallHandler([&heard](const QString& method, const Json&) {
            heard.append(method);
            return Json();
        });
        testing::waitFor(channel.invokeMethod(QStringLiteral("updateScore"), {{"playerScore", 1}}));
        testing::waitFor(channel.invokeMethod(QStringLiteral("hello")));
        // Kept: a call ignored leaves no trace to wait for, across windows.
        QTest::qWait(50);
        QCOMPARE(heard, QStringList());
        testing::waitFor(channel.invokeMethod(QStringLiteral("overlayReady")));
        QTRY_COMPARE(heard, QStringList{QStringLiteral("updateScore")});
        overlay->window()->close();
    }

    void theOverlayKeepsOnlyItsFourValues() {
        MultiWindowService::setEntryPoint(&startWithTestServices);
        QWidget window;
        WindowEngine engine(&window, {QStringLiteral("multi_window"), QStringLiteral("5"), QStringLiteral("{}")}, 5);
        OverlayApp overlay(engine);
        // A new overlay starts with its four values at zero and empty strings, with no score yet.
        QCOMPARE(overlay.scoreData().dump(),
                 std::string(R"({"playerScore":0.0,"playerUsername":"","opponentScore":0.0,"opponentUsername":""})"));
        const WindowEngine::MethodHandler& handler = *engine.channelHandler(QStringLiteral("overlay_channel"));
        // The unknown key is dropped, and the integer 7 is kept as 7.0.
        handler(QStringLiteral("updateScore"), {{"opponentScore", 7}, {"stranger", 1}});
        QCOMPARE(overlay.scoreData().dump(),
                 std::string(R"({"playerScore":0.0,"playerUsername":"","opponentScore":7.0,"opponentUsername":""})"));
        // An unknown method, a payload that is an array, and values of the wrong type each leave
        // all four values as they were.
        handler(QStringLiteral("somethingElse"), {{"playerScore", 3}});
        handler(QStringLiteral("updateScore"), Json::array({1, 2}));
        handler(QStringLiteral("updateScore"), {{"playerScore", "many"}, {"playerUsername", 5}});
        QCOMPARE(overlay.myScore(), 0.0);
        QVERIFY(overlay.scoreData()["playerUsername"] == Json(""));
        // Lets its "overlayReady", which nobody answers here, run out.
        // Kept: its "overlayReady" goes unanswered, and only time lets it run out.
        QTest::qWait(20);
    }

    // The names, the plate and the cards are kept between paints: what shows after a change is
    // what an overlay told the same from the start shows.
    void whatItShowsFollowsEveryChange() {
        MultiWindowService::setEntryPoint(&startWithTestServices);
        const auto picture = &TstOverlay::picture;
        const Json before = {{"playerUsername", "ana"}, {"opponentUsername", "bia"}, {"playerScore", 1},
                             {"opponentScore", 2}};
        const Json renamed = {{"playerUsername", "carla_que_tem_um_nome_longo"}, {"playerScore", 5}};
        const Json after = {{"playerUsername", "carla_que_tem_um_nome_longo"}, {"opponentUsername", "bia"},
                            {"playerScore", 5}, {"opponentScore", 2}};
        // `renamed` omits the opponent's fields and the opponent's score. After `before`, the
        // overlay must still draw "bia" and 2 as if told `after` from the start.
        QVERIFY(picture(before, renamed) == picture(std::nullopt, after));
        QVERIFY(picture(before, renamed) != picture(std::nullopt, before));
    }

    // A new score repaints only its number and the bar: what the display shows after each change is
    // what an overlay shown with the last scores from the start shows.
    void aNewScoreLeavesNothingOfTheOldOnScreen() {
        MultiWindowService::setEntryPoint(&startWithTestServices);
        // Grabs the real window from the screen, so pixels an incremental repaint left behind
        // would show. Each update's posted repaint is flushed before the next update. A null image
        // means the window never showed, or had no alpha.
        const auto onScreen = [](const std::vector<Json>& updates) {
            QWidget window;
            WindowEngine engine(&window, {QStringLiteral("multi_window"), QStringLiteral("5"), QStringLiteral("{}")},
                                5);
            OverlayApp overlay(engine);
            overlay.setGeometry(40, 40, 300, 100);
            overlay.show();
            if (!QTest::qWaitForWindowExposed(&overlay))
                return QImage();
            // A display without alpha has every repaint blend the plate over the last one.
            if (!overlay.windowHandle()->format().hasAlpha())
                return QImage();
            const WindowEngine::MethodHandler& handler = *engine.channelHandler(QStringLiteral("overlay_channel"));
            for (const Json& update : updates) {
                handler(QStringLiteral("updateScore"), update);
                QCoreApplication::sendPostedEvents(&overlay, QEvent::UpdateRequest);
            }
            const QImage shown = overlay.screen()->grabWindow(overlay.winId()).toImage();
            QTest::qWait(20);  // its unanswered "overlayReady" runs out
            return shown;
        };
        const Json names = {{"playerUsername", "ana"}, {"opponentUsername", "bia"}};
        const auto scores = [&](double mine, double theirs) {
            Json all = names;
            all["playerScore"] = mine;
            all["opponentScore"] = theirs;
            return all;
        };
        // A full update, then only the player's score, then only the opponent's. The end state is
        // 1205.5 to 7, compared with an overlay shown only that state.
        const QImage changed = onScreen({scores(3, 1), {{"playerScore", 1205.5}}, {{"opponentScore", 7}}});
        if (changed.isNull())
            QSKIP("no window with alpha on this display");
        QVERIFY(changed == onScreen({scores(1205.5, 7)}));
        QVERIFY(changed != onScreen({scores(3, 1)}));
    }

    // The names read as typed: the overlay shows a name with direction controls as it shows the
    // name without them.
    void namesReadAsTyped_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shown");
        QTest::newRow("an override") << QStringLiteral("\u202Eevil_\u202Cana") << "evil_ana";
        QTest::newRow("marks and isolates")
            << QStringLiteral("\u200Fa\u200Eb\u061Cc\u2067d\u2069\u202Be\u202C") << "abcde";
    }
    void namesReadAsTyped() {
        QFETCH(QString, name);
        QFETCH(QString, shown);
        MultiWindowService::setEntryPoint(&startWithTestServices);
        const auto named = [](const QString& player, const QString& opponent) {
            return Json{{"playerUsername", player.toStdString()}, {"opponentUsername", opponent.toStdString()},
                        {"playerScore", 1}, {"opponentScore", 2}};
        };
        // The stripped name must draw identically. Changing either side alone must change the
        // picture, so both names are drawn.
        const QImage typed = picture(std::nullopt, named(name, name));
        QVERIFY(typed == picture(std::nullopt, named(shown, shown)));
        QVERIFY(typed != picture(std::nullopt, named(QStringLiteral("outro"), shown)));
        QVERIFY(typed != picture(std::nullopt, named(shown, QStringLiteral("outro"))));
    }

    // It opens in a corner of the screen where it hides nothing of the client's window, not over
    // its header at the top left.
    void theOverlayOpensAwayFromTheClient() {
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        // The client covers the top-left three quarters by two thirds of the available area. The
        // overlay must avoid it and still lie fully on the screen.
        _mainWidget->setGeometry(screen.left() + 10, screen.top() + 10, screen.width() * 3 / 4,
                                 screen.height() * 2 / 3);
        _mainWidget->show();
        QWidget* window = openShownOverlay();
        QVERIFY(window != nullptr);
        QVERIFY2(!window->frameGeometry().intersects(_mainWidget->frameGeometry()),
                 qPrintable(QStringLiteral("%1,%2").arg(window->x()).arg(window->y())));
        QVERIFY(screen.contains(window->frameGeometry()));
    }

    // Where the player drags it is where the next overlay opens; a place no screen shows any more
    // is forgotten.
    void theOverlayOpensWhereThePlayerLeftIt() {
        QWidget* window = openShownOverlay();
        QVERIFY(window != nullptr);
        auto* place = window->findChild<OverlayPlace*>();
        QVERIFY(place != nullptr);
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        const QPoint dragged = screen.topLeft() + QPoint(100, 120);
        QSignalSpy saved(place, &OverlayPlace::saved);
        window->move(dragged);
        // The place is saved some time after the move, so the wait allows up to 30 s.
        QVERIFY(saved.wait(30000));
        QCOMPARE(saved.first().first().toPoint(), dragged);

        _battle->closeOverlay();
        QTRY_VERIFY(extraEngines().isEmpty());
        QWidget* again = openShownOverlay();
        QVERIFY(again != nullptr);
        QCOMPARE(again->pos(), dragged);

        auto* stale = again->findChild<OverlayPlace*>();
        // A remembered point lying on none of the given screens is dropped; on the screen it was
        // saved on, it is returned as dragged.
        QVERIFY(!stale->remembered({QRect(screen.right() + 100, 0, 400, 300)}).has_value());
        QCOMPARE(stale->remembered({screen}), std::optional<QPoint>(dragged));
    }

    void theCornerAwayFromTheClient_data() {
        QTest::addColumn<QRect>("client");
        QTest::addColumn<QPoint>("corner");
        // On 1920x1080 with a 292x80 overlay and a 24 px margin, top right is x = 1920 - 24 - 292
        // = 1604, y = 24, and bottom right is y = 1080 - 24 - 80 = 976. When every corner overlaps
        // the client, the first corner tried, top right, is kept.
        QTest::newRow("client at the top left: top right") << QRect(10, 10, 1280, 768) << QPoint(1604, 24);
        QTest::newRow("client at the top right: bottom right") << QRect(1000, 0, 920, 900) << QPoint(1604, 976);
        QTest::newRow("client across the right: top left") << QRect(400, 0, 1520, 1080) << QPoint(24, 24);
        QTest::newRow("client everywhere: the first corner") << QRect(0, 0, 1920, 1080) << QPoint(1604, 24);
    }
    void theCornerAwayFromTheClient() {
        QFETCH(QRect, client);
        QFETCH(QPoint, corner);
        QCOMPARE(OverlayPlace::cornerAwayFrom(QRect(0, 0, 1920, 1080), {client}, QSize(292, 80)), corner);
    }

    void theBarSharesTheScores_data() {
        QTest::addColumn<double>("mine");
        QTest::addColumn<double>("theirs");
        QTest::addColumn<int>("green");
        QTest::addColumn<int>("purple");
        QTest::addColumn<double>("mark");
        // The green and purple sizes are percentages cut to whole numbers: 10 to 20 gives 33 and
        // 66, and 30 to 10 gives 75 and 25. The mark is the player's share, 0.0 when the player
        // has nothing. With no scores at all, both sizes are 1 and the mark sits at 0.5.
        QTest::newRow("no scores yet") << 0.0 << 0.0 << 1 << 1 << 0.5;
        QTest::newRow("three to one") << 30.0 << 10.0 << 75 << 25 << 0.75;
        QTest::newRow("one to two") << 10.0 << 20.0 << 33 << 66 << 1.0 / 3;
        QTest::newRow("nothing on one side") << 0.0 << 10.0 << 0 << 100 << 0.0;
    }
    void theBarSharesTheScores() {
        QFETCH(double, mine);
        QFETCH(double, theirs);
        QFETCH(int, green);
        QFETCH(int, purple);
        QFETCH(double, mark);
        QCOMPARE(OverlayApp::getScoreSizes(mine, theirs), std::make_pair(green, purple));
        QCOMPARE(OverlayApp::getDividerRatio(mine, theirs), mark);
    }
};

QTEST_MAIN(TstOverlay)
#include "tst_overlay.moc"
