/*
 * Routes this window's method calls to its WindowManager: "window_focus" and "window_close" answer
 * with an empty Json, and any other name throws MethodCallError.
 */
#include "extensions/window_controller_extension.h"

#include "core/log.h"
#include "shell/window_engine.h"
#include "shell/window_manager.h"

namespace kestrova {

void WindowControllerExtension::initialize(WindowEngine& engine) {
    WindowManager* windowManager = engine.service<WindowManager>();
    // The manager is captured as the engine gives it; each call logs the method name and the
    // manager's description before dispatching.
    engine.setMethodHandler([windowManager](const QString& method, const Json&) -> Json {
        logLine(QStringLiteral("WindowControllerExtension: ") + method);
        logLine(windowManager->describe());
        if (method == QLatin1String("window_focus")) {
            windowManager->focus();
            return Json();
        }
        if (method == QLatin1String("window_close")) {
            windowManager->close();
            return Json();
        }
        throw MethodCallError("Not implemented method: " + method.toStdString());
    });
}

}  // namespace kestrova
