#pragma once

#include "core/json.h"
#include "shell/window_engine.h"

#include <QObject>

#include <qcoro6/qcoro/qcorotask.h>

#include <functional>

namespace kestrova {

// Delivers a method call to a window of this process on a later turn of the event loop.
// An empty `channel` means the window's own method channel.
QCoro::Task<Json> deliverWindowMethod(qint64 targetWindowId, QString channel, QString method, Json arguments);

// A handle on one window of this process.
class WindowController {
public:
    explicit WindowController(qint64 windowId) : _windowId(windowId) {}
    qint64 windowId() const { return _windowId; }

    // Calls the window's method handler; fails with MethodCallError when it has none or refuses.
    QCoro::Task<Json> invokeMethod(const QString& method, const Json& arguments = Json()) const;
    // Shows the window, on a later turn of the event loop; fails with MethodCallError when it is gone.
    QCoro::Task<> show() const;

private:
    qint64 _windowId;
};

struct WindowInfo {
    qint64 id = 0;
    QString argument;
};

// Extra top-level windows of this process, each running the app in an engine of its own.
class MultiWindowService : public QObject {
    Q_OBJECT
public:
    using EntryPoint = std::function<QCoro::Task<>(WindowEngine&)>;
    using WindowCreatedCallback = std::function<void(WindowEngine&)>;

    explicit MultiWindowService(WindowEngine& engine);

    // Installed once by the host: what every new window's engine runs, and what is registered
    // in it before it starts.
    static void setEntryPoint(EntryPoint entryPoint);
    static void setWindowCreatedCallback(WindowCreatedCallback callback);

    // A hidden window whose engine starts with "multi_window", its id and `argument`.
    WindowController createWindow(const QString& argument);
    // Every extra window that is open, with its argument.
    QList<WindowInfo> subWindows() const;
    WindowController currentController() const { return WindowController(_engine.windowId()); }

private:
    WindowEngine& _engine;
};

// A named method channel between the windows of this process: a call reaches the other windows
// that listen on the same name, and the first of them answers.
class WindowChannel {
public:
    WindowChannel(WindowEngine& engine, QString name) : _engine(engine), _name(std::move(name)) {}

    void setMethodCallHandler(WindowEngine::MethodHandler handler);
    QCoro::Task<Json> invokeMethod(const QString& method, const Json& arguments = Json()) const;

private:
    WindowEngine& _engine;
    QString _name;
};

}  // namespace kestrova
