#include "main.h"

#include "app.h"
#include "core/json.h"
#include "extensions/window_controller_extension.h"
#include "providers/notifier_scope.h"
#include "settings/global_settings.h"
#include "platform/window_engine.h"
#include "platform/window_manager.h"
#include "ui/overlay_app.h"

#include <QLocale>

namespace kestrova {

namespace {

constexpr QSize kOverlaySize(292, 80);
constexpr QSize kMainWindowSize(1280, 768);

void startOverlay(WindowEngine& engine) {
    WindowManager& window = *engine.service<WindowManager>();
    window.setSize(kOverlaySize);
    window.setAlwaysOnTop(true);
    window.setTranslucentBackground(true);
    window.setFrameless();
    window.setResizable(false);
    window.waitUntilReadyToShow([&window] {
        window.show();
        window.focus();
    });
    auto* overlay = new OverlayApp(engine);
    overlay->setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    engine.setRootView(overlay);
}

// The main window's start, in order; a step that is not essential logs its failure and start-up
// goes on.
QCoro::Task<> startMainWindow(WindowEngine& engine) {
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

    GlobalSettings::instance().loadSettings();

    auto* scope = new NotifierScope;
    scope->setChild(new App(&window, scope));
    engine.setRootView(scope);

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
    WindowControllerExtension::initialize(engine);
    if (windowRoleFor(engine.arguments()) == WindowRole::Overlay) {
        startOverlay(engine);
        co_return;
    }
    co_await startMainWindow(engine);
}

}  // namespace kestrova
