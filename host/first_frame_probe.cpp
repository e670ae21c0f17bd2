/*
 * Measures how soon the first visible frame appears and reports navigation, both by printing lines
 * to standard output for bench and test harnesses. installIfAsked puts one probe on the whole
 * application as an event filter. That probe waits for the first paint into an exposed top-level
 * window, then prints a JSON line about the visible windows, once, after the paint has ended.
 * followNavigationIfAsked is a separate static path: it hooks the App's router so that each
 * navigation prints the current path.
 */
#include "first_frame_probe.h"

#include "app.h"
#include "app_services.h"
#include "core/json.h"
#include "shell/window_engine.h"

#include <QApplication>
#include <QDateTime>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdio>

namespace kestrova {

// The application is the parent, so the probe lives as long as the application does and is deleted
// with it.
FirstFrameProbe::FirstFrameProbe(qint64 processStartMs) : QObject(qApp), _startMs(processStartMs) {}

namespace {
void reportNavigation(const StackRouter& router) {
    std::printf("navigation %s\n", qPrintable(router.currentPath()));
    std::fflush(stdout);
}
}  // namespace

// Does nothing unless the engine's root view is an App and the variable is set.
void FirstFrameProbe::followNavigationIfAsked(WindowEngine& engine) {
    auto* app = qobject_cast<App*>(engine.rootView());
    if (app == nullptr || qEnvironmentVariableIsEmpty("KESTROVA_REPORT_NAVIGATION"))
        return;
    AppRouter& router = app->services().router;
    // The App is the context object, so the connection ends with it. A router that already has a
    // stack reports its current path at once, because no change signal will come for that first
    // page.
    QObject::connect(&router, &StackRouter::navigationChanged, app, [&router] { reportNavigation(router); });
    if (!router.stack().empty())
        reportNavigation(router);
}

void FirstFrameProbe::installIfAsked(qint64 processStartMs) {
    if (qEnvironmentVariableIsEmpty("KESTROVA_REPORT_FIRST_FRAME"))
        return;
    // Filtering on qApp lets the probe see the paint events of every widget.
    qApp->installEventFilter(new FirstFrameProbe(processStartMs));
}

// Always returns false, so no paint is ever blocked. Once _done is set, every later event passes
// straight through.
bool FirstFrameProbe::eventFilter(QObject* watched, QEvent* event) {
    if (_done || event->type() != QEvent::Paint || !watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    // Only a frame painted into a window that is on screen counts: before that nobody sees it.
    if (!widget->isWindow() || widget->windowHandle() == nullptr || !widget->windowHandle()->isExposed())
        return false;
    // Set before the report is queued, so later paints cannot queue a second report.
    _done = true;
    // Report after the paint has finished, so the frame is complete.
    QTimer::singleShot(0, this, [this] {
        Json windows = Json::array();
        // Only windows that are visible at report time are listed.
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (!top->isVisible())
                continue;
            windows.push_back({{"title", top->windowTitle().toStdString()},
                               {"width", top->width()},
                               {"height", top->height()},
                               {"frameless", top->windowFlags().testFlag(Qt::FramelessWindowHint)},
                               {"alwaysOnTop", top->windowFlags().testFlag(Qt::WindowStaysOnTopHint)}});
        }
        // Example: a start time of 1000 and a report at 1350 give firstFrameMs 350.
        const Json report = {{"firstFrameMs", QDateTime::currentMSecsSinceEpoch() - _startMs}, {"windows", windows}};
        std::printf("first-frame %s\n", report.dump().c_str());
        std::fflush(stdout);
        if (!qEnvironmentVariableIsEmpty("KESTROVA_EXIT_AFTER_FIRST_FRAME"))
            QApplication::exit(0);
    });
    return false;
}

}  // namespace kestrova
