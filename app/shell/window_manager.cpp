/*
 * Wraps one top-level widget and forwards most requests straight to it. The manager is a child of
 * the window, so it is deleted with it, and it filters the window's own events for two jobs:
 * spotting the first frame painted while the native window is exposed, and holding back close
 * events while prevent-close is on and destroy() has not been called. Work queued with
 * afterFirstFrame waits for that frame or for kFirstFrameWaitMs, whichever comes first, and is
 * then drained once. Deferred callbacks go through guarded with a label naming the stage.
 */
#include "shell/window_manager.h"

#include "core/error_sink.h"

#include <QCloseEvent>
#include <QTimer>
#include <QWindow>

#include <utility>

namespace kestrova {

// The filter sees each event of the window before the widget handles it, which is what lets a
// close be refused.
WindowManager::WindowManager(QWidget* window) : QObject(window), _window(window) {
    window->installEventFilter(this);
}

void WindowManager::setSize(QSize size) {
    _window->resize(size);
}

void WindowManager::setMinimumSize(QSize size) {
    _window->setMinimumSize(size);
}

void WindowManager::setMaximumSize(QSize size) {
    _window->setMaximumSize(size);
}

void WindowManager::setTitle(const QString& title) {
    _window->setWindowTitle(title);
}

void WindowManager::setFlag(Qt::WindowType flag, bool on) {
    // Changing flags re-creates the native window and hides it; keep what the user saw.
    const bool wasVisible = _window->isVisible();
    _window->setWindowFlag(flag, on);
    if (wasVisible)
        _window->show();
}

void WindowManager::setAlwaysOnTop(bool onTop) {
    setFlag(Qt::WindowStaysOnTopHint, onTop);
}

void WindowManager::setTranslucentBackground(bool translucent) {
    _window->setAttribute(Qt::WA_TranslucentBackground, translucent);
}

void WindowManager::setFrameless() {
    setFlag(Qt::FramelessWindowHint, true);
}

// True lifts every size limit, including ones set through setMinimumSize or setMaximumSize; false
// pins both limits to the current size, so a later setSize is held to that size until resizing is
// allowed again.
void WindowManager::setResizable(bool resizable) {
    if (resizable) {
        _window->setMinimumSize(0, 0);
        _window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    } else {
        _window->setFixedSize(_window->size());
    }
}

void WindowManager::show() {
    _window->show();
}

void WindowManager::hide() {
    _window->hide();
}

void WindowManager::focus() {
    // Brought to the front by a link or a toast: a minimised window must come back, too.
    if (_window->isMinimized())
        _window->setWindowState(_window->windowState() & ~Qt::WindowMinimized);
    // Clearing only the minimised bit keeps a maximised state; show, raise and activate then bring
    // the window forward and give it focus, in that order.
    _window->show();
    _window->raise();
    _window->activateWindow();
}

void WindowManager::minimize() {
    _window->showMinimized();
}

void WindowManager::maximize() {
    _window->showMaximized();
}

void WindowManager::restore() {
    _window->showNormal();
}

bool WindowManager::isMaximized() const {
    return _window->isMaximized();
}

bool WindowManager::isVisible() const {
    return _window->isVisible();
}

bool WindowManager::isFrameless() const {
    return _window->windowFlags().testFlag(Qt::FramelessWindowHint);
}

bool WindowManager::isAlwaysOnTop() const {
    return _window->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

// Before the native window exists there is no handle, and the request does nothing.
void WindowManager::startDragging() {
    if (QWindow* handle = _window->windowHandle())
        handle->startSystemMove();
}

void WindowManager::close() {
    _window->close();
}

void WindowManager::destroy() {
    // Set before closing so the event filter lets this close through even with prevent-close on;
    // it is never cleared.
    _destroying = true;
    _window->close();
}

void WindowManager::waitUntilReadyToShow(std::function<void()> callback) {
    // Options take effect on the event loop; the callback runs after them.
    QTimer::singleShot(0, this, [callback = std::move(callback)] { guarded(QStringLiteral("ready to show"), callback); });
}

// Once a frame has been shown, or the wait has run out, a callback is only posted to the event
// loop; because `this` is the timer's context, it is dropped if the manager goes first.
void WindowManager::afterFirstFrame(std::function<void()> callback) {
    if (_framed) {
        QTimer::singleShot(
            0, this, [callback = std::move(callback)] { guarded(QStringLiteral("after first frame"), callback); });
        return;
    }
    // Only the first queued callback starts the fallback timer; later ones join that batch. If a
    // paint drains the batch at, say, 200 ms, the timer still fires at 3000 ms, but the list is
    // empty by then and nothing runs twice.
    if (_afterFirstFrame.empty())
        QTimer::singleShot(kFirstFrameWaitMs, this, &WindowManager::runAfterFirstFrame);
    _afterFirstFrame.push_back(std::move(callback));
}

void WindowManager::runAfterFirstFrame() {
    _framed = true;
    // The list is swapped out before running, and callbacks run in the order they were added; a
    // callback that queues more work sees _framed set and is posted instead.
    for (const std::function<void()>& callback : std::exchange(_afterFirstFrame, {}))
        guarded(QStringLiteral("after first frame"), callback);
}

QString WindowManager::describe() const {
    return QStringLiteral("WindowManager(title: %1, visible: %2)")
        .arg(_window->windowTitle(), _window->isVisible() ? QStringLiteral("true") : QStringLiteral("false"));
}

bool WindowManager::eventFilter(QObject* watched, QEvent* event) {
    // A frame painted into a window on screen; what waits for it runs once that paint is done.
    if (watched == _window && event->type() == QEvent::Paint && !_framed && _window->windowHandle() != nullptr &&
        _window->windowHandle()->isExposed()) {
        // Set at once so further paints post no second drain; the drain itself is deferred so it
        // runs after this paint has finished.
        _framed = true;
        QTimer::singleShot(0, this, &WindowManager::runAfterFirstFrame);
    }
    // A close from the user or from close() is refused and reported through closeRequested;
    // returning true keeps the widget from seeing it.
    if (watched == _window && event->type() == QEvent::Close && _preventClose && !_destroying) {
        event->ignore();
        Q_EMIT closeRequested();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace kestrova
