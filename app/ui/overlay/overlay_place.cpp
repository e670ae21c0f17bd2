/*
 * Decides where the overlay window opens and remembers where the player drags it. place() gathers
 * the available area of every screen and the frames of the client's other visible top-level
 * windows. It tries the stored spot first; failing that, it takes the corner of one screen that
 * covers the least of those windows. From then on the event filter watches the window's moves, and
 * any move off the placed spot restarts a single-shot timer whose timeout writes the position to
 * its own store and emits saved. Moves before place() runs are ignored, since the filter waits for
 * _placed.
 */
#include "ui/overlay/overlay_place.h"

#include "core/error_sink.h"
#include "core/log.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <limits>

namespace kestrova {

namespace {

// The store is "overlay.json" in the preferences file's own directory, e.g. dir/prefs.json gives
// dir/overlay.json.
QString placeFileBeside(const QString& preferencesFile) {
    return QFileInfo(preferencesFile).dir().filePath(QStringLiteral("overlay.json"));
}

// Each other rectangle adds its own shared area, so two windows overlapping the same spot both
// count. The 64-bit product keeps a large intersection from overflowing int. Example: a 100 x 50
// box with a 50 x 50 window wholly inside it gives 2500.
qint64 overlapArea(const QRect& box, const QList<QRect>& others) {
    qint64 area = 0;
    for (const QRect& other : others) {
        const QRect common = box.intersected(other);
        if (!common.isEmpty())
            area += qint64(common.width()) * common.height();
    }
    return area;
}

}  // namespace

OverlayPlace::OverlayPlace(QWidget* window, const QString& preferencesFile)
    : QObject(window), _window(window), _store(placeFileBeside(preferencesFile)) {
    // Every move restarts the timer, so a drag writes only once, kSaveDelayMs after its last move.
    _saveTimer.setSingleShot(true);
    _saveTimer.setInterval(kSaveDelayMs);
    connect(&_saveTimer, &QTimer::timeout, this,
            [this] { guarded(QStringLiteral("overlay place"), [this] { save(); }); });
    // Installing the filter on the window itself is what brings its Move events to eventFilter.
    window->installEventFilter(this);
}

QPoint OverlayPlace::cornerAwayFrom(const QRect& screen, const QList<QRect>& others, QSize size) {
    // QRect's right and bottom are inclusive, hence the +1. On a screen 1920 wide the inset right
    // edge is 1895, so a 292-wide window starts at 1604 and its last pixel is 1895.
    const QRect inner = screen.adjusted(kMargin, kMargin, -kMargin, -kMargin);
    const int left = inner.left();
    const int right = inner.right() + 1 - size.width();
    const int top = inner.top();
    const int bottom = inner.bottom() + 1 - size.height();
    const QPoint corners[] = {{right, top}, {right, bottom}, {left, top}, {left, bottom}};
    QPoint best = corners[0];
    qint64 least = std::numeric_limits<qint64>::max();
    for (const QPoint& corner : corners) {
        const qint64 area = overlapArea(QRect(corner, size), others);
        // The strict < keeps the earlier corner on a tie, so with nothing to avoid (every area 0)
        // top right wins.
        if (area < least) {
            least = area;
            best = corner;
        }
    }
    return best;
}

std::optional<QPoint> OverlayPlace::remembered(const QList<QRect>& screens) const {
    const std::optional<Json> stored = _store.value(QString::fromLatin1(kKey));
    // A missing entry, a non-object, or a missing or non-integer x or y all fall back to a fresh
    // corner.
    if (!stored || !stored->is_object())
        return std::nullopt;
    const auto x = stored->find("x");
    const auto y = stored->find("y");
    if (x == stored->end() || y == stored->end() || !x->is_number_integer() || !y->is_number_integer())
        return std::nullopt;
    const QPoint at(int(x->get<qint64>()), int(y->get<qint64>()));
    // Still on a screen (the screens may have changed since): wholly inside one of them.
    for (const QRect& screen : screens)
        if (screen.contains(QRect(at, _window->size())))
            return at;
    return std::nullopt;
}

void OverlayPlace::place() {
    QList<QRect> screens;
    for (const QScreen* screen : QGuiApplication::screens())
        screens.append(screen->availableGeometry());
    // The client's own windows that show, the overlay aside.
    QList<QRect> others;
    for (const QWindow* window : QGuiApplication::topLevelWindows())
        if (window->isVisible() && window != _window->windowHandle())
            others.append(window->frameGeometry());
    std::optional<QPoint> at = remembered(screens);
    if (!at) {
        // The screen is the one under the centre of the first listed window, else the primary one.
        // If neither exists, `at` stays empty and the window is not moved.
        const QScreen* screen = QGuiApplication::primaryScreen();
        if (!others.isEmpty())
            if (const QScreen* shown = QGuiApplication::screenAt(others.first().center()))
                screen = shown;
        if (screen != nullptr)
            at = cornerAwayFrom(screen->availableGeometry(), others, _window->size());
    }
    if (at)
        _window->move(*at);
    // Recording the position after the move means place()'s own move never counts as the player's
    // and never triggers a write.
    _placedAt = _window->pos();
    _placed = true;
}

bool OverlayPlace::eventFilter(QObject* watched, QEvent* event) {
    // Only a move away from where it was placed is the player's.
    if (watched == _window && event->type() == QEvent::Move && _placed && _window->pos() != _placedAt)
        _saveTimer.start();
    // The event is always passed on and never consumed.
    return QObject::eventFilter(watched, event);
}

void OverlayPlace::save() {
    const QPoint at = _window->pos();
    // On a StorageError the failure is logged and saved is not emitted, so saved fires only after
    // a write.
    try {
        _store.setValue(QString::fromLatin1(kKey), Json{{"x", at.x()}, {"y", at.y()}});
    } catch (const StorageError& error) {
        logLine(QStringLiteral("Overlay position not stored: ") + QString::fromUtf8(error.what()));
        return;
    }
    Q_EMIT saved(at);
}

}  // namespace kestrova
