#pragma once

#include "widgets/frame_timer.h"

#include <QObject>
#include <QPointer>

#include <chrono>
#include <functional>
#include <optional>

class QRegion;
class QWidget;

namespace kestrova {

// Ticks at a steady interval while a widget can be seen: shown, in a shown window that is neither
// minimised nor without anything on screen, with some part inside every widget above it and not
// all of it hidden by opaque widgets stacked over it (a page over the lobby). A drawing that changes
// with time (a pulse, a glow) ticks through it, so that nothing wakes the program while nobody
// could see the change.
class InSightTicker : public QObject {
    Q_OBJECT
public:
    InSightTicker(QWidget* widget, std::chrono::milliseconds interval, std::function<void()> tick);

    bool isTicking() const { return _frames.isActive(); }
    // Whether there is anything to animate at all (true at first); ticks need both this and sight.
    void setWanted(bool wanted);
    // The time to the next tick and those after it: a tick may choose when the next is due. A tick
    // may come up to `early` sooner, to share a wake-up with another decoration's frame.
    void setInterval(std::chrono::milliseconds interval, std::chrono::milliseconds early = {});
    // Whether the widget can be seen now.
    static bool inSight(const QWidget& widget);
    // Whether it is shown in a shown window that has something on screen: `inSight` less what
    // covers it.
    static bool shownOnScreen(const QWidget& widget);
    // How long a tick trusts the last look at what covers the widget: that look walks every widget
    // stacked over it, which costs more than a frame of a small glow. Being shown, minimised or
    // exposed is read at every tick.
    static constexpr std::chrono::milliseconds kCoverRecheck{400};
    // What of `region` (in the widget's coordinates) no opaque widget stacked over the widget hides:
    // the part of a change worth repainting.
    static QRegion uncovered(const QWidget& widget, const QRegion& region);
    // Marks a view the player turns to (a dialog over the window): what lies beneath its box
    // counts as covered, even where its barrier lets it show through, and does not tick.
    static void coverBeneath(QWidget& view);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watch();
    void follow();
    // `inSight`, with the look at what covers the widget taken again only once it is old.
    bool stillInSight();

    QPointer<QWidget> _widget;
    FrameTimer _frames;
    std::chrono::milliseconds _interval;
    std::chrono::milliseconds _early{0};
    std::function<void()> _tick;
    QList<QPointer<QObject>> _watched;
    bool _wanted = true;
    // The last look at what covers the widget, on the frame clock.
    std::optional<std::chrono::nanoseconds> _coverChecked;
};

}  // namespace kestrova
