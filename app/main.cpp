#include "main.h"

#include "app.h"
#include "app_services.h"
#include "core/app_config.h"
#include "core/json.h"
#include "core/log.h"
#include "core/services/preferences_store.h"
#include "extensions/window_controller_extension.h"
#include "platform/single_instance.h"
#include "platform/url_scheme.h"
#include "services/auto_updater.h"
#include "services/error_reporter.h"
#include "shell/tray_toast_notifier.h"
#include "shell/window_engine.h"
#include "shell/window_manager.h"
#include "ui/overlay/overlay_app.h"
#include "ui/overlay/overlay_place.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocale>
#include <QPointer>

namespace kestrova {

namespace {

constexpr QSize kOverlaySize(292, 80);
constexpr QSize kMainWindowSize(1280, 768);

void startOverlay(WindowEngine& engine, const QString& preferencesFile) {
    WindowManager& window = *engine.service<WindowManager>();
    window.setSize(kOverlaySize);
    window.setAlwaysOnTop(true);
    window.setTranslucentBackground(true);
    window.setFrameless();
    window.setResizable(false);
    // It shows what the main window tells it and keeps its place: no services of its own.
    auto* overlay = new OverlayApp(engine);
    overlay->setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    engine.setRootView(overlay);
    // Away from the client's window, or where the player left it last.
    auto* place = new OverlayPlace(window.window(), preferencesFile);
    window.waitUntilReadyToShow([&window, place] {
        place->place();
        window.show();
        window.focus();
    });
}

// A step that is not essential logs its failure and start-up goes on.
template <typename F>
void optionalStep(const char* step, F&& body) {
    try {
        body();
    } catch (const std::exception& error) {
        logLine(QStringLiteral("%1 failed: %2").arg(QLatin1String(step), QString::fromUtf8(error.what())));
    }
}

// What the main window's start does once its first frame is on screen: none of it is seen, and
// before that frame it would only compete with it (the update key alone loads the crypto library's
// configuration and providers).
void startAfterFirstFrame(WindowEngine& engine, App& app) {
    optionalStep("URL scheme registration", [] {
        platform::registerUrlScheme(QDir::toNativeSeparators(QCoreApplication::applicationFilePath()).toStdString());
    });
    optionalStep("Auto-update", [&] {
        AutoUpdater* updater = engine.addService(std::make_unique<AutoUpdater>());
        QObject::connect(updater, &AutoUpdater::updateReady, &app, &App::offerUpdate);
        QObject::connect(&app, &App::installUpdateRequested, updater, [updater] { updater->runInstaller(); });
        updater->start();
    });
}

// The main window's start, in order.
QCoro::Task<> startMainWindow(WindowEngine& engine, ServicesFactory makeServices) {
    std::unique_ptr<AppServices> services = makeServices();
    // The heroes' file, before any hero is drawn.
    co_await services->heroes.prefetch();

    // A second start hands its arguments to the running instance and ends without a window.
    auto* instance = engine.addService(std::make_unique<SingleInstance>(AppConfig::current().instanceName));
    if (!instance->isFirstInstance())
        throw AppExit(instance->forwardArguments(engine.arguments()) ? 0 : 1);

    WindowManager& window = *engine.service<WindowManager>();
    window.setSize(kMainWindowSize);
    window.setMinimumSize(kMainWindowSize);
    window.setMaximumSize(kMainWindowSize);
    window.setTitle(QStringLiteral("Kestrova"));
    window.waitUntilReadyToShow([&window] {
        window.show();
        window.focus();
        window.setPreventClose(true);
    });

    optionalStep("Tray", [&] { services->tray.init(window); });
    optionalStep("Notifications", [&] { initPushToasts(services->ntfy, window, services->tray.trayIcon()); });
    services->settings.loadSettings();

    optionalStep("Error reporting", [&] { engine.addService(std::make_unique<ErrorReporter>())->install(); });

    auto* app = new App(std::move(services), &window);
    engine.setRootView(app);
    QObject::connect(instance, &SingleInstance::argumentsReceived, app, &App::onSecondInstance);
    window.afterFirstFrame([engine = QPointer<WindowEngine>(&engine), app = QPointer<App>(app)] {
        if (engine != nullptr && app != nullptr)
            startAfterFirstFrame(*engine, *app);
    });

    // From here on the app's own title bar replaces the system's.
    window.waitUntilReadyToShow([&window] { window.setFrameless(); });
    co_return;
}

}  // namespace

WindowRole windowRoleFor(const QStringList& arguments) {
    if (arguments.isEmpty() || arguments.first() != QLatin1String("multi_window"))
        return WindowRole::Main;
    if (arguments.size() < 3)
        throw WindowArgumentError("Extra window started without its argument");
    const QString& text = arguments.at(2);
    if (text.isEmpty())
        return WindowRole::Main;
    const std::optional<Json> argument = parseJson(text);
    if (!argument)
        throw WindowArgumentError("Extra window argument is not JSON: " + text.toStdString());
    if (!argument->is_object())
        throw WindowArgumentError("Extra window argument is not a JSON object: " + text.toStdString());
    const auto type = argument->find("type");
    if (type != argument->end() && type->is_string() && type->get<std::string>() == "overlay")
        return WindowRole::Overlay;
    return WindowRole::Main;
}

QCoro::Task<> appMain(WindowEngine& engine) {
    return appMainWith(engine, WindowStart());
}

QCoro::Task<> appMainWith(WindowEngine& engine, WindowStart start) {
    WindowControllerExtension::initialize(engine);
    if (windowRoleFor(engine.arguments()) == WindowRole::Overlay) {
        startOverlay(engine,
                     start.preferencesFile.isEmpty() ? PreferencesStore::defaultFilePath() : start.preferencesFile);
        co_return;
    }
    ServicesFactory makeServices = start.makeServices;
    if (!makeServices)
        makeServices = [] { return std::make_unique<AppServices>(); };
    co_await startMainWindow(engine, std::move(makeServices));
}

}  // namespace kestrova
