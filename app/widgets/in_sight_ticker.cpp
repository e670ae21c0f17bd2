#include "widgets/in_sight_ticker.h"

#include "core/error_sink.h"
#include "widgets/kept_picture.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace kestrova {

InSightTicker::InSightTicker(QWidget* widget, std::chrono::milliseconds interval, std::function<void()> tick)
    : QObject(widget), _widget(widget), _tick(std::move(tick)) {
    _timer.setInterval(interval);
    connect(&_timer, &QTimer::timeout, this, [this] {
        if (_tick)
            guarded(QStringLiteral("ticker"), _tick);
    });
    watch();
    follow();
}

bool InSightTicker::inSight(const QWidget& widget) {
    const QWidget* window = widget.window();
    if (!widget.isVisible() || window->isMinimized())
        return false;
    if (const QWindow* handle = window->windowHandle(); handle == nullptr || !handle->isExposed())
        return false;
    return !KeptPicture::partInSight(widget).isEmpty();
}

// The widget, every widget above it and the window's native window: their moves, resizes, shows,
// hides, minimising and exposure decide whether it can be seen.
void InSightTicker::watch() {
    for (const QPointer<QObject>& watched : _watched)
        if (watched)
            watched->removeEventFilter(this);
    _watched.clear();
    if (!_widget)
        return;
    for (QWidget* at = _widget; at != nullptr; at = at->parentWidget()) {
        at->installEventFilter(this);
        _watched.append(at);
        if (at->isWindow()) {
            if (QWindow* handle = at->windowHandle()) {
                handle->installEventFilter(this);
                _watched.append(handle);
            }
            break;
        }
    }
}

void InSightTicker::setWanted(bool wanted) {
    _wanted = wanted;
    follow();
}

void InSightTicker::follow() {
    const bool seen = _wanted && _widget && inSight(*_widget);
    if (seen && !_timer.isActive())
        _timer.start();
    else if (!seen)
        _timer.stop();
}

bool InSightTicker::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::ParentChange:
    case QEvent::Show:
        // A window made visible has its native window only now; and the widget counts as shown
        // once the event is over.
        QTimer::singleShot(0, this, [this] {
            watch();
            follow();
        });
        break;
    case QEvent::Hide:
        _timer.stop();
        break;
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::WindowStateChange:
    case QEvent::Expose:
        follow();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace kestrova
