#include "main.h"
#include "first_frame_probe.h"
#include "host_window.h"

#include "core/async.h"
#include "core/log.h"
#include "core/log_sink.h"
#include "platform/arguments.h"
#include "platform/process_host.h"
#include "platform/window_theme.h"
#include "shell/multi_window.h"
#include "shell/plugin_registry.h"
#include "shell/window_engine.h"
#include "theme/vantor_aura/theme.h"

#include <QApplication>
#include <QDateTime>
#include <QTimer>

#if defined(KESTROVA_BENCH_DRIVER)
#include "bench_driver.h"
#endif

#if defined(__GLIBC__)
#include <malloc.h>
#endif

using namespace kestrova;

namespace {

QCoro::Task<> startApp(WindowEngine& engine) {
    try {
        co_await appMain(engine);
        FirstFrameProbe::followNavigationIfAsked(engine);
#if defined(KESTROVA_BENCH_DRIVER)
        BenchDriver::start(engine);
#endif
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
#if defined(__GLIBC__)
    // Window-sized buffers (a page fading in, a snapshot) come and go. With the threshold fixed they
    // always get pages of their own, handed back when freed; by default the C library raises it at
    // the first such free and from then on keeps up to twice that size of freed heap for good.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
    platform::attachConsole();
    const platform::ComApartment com;
    QStringList arguments;
    for (const std::string& argument : platform::keepOnlyTheLink(platform::commandLineArguments(argc, argv)))
        arguments.append(QString::fromStdString(argument));
    // Whatever else came with a link must not reach the options Qt reads.
    platform::keepOnlyTheLink(argc, argv);

    qSetMessagePattern(QStringLiteral("%{message}"));
    // Every window is painted in software. This also keeps the video's frames converted on the CPU:
    // otherwise Qt opens an OpenGL context just for that, which without a GPU driver pulls in a
    // software renderer of some 70 MB and a thread per core.
    QCoreApplication::setAttribute(Qt::AA_ForceRasterWidgets);
    platform::prepareDisplay();
    QApplication application(argc, argv);
    // Console lines leave in batches: every frame of the real-time link is logged.
    const LogSink logSink;
    // Hiding the main window or closing the overlay must not end the program.
    QApplication::setQuitOnLastWindowClosed(false);
    installTheme(application);
    FirstFrameProbe::installIfAsked(startMs);

    int code = 0;
    {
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
        QTimer::singleShot(0, &window,
                           [&engine, &window] { runDetached(&window, startApp(engine), QStringLiteral("start-up")); });
        code = QApplication::exec();
    }
    // A request the window's services aborted as they went (an update check still under way) hands
    // its end to the event loop: let it end, so that no task is left waiting for good.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return code;
}
