#include "first_frame_probe.h"
#include "host_window.h"
#include "main.h"

#include "core/async.h"
#include "core/log.h"
#include "platform/arguments.h"
#include "platform/multi_window.h"
#include "platform/plugin_registry.h"
#include "platform/process_host.h"
#include "platform/window_engine.h"
#include "platform/window_theme.h"
#include "theme/vantor_aura/theme.h"

#include <QApplication>
#include <QDateTime>
#include <QTimer>

using namespace kestrova;

namespace {

QCoro::Task<> startApp(WindowEngine& engine) {
    try {
        co_await appMain(engine);
    } catch (const AppExit& exit) {
        QApplication::exit(exit.code);
    } catch (const std::exception& error) {
        logLine(QStringLiteral("Start-up failed: %1").arg(QString::fromUtf8(error.what())));
        QApplication::exit(1);
    }
}

}  // namespace

int main(int argc, char* argv[]) {
    const qint64 startMs = QDateTime::currentMSecsSinceEpoch();
    platform::attachConsole();
    const platform::ComApartment com;
    QStringList arguments;
    for (const std::string& argument : platform::keepOnlyTheLink(platform::commandLineArguments(argc, argv)))
        arguments.append(QString::fromStdString(argument));
    // Whatever else came with a link must not reach the options Qt reads.
    platform::keepOnlyTheLink(argc, argv);

    qSetMessagePattern(QStringLiteral("%{message}"));
    QApplication application(argc, argv);
    // Hiding the main window or closing the overlay must not end the program.
    QApplication::setQuitOnLastWindowClosed(false);
    installTheme(application);
    FirstFrameProbe::installIfAsked(startMs);

    HostWindow window;
    window.winId();
    if (window.windowHandle() == nullptr)
        return 1;
    platform::applySystemTheme(reinterpret_cast<void*>(window.winId()));

    WindowEngine engine(&window, arguments, 0);
    PluginRegistry::registerAll(engine);
    MultiWindowService::setWindowCreatedCallback(&PluginRegistry::registerExtraWindow);
    MultiWindowService::setEntryPoint(&appMain);

    // Start inside the event loop, so a failed start-up can end it with its exit code.
    QTimer::singleShot(0, &window, [&engine, &window] { runDetached(&window, startApp(engine), QStringLiteral("start-up")); });
    return QApplication::exec();
}
