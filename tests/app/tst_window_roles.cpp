/*
 * Tests how a window's role is read from its start arguments, how the main and overlay windows
 * look once started, how extra windows run in engines of their own, which window methods answer,
 * how channel calls pass between windows, and the order plugins register in. TestWindow pairs a
 * widget it holds with a WindowEngine made over it and registers either every plugin or the
 * extra-window set; start must come after construction and runs the app's entry point through
 * startWithTestServices. The build counter that function bumps is static and shared by every test
 * in the run, so tests compare it before and after rather than against zero.
 */
#include "main.h"

#include "app.h"
#include "app_services.h"
#include "core/json.h"
#include "services/auto_updater.h"
#include "shell/multi_window.h"
#include "shell/plugin_registry.h"
#include "shell/window_engine.h"
#include "shell/window_manager.h"
#include "test_support.h"
#include "ui/overlay/overlay_app.h"
#include "wait.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace kestrova;
using kestrova::testing::LogCapture;

namespace {

// How many times a window's start built services.
int& servicesBuilt() {
    // Lives for the whole run, so its value includes every earlier test's windows.
    static int built = 0;
    return built;
}

// The app's entry point over services of the test's own (an empty preferences folder, an
// in-memory keyring), never the user's.
QCoro::Task<> startWithTestServices(WindowEngine& engine) {
    // Static, so every start in the run, extra windows included, shares one folder, removed only
    // when the program ends.
    static QTemporaryDir folder;
    WindowStart start = testing::windowStartIn(folder.path());
    // The original maker is copied into the lambda because start is moved away below; each call
    // counts once and then builds as before.
    start.makeServices = [make = start.makeServices] {
        ++servicesBuilt();
        return make();
    };
    // Awaiting passes an exception from the entry point on to the caller, which the
    // malformed-argument test relies on.
    co_await appMainWith(engine, std::move(start));
}

struct TestWindow {
    std::unique_ptr<QWidget> widget = std::make_unique<QWidget>();
    WindowEngine* engine = nullptr;

    explicit TestWindow(const QStringList& arguments, bool mainWindow = true) {
        // An extra window gets id 77, the number the channel test also passes as its second
        // argument.
        engine = new WindowEngine(widget.get(), arguments, mainWindow ? 0 : 77);
        if (mainWindow)
            PluginRegistry::registerAll(*engine);
        else
            PluginRegistry::registerExtraWindow(*engine);
    }
    // Two passes of the event loop after start: the second runs work that the first one queued.
    void start() {
        testing::waitFor(startWithTestServices(*engine));
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
};

// Counts visible top-level widgets, so a stray second window shows up as a count above one.
QList<QWidget*> visibleWindows() {
    QList<QWidget*> windows;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible())
            windows.append(widget);
    return windows;
}

}  // namespace

class WindowRolesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Overlay only when "multi_window", an id and a JSON object whose "type" is the text "overlay"
    // come first; extra keys are fine, while an empty argument, another type, a numeric type or a
    // leading extra argument give main. Fewer than three arguments, text that is not JSON, a list
    // or a bare string throw.
    void roleTest_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("expected");
        const QString overlay = QStringLiteral(R"({"type":"overlay"})");
        QTest::newRow("no arguments") << QStringList{} << "main";
        QTest::newRow("a link") << QStringList{"kestrova://dashboard/store"} << "main";
        QTest::newRow("overlay") << QStringList{"multi_window", "1", overlay} << "overlay";
        QTest::newRow("overlay with more keys")
            << QStringList{"multi_window", "1", R"({"a":1,"type":"overlay"})"} << "overlay";
        QTest::newRow("empty argument") << QStringList{"multi_window", "1", ""} << "main";
        QTest::newRow("other type") << QStringList{"multi_window", "1", R"({"type":"other"})"} << "main";
        QTest::newRow("type not text") << QStringList{"multi_window", "1", R"({"type":1})"} << "main";
        QTest::newRow("overlay not first") << QStringList{"x", "multi_window", "1", overlay} << "main";
        QTest::newRow("too few") << QStringList{"multi_window", "1"} << "error";
        QTest::newRow("only the word") << QStringList{"multi_window"} << "error";
        QTest::newRow("not JSON") << QStringList{"multi_window", "1", "abc"} << "error";
        QTest::newRow("a list") << QStringList{"multi_window", "1", "[1]"} << "error";
        QTest::newRow("a text") << QStringList{"multi_window", "1", R"("overlay")"} << "error";
    }

    void roleTest() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, expected);
        QString actual;
        // Every role other than Overlay reads as "main"; only WindowArgumentError becomes "error",
        // and any other exception fails the test.
        try {
            actual =
                windowRoleFor(arguments) == WindowRole::Overlay ? QStringLiteral("overlay") : QStringLiteral("main");
        } catch (const WindowArgumentError&) {
            actual = QStringLiteral("error");
        }
        QCOMPARE(actual, expected);
    }

    void mainRoleOpensTheFixedWindow() {
        TestWindow window({});
        window.start();
        QWidget* widget = window.widget.get();
        QVERIFY(widget->isVisible());
        QCOMPARE(widget->windowTitle(), QStringLiteral("Kestrova"));
        // Equal size, minimum and maximum mean the main window cannot be resized.
        QCOMPARE(widget->size(), QSize(1280, 768));
        QCOMPARE(widget->minimumSize(), QSize(1280, 768));
        QCOMPARE(widget->maximumSize(), QSize(1280, 768));
        QVERIFY(window.engine->rootView() != nullptr);
        QCOMPARE(visibleWindows().size(), 1);
        // The updater comes once the window has shown its first frame.
        QTRY_VERIFY(window.engine->service<AutoUpdater>() != nullptr);
    }

    void overlayRoleOpensOnlyTheOverlay() {
        TestWindow window({"multi_window", "1", R"({"type":"overlay"})"});
        window.start();
        QWidget* widget = window.widget.get();
        QVERIFY(widget->isVisible());
        // The overlay is likewise fixed, at 292 by 80, frameless, always on top and translucent.
        QCOMPARE(widget->size(), QSize(292, 80));
        QVERIFY(widget->windowFlags().testFlag(Qt::FramelessWindowHint));
        QVERIFY(widget->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(widget->testAttribute(Qt::WA_TranslucentBackground));
        QCOMPARE(widget->minimumSize(), QSize(292, 80));
        QCOMPARE(widget->maximumSize(), QSize(292, 80));
        auto* overlay = qobject_cast<OverlayApp*>(window.engine->rootView());
        QVERIFY(overlay != nullptr);
        QCOMPARE(overlay->locale().name(), QStringLiteral("en_US"));
        QCOMPARE(visibleWindows().size(), 1);
    }

    void malformedExtraWindowFailsStartUp() {
        TestWindow window({"multi_window", "1", "abc"});
        // The failure escapes through waitFor before anything is shown.
        QVERIFY_THROWS_EXCEPTION(WindowArgumentError, testing::waitFor(startWithTestServices(*window.engine)));
        QVERIFY(!window.widget->isVisible());
    }

    void extraWindowRunsTheAppInItsOwnEngine() {
        TestWindow main({});
        // Set before the main window starts, so each extra window it creates registers the
        // extra-window plugins and starts over test services.
        MultiWindowService::setWindowCreatedCallback(&PluginRegistry::registerExtraWindow);
        MultiWindowService::setEntryPoint(&startWithTestServices);
        main.start();
        // Read right after the main start; later builds would show as a rise above this value.
        const int builtForMain = servicesBuilt();
        QVERIFY(builtForMain > 0);

        auto* multiWindow = main.engine->service<MultiWindowService>();
        const WindowController controller = multiWindow->createWindow(QStringLiteral(R"({"type":"overlay"})"));
        QTRY_COMPARE(visibleWindows().size(), 2);
        // Found by id while the window lives; once it closes, find gives null.
        WindowEngine* extra = WindowEngine::find(controller.windowId());
        QVERIFY(extra != nullptr);
        QCOMPARE(extra->window()->size(), QSize(292, 80));
        // An extra window gets the two services and nothing else.
        QVERIFY(extra->service<WindowManager>() != nullptr);
        QVERIFY(extra->service<MultiWindowService>() != nullptr);
        // The overlay builds no services: it shows what the main window tells it.
        auto* mainApp = qobject_cast<App*>(main.engine->rootView());
        auto* overlay = qobject_cast<OverlayApp*>(extra->rootView());
        QVERIFY(mainApp != nullptr && overlay != nullptr);
        // Unchanged after the overlay started, so its start never called the service maker.
        QCOMPARE(servicesBuilt(), builtForMain);

        const QList<WindowInfo> windows = multiWindow->subWindows();
        // Lists only the windows created from here, not the main one, with the argument each was
        // given.
        QCOMPARE(windows.size(), 1);
        QCOMPARE(windows.first().argument, QStringLiteral(R"({"type":"overlay"})"));

        testing::waitFor(controller.invokeMethod(QStringLiteral("window_close")));
        QTRY_COMPARE(visibleWindows().size(), 1);
        QTRY_VERIFY(WindowEngine::find(controller.windowId()) == nullptr);

        // A malformed argument ends only that window's start-up.
        LogCapture log;
        // A malformed argument removes only that window's engine; the main window stays up and the
        // failure is logged.
        const WindowController broken = multiWindow->createWindow(QStringLiteral("abc"));
        QTRY_VERIFY(WindowEngine::find(broken.windowId()) == nullptr);
        QVERIFY(log.containsText(QStringLiteral("Window failed to start")));
        QCOMPARE(visibleWindows().size(), 1);
    }

    void windowMethodsFocusCloseAndRefuseTheRest() {
        TestWindow window({});
        window.start();
        const WindowController controller(window.engine->windowId());
        {
            LogCapture log;
            // Hidden first, so that becoming visible again shows window_focus brought it back.
            window.widget->hide();
            testing::waitFor(controller.invokeMethod(QStringLiteral("window_focus")));
            QVERIFY(window.widget->isVisible());
            QVERIFY(log.contains(QStringLiteral("WindowControllerExtension: window_focus")));
        }
        try {
            testing::waitFor(controller.invokeMethod(QStringLiteral("window_maximize")));
            QFAIL("an unknown method must fail");
        } catch (const MethodCallError& error) {
            QCOMPARE(QString::fromUtf8(error.what()), QStringLiteral("Not implemented method: window_maximize"));
        }
        // Closing hides the main window while a tray can bring it back, and ends the app otherwise.
        QList<int> exits;
        auto* app = qobject_cast<App*>(window.engine->rootView());
        QVERIFY(app != nullptr);
        TrayService& tray = app->services().tray;
        // Replaced so that a close records its exit code instead of ending the test process.
        tray.setExitHandler([&exits](int code) { exits.append(code); });
        testing::waitFor(controller.invokeMethod(QStringLiteral("window_close")));
        // Which branch runs depends on whether a tray is available where the test runs.
        if (tray.canBringWindowBack()) {
            QVERIFY(!window.widget->isVisible());
            QVERIFY(exits.isEmpty());
        } else {
            QCOMPARE(exits, QList<int>{0});
        }
    }

    void channelCallsReachTheOtherWindowQueued() {
        TestWindow main({});
        TestWindow overlay({"multi_window", "77", R"({"type":"overlay"})"}, false);
        QStringList received;
        // The channel object here is a temporary gone at the end of the statement, yet the call
        // below still reaches this handler, so the handler stays registered under the engine and
        // name.
        WindowChannel(*main.engine, QStringLiteral("overlay_channel"))
            .setMethodCallHandler([&received](const QString& method, const Json& arguments) -> Json {
                received.append(method + QString::fromStdString(arguments.dump()));
                return Json("ok");
            });
        WindowChannel fromOverlay(*overlay.engine, QStringLiteral("overlay_channel"));
        auto task = fromOverlay.invokeMethod(QStringLiteral("overlayReady"), Json{{"a", 1}});
        // Nothing is delivered inside the caller's turn of the event loop.
        QVERIFY(received.isEmpty());
        // The reply "ok" comes back as its JSON text, quotes included.
        QCOMPARE(testing::dumped(testing::waitFor(task)), QStringLiteral("\"ok\""));
        QCOMPARE(received, QStringList{QStringLiteral(R"(overlayReady{"a":1})")});

        // The caller's own handler is never its own peer.
        WindowChannel lonely(*main.engine, QStringLiteral("nobody_else"));
        lonely.setMethodCallHandler([](const QString&, const Json&) { return Json(); });
        QVERIFY_THROWS_EXCEPTION(MethodCallError, testing::waitFor(lonely.invokeMethod(QStringLiteral("x"))));
    }

    void pluginsRegisterInTheHostOrder() {
        const auto& plugins = PluginRegistry::mainWindowPlugins();
        // Orders run 1 to 21 with no gaps, so index i holds order i+1; index 2 is the third
        // plugin.
        QCOMPARE(plugins.size(), size_t(21));
        for (size_t i = 0; i < plugins.size(); ++i)
            QCOMPARE(plugins[i].order, int(i + 1));
        QCOMPARE(QString::fromLatin1(plugins[2].role), QStringLiteral("extra windows"));
        QCOMPARE(QString::fromLatin1(plugins[11].role), QStringLiteral("error reports"));
        // The error reports entry keeps its place in the order but has no registrar.
        QVERIFY(plugins[11].registrar == nullptr);
        QCOMPARE(QString::fromLatin1(plugins[17].role), QStringLiteral("window manager"));
        QCOMPARE(QString::fromLatin1(plugins[20].role), QStringLiteral("single instance"));
    }
};

QTEST_MAIN(WindowRolesTest)
#include "tst_window_roles.moc"
