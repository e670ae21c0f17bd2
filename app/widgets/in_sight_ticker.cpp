#include "widgets/in_sight_ticker.h"

#include "core/error_sink.h"
#include "widgets/kept_picture.h"

#include <QEvent>
#include <QRegion>
#include <QSet>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace kestrova {

namespace {

// The views marked by `coverBeneath`. A set rather than a property: the walk over what covers a
// widget asks every widget it meets, and a property is looked up by its name.
QSet<const QObject*>& coveringViews() {
    static QSet<const QObject*> views;
    return views;
}

// Whether a widget paints every pixel of its box, as the widget system counts it. One that fades
// through an effect does not, and neither do its children.
bool paintsWhole(const QWidget& widget) {
    if (widget.testAttribute(Qt::WA_OpaquePaintEvent))
        return true;
    return widget.autoFillBackground() && widget.palette().brush(widget.backgroundRole()).isOpaque();
}

// Takes from `region` (window coordinates) what `above`, at `origin` in the window, and its
// children paint over whole, each seen only inside `clip`, the box of what holds it.
void takeHidden(const QWidget& above, const QPoint& origin, const QRect& clip, QRegion& region) {
    if (above.isWindow() || !above.isVisible())
        return;
    const QRect box = QRect(origin, above.size()) & clip;
    if (!region.intersects(box))
        return;
    // A dialog, fading in or not: what runs beneath it waits until it goes.
    if (coveringViews().contains(&above)) {
        region -= box;
        return;
    }
    if (above.graphicsEffect() != nullptr)
        return;
    if (paintsWhole(above)) {
        // A mask shapes what it paints.
        const QRegion mask = above.mask();
        region -= mask.isEmpty() ? QRegion(box) : mask.translated(origin) & box;
        return;
    }
    for (const QObject* child : above.children())
        if (child->isWidgetType()) {
            const auto& widget = static_cast<const QWidget&>(*child);
            takeHidden(widget, origin + widget.pos(), box, region);
        }
}

}  // namespace

InSightTicker::InSightTicker(QWidget* widget, std::chrono::milliseconds interval, std::function<void()> tick)
    : QObject(widget), _widget(widget), _interval(interval), _tick(std::move(tick)) {
    connect(&_frames, &FrameTimer::frame, this, [this] {
        // Covered meanwhile by something that tells the widget nothing (a page over it): the widget
        // is painted again once it shows, and ticks from there.
        if (!_widget || !stillInSight()) {
            _frames.stop();
            return;
        }
        if (_tick)
            guarded(QStringLiteral("ticker"), _tick);
    });
    watch();
    follow();
}

void InSightTicker::coverBeneath(QWidget& view) {
    if (coveringViews().contains(&view))
        return;
    coveringViews().insert(&view);
    QObject::connect(&view, &QObject::destroyed, [](QObject* gone) { coveringViews().remove(gone); });
}

bool InSightTicker::shownOnScreen(const QWidget& widget) {
    const QWidget* window = widget.window();
    if (!widget.isVisible() || window->isMinimized())
        return false;
    const QWindow* handle = window->windowHandle();
    return handle != nullptr && handle->isExposed();
}

bool InSightTicker::inSight(const QWidget& widget) {
    return shownOnScreen(widget) && !uncovered(widget, KeptPicture::partInSight(widget)).isEmpty();
}

bool InSightTicker::stillInSight() {
    if (!shownOnScreen(*_widget))
        return false;
    const std::chrono::nanoseconds now = FrameTimer::now();
    if (_coverChecked && now - *_coverChecked < kCoverRecheck)
        return true;
    _coverChecked = now;
    return !uncovered(*_widget, KeptPicture::partInSight(*_widget)).isEmpty();
}

QRegion InSightTicker::uncovered(const QWidget& widget, const QRegion& region) {
    const QWidget& window = *widget.window();
    const QPoint at = widget.mapTo(&window, QPoint(0, 0));
    QRegion left = region.translated(at);
    // Over the widget: its own children, then at each level up what is stacked after it.
    const QRect own(at, widget.size());
    for (const QObject* child : widget.children())
        if (child->isWidgetType()) {
            const auto& above = static_cast<const QWidget&>(*child);
            takeHidden(above, at + above.pos(), own, left);
        }
    QPoint levelAt = at;
    for (const QWidget* level = &widget; !level->isWindow() && level->parentWidget() != nullptr;
         level = level->parentWidget()) {
        const QWidget& holder = *level->parentWidget();
        const QPoint holderAt = levelAt - level->pos();
        const QRect box(holderAt, holder.size());
        const QObjectList& siblings = holder.children();
        for (qsizetype i = siblings.indexOf(level) + 1; i < siblings.size() && !left.isEmpty(); ++i)
            if (siblings[i]->isWidgetType()) {
                const auto& above = static_cast<const QWidget&>(*siblings[i]);
                takeHidden(above, holderAt + above.pos(), box, left);
            }
        levelAt = holderAt;
    }
    return left.translated(-at);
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

void InSightTicker::setInterval(std::chrono::milliseconds interval, std::chrono::milliseconds early) {
    _interval = interval;
    _early = early;
    if (_frames.isActive())
        _frames.start(_interval, _early);
}

void InSightTicker::setWanted(bool wanted) {
    _wanted = wanted;
    follow();
}

void InSightTicker::follow() {
    bool seen = false;
    if (_wanted && _widget) {
        seen = inSight(*_widget);
        _coverChecked = FrameTimer::now();
    }
    if (seen && !_frames.isActive())
        _frames.start(_interval, _early);
    else if (!seen)
        _frames.stop();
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
            _frames.stop();
            break;
        case QEvent::Paint:
            if (watched == _widget && !_frames.isActive())
                follow();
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
