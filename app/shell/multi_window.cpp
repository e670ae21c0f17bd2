/*
 * Routes method calls between the windows of one process and creates extra windows. An extra
 * window gets a new QWidget and a WindowEngine. The process-wide created callback then runs on
 * that engine, and the entry point is scheduled for it. Callers keep only a WindowController,
 * which holds an id that is looked up again in WindowEngine's registry on each call. Deliveries
 * wait for a zero-length sleep first, so the handler runs on a later turn of the event loop. A
 * window that is gone by then fails the call with MethodCallError.
 */
#include "shell/multi_window.h"

#include "core/async.h"
#include "core/log.h"
#include "shell/window_manager.h"

#include <qcoro6/qcoro/qcorotimer.h>

#include <chrono>

namespace kestrova {

namespace {
// The slots are function-local statics and their setters are static, so every MultiWindowService
// in the process shares one entry point and one created callback.
MultiWindowService::EntryPoint& entryPointSlot() {
    static MultiWindowService::EntryPoint entryPoint;
    return entryPoint;
}
MultiWindowService::WindowCreatedCallback& createdCallbackSlot() {
    static MultiWindowService::WindowCreatedCallback callback;
    return callback;
}
// Process-wide counter starting at 1: an id is never handed out twice in a process, and
// createWindow never hands out 0, which subWindows skips.
qint64 nextWindowId = 1;

// A window whose start-up fails goes away; the rest of the process carries on.
QCoro::Task<> startWindow(MultiWindowService::EntryPoint entryPoint, QPointer<WindowEngine> engine) {
    // The engine arrives as a QPointer, so if the window was deleted while the entry point ran,
    // the catch block sees null instead of a dangling engine.
    try {
        co_await entryPoint(*engine);
    } catch (const std::exception& error) {
        logLine(QStringLiteral("Window failed to start: %1").arg(QString::fromUtf8(error.what())));
        if (engine && engine->window())
            engine->window()->deleteLater();
    }
}
}  // namespace

QCoro::Task<Json> deliverWindowMethod(qint64 targetWindowId, QString channel, QString method, Json arguments) {
    // The zero sleep yields to the event loop, so even a call to the caller's own window runs
    // after the caller's current code has finished.
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    WindowEngine* target = WindowEngine::find(targetWindowId);
    if (target == nullptr)
        throw MethodCallError("No window with id " + std::to_string(targetWindowId));
    const WindowEngine::MethodHandler* handler =
        channel.isEmpty() ? &target->methodHandler() : target->channelHandler(channel);
    // A missing channel and an empty std::function both count as no handler.
    if (handler == nullptr || !*handler)
        throw MethodCallError("No handler for " + method.toStdString());
    co_return (*handler)(method, arguments);
}

QCoro::Task<Json> WindowController::invokeMethod(const QString& method, const Json& arguments) const {
    return deliverWindowMethod(_windowId, QString(), method, arguments);
}

QCoro::Task<> WindowController::show() const {
    // The id is copied before the await, so after resumption it is not read through this.
    const qint64 id = _windowId;
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    WindowEngine* target = WindowEngine::find(id);
    if (target == nullptr)
        throw MethodCallError("No window with id " + std::to_string(id));
    // The engine's window manager is preferred when the engine has one; a bare widget show is the
    // fallback.
    if (auto* manager = target->service<WindowManager>())
        manager->show();
    else if (target->window())
        target->window()->show();
}

MultiWindowService::MultiWindowService(WindowEngine& engine) : _engine(engine) {}

void MultiWindowService::setEntryPoint(EntryPoint entryPoint) {
    entryPointSlot() = std::move(entryPoint);
}

void MultiWindowService::setWindowCreatedCallback(WindowCreatedCallback callback) {
    createdCallbackSlot() = std::move(callback);
}

WindowController MultiWindowService::createWindow(const QString& argument) {
    const qint64 id = nextWindowId++;
    auto* window = new QWidget(nullptr);
    // Closing the window deletes it, and the engine goes with it as the widget's QObject child.
    window->setAttribute(Qt::WA_DeleteOnClose);
    auto* engine = new WindowEngine(window, {QStringLiteral("multi_window"), QString::number(id), argument}, id);
    // The created callback runs before the entry point is scheduled, so what it registers is in
    // place when the entry point starts.
    if (auto& created = createdCallbackSlot())
        created(*engine);
    if (const auto& entryPoint = entryPointSlot())
        runDetached(engine, startWindow(entryPoint, engine), QStringLiteral("window start"));
    return WindowController(id);
}

QList<WindowInfo> MultiWindowService::subWindows() const {
    QList<WindowInfo> list;
    for (WindowEngine* engine : WindowEngine::all()) {
        const QStringList& arguments = engine->arguments();
        // Index 2 is the createWindow argument, after "multi_window" and the id; the size check
        // skips engines built with fewer arguments.
        if (engine->windowId() != 0 && arguments.size() >= 3)
            list.append({engine->windowId(), arguments.at(2)});
    }
    return list;
}

void WindowChannel::setMethodCallHandler(WindowEngine::MethodHandler handler) {
    _engine.setChannelHandler(_name, std::move(handler));
}

QCoro::Task<Json> WindowChannel::invokeMethod(const QString& method, const Json& arguments) const {
    qint64 target = -1;
    for (WindowEngine* engine : WindowEngine::all()) {
        // The caller's own engine is skipped, so a window never answers its own channel call;
        // among the others, the first one in registration order wins.
        if (engine != &_engine && engine->channelHandler(_name) != nullptr) {
            target = engine->windowId();
            break;
        }
    }
    if (target < 0)
        throw MethodCallError("No window listens on " + _name.toStdString());
    co_return co_await deliverWindowMethod(target, _name, method, arguments);
}

}  // namespace kestrova
