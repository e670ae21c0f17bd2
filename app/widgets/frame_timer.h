#pragma once

#include <QObject>

#include <chrono>

namespace kestrova {

// The timer of a decoration's frames. The frame timers of a thread all wait on one timer: each
// frame has a time it must not pass and may say how much sooner it would still be taken; a
// wake-up that serves one frame also serves every other that would be taken then and would
// otherwise wake the program again before the next. Two decorations moving at once (a banner's
// slide beside the header's glow) then cost one wake-up per frame, not one each.
class FrameTimer : public QObject {
    Q_OBJECT
public:
    explicit FrameTimer(QObject* parent = nullptr);
    ~FrameTimer() override;
    FrameTimer(const FrameTimer&) = delete;
    FrameTimer& operator=(const FrameTimer&) = delete;

    // A frame every `interval` from now until stopped, each taken up to `early` sooner when another
    // frame wakes the program then. Restarts a running timer.
    void start(std::chrono::milliseconds interval, std::chrono::milliseconds early = {});
    void stop();
    bool isActive() const { return _active; }
    std::chrono::milliseconds interval() const { return _interval; }

    // How many times the frame timers of this thread have woken it.
    static qint64 wakeUps();
    // The time on this thread's frame clock: what a paced drawing reads to know where it stands.
    static std::chrono::nanoseconds now();

    // While one stands, the frame clock of its thread stands still but for `step`, and no timer
    // wakes the frame timers: a test moves time and gets exactly the frames due meanwhile, however
    // busy the machine. When it goes, the clock runs on from where it was stepped to.
    class SteppedClock {
    public:
        SteppedClock();
        ~SteppedClock();
        SteppedClock(const SteppedClock&) = delete;
        SteppedClock& operator=(const SteppedClock&) = delete;
        // Moves the clock on by `by`, telling each frame at its own time on the way.
        void step(std::chrono::milliseconds by);
    };

signals:
    void frame();

private:
    friend class FrameTimers;

    std::chrono::milliseconds _interval{1};
    std::chrono::milliseconds _early{0};
    bool _active = false;
    qint64 _dueNs = 0;       // the time it must not pass, on the thread's frame clock
    qint64 _earliestNs = 0;  // the soonest it would be taken
    quint64 _servedIn = 0;   // the wake-up that served it last
};

}  // namespace kestrova
