/*
 * Shares one single-shot Qt timer among all FrameTimers of a thread. Each FrameTimer joins the
 * thread's FrameTimers on start and leaves on stop or destruction, and each change re-arms the
 * shared timer for the soonest due frame. On timeout, wake serves each frame due within the slack,
 * then each one whose early window is open and that would otherwise wake the thread next. serve
 * moves a timer's due time on before emitting frame. While stepped, the clock is frozen, the timer
 * is idle, and step drives the wakes.
 */
#include "widgets/frame_timer.h"

#include "core/error_sink.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <limits>
#include <vector>

namespace kestrova {

// The one timer of a thread's frame timers.
class FrameTimers {
public:
    static FrameTimers& ofThisThread() {
        thread_local FrameTimers timers;
        return timers;
    }

    qint64 nowNs() const { return _stepped ? _steppedNs : _clock.nsecsElapsed(); }
    qint64 wakeUps() const { return _wakeUps; }

    // Entering stepped mode freezes the clock at the real elapsed time and stops the timer.
    // Leaving it shifts every due and earliest time by the real time that passed meanwhile, so a
    // frame 5 ms ahead of the stepped clock is still 5 ms ahead of the real one.
    void setStepped(bool stepped) {
        if (stepped == _stepped)
            return;
        if (stepped) {
            _steppedNs = _clock.nsecsElapsed();
            if (_timer)
                _timer->stop();
            _armedForNs = -1;
        } else {
            // The frames due keep their distance from now.
            const qint64 shift = _clock.nsecsElapsed() - _steppedNs;
            for (FrameTimer* timer : _timers) {
                timer->_dueNs += shift;
                timer->_earliestNs += shift;
            }
        }
        _stepped = stepped;
        arm();
    }

    // The clock jumps to each soonest due time in turn, and wake serves what is due there, until
    // the soonest lies past the target; a negative step counts as zero. Example: a 16 ms timer
    // started at 0 and stepped by 40 ms gets frames at 16 and 32, next due at 48, and the clock
    // rests at 40.
    void step(qint64 byNs) {
        const qint64 until = _steppedNs + std::max<qint64>(0, byNs);
        for (;;) {
            const qint64 due = soonestDueExcept(nullptr);
            if (due > until)
                break;
            _steppedNs = std::max(_steppedNs, due);
            wake();
        }
        _steppedNs = until;
    }

    void add(FrameTimer* timer) {
        if (std::find(_timers.begin(), _timers.end(), timer) == _timers.end())
            _timers.push_back(timer);
        arm();
    }
    void remove(FrameTimer* timer) {
        std::erase(_timers, timer);
        arm();
    }

private:
    // A timer fires no sooner than asked, but the clocks may disagree by a little: a frame due
    // within this is taken now rather than by a wake-up of its own.
    static constexpr qint64 kSlackNs = 1'000'000;

    FrameTimers() { _clock.start(); }

    // Yields the maximum qint64 when no active timer other than `skipped` remains, which arm reads
    // as nothing to wait for.
    qint64 soonestDueExcept(const FrameTimer* skipped) const {
        qint64 soonest = std::numeric_limits<qint64>::max();
        for (const FrameTimer* timer : _timers)
            if (timer != skipped && timer->_active)
                soonest = std::min(soonest, timer->_dueNs);
        return soonest;
    }

    // wake re-arms once at its end, so arming in between would be wasted; a stepped clock never
    // arms.
    void arm() {
        if (_waking || _stepped)
            return;
        const qint64 due = soonestDueExcept(nullptr);
        if (due == std::numeric_limits<qint64>::max()) {
            if (_timer)
                _timer->stop();
            _armedForNs = -1;
            return;
        }
        if (!_timer) {
            _timer = new QTimer(QCoreApplication::instance());
            _timer->setSingleShot(true);
            _timer->setTimerType(Qt::PreciseTimer);
            QObject::connect(_timer, &QTimer::timeout, [] { ofThisThread().wake(); });
        }
        if (_timer->isActive() && _armedForNs == due)
            return;
        _armedForNs = due;
        const qint64 waitNs = std::max<qint64>(0, due - nowNs());
        // Rounds up to whole milliseconds so the wait never ends before the due time; 16.2 ms
        // waits 17 ms.
        _timer->start(int((waitNs + 999'999) / 1'000'000));
    }

    // Each wake gets a new stamp, and a timer served under it is not taken again in the same wake
    // even if its new due time is already within reach; this is what ends the loop.
    void wake() {
        ++_wakeUps;
        const quint64 stamp = ++_stamp;
        _waking = true;
        for (;;) {
            const qint64 now = nowNs();
            FrameTimer* next = nullptr;
            for (FrameTimer* timer : _timers)
                if (timer->_active && timer->_servedIn != stamp && timer->_dueNs <= now + kSlackNs) {
                    next = timer;
                    break;
                }
            // One that would take its frame now and would otherwise wake the program first.
            if (next == nullptr)
                for (FrameTimer* timer : _timers)
                    if (timer->_active && timer->_servedIn != stamp && timer->_earliestNs <= now &&
                        timer->_dueNs <= soonestDueExcept(timer)) {
                        next = timer;
                        break;
                    }
            if (next == nullptr)
                break;
            serve(*next, now, stamp);
        }
        _waking = false;
        arm();
    }

    // The timer's next frame is set before it is told: whatever it does on the frame (stop, start
    // again, go) comes after.
    void serve(FrameTimer& timer, qint64 now, quint64 stamp) {
        timer._servedIn = stamp;
        const qint64 interval = std::chrono::nanoseconds(timer._interval).count();
        // Counting from the earlier of now and the due time keeps an early frame on its schedule.
        // If handling ran late by more than an interval, the missed slots are skipped. Example:
        // due 16, interval 16, served at 50: next starts at 32, which is not past 50, so it
        // becomes 32 + 1·16 + 16 = 64.
        qint64 next = std::min(now, timer._dueNs) + interval;
        if (next <= now)
            next += (now - next) / interval * interval + interval;
        timer._dueNs = next;
        timer._earliestNs = next - std::chrono::nanoseconds(timer._early).count();
        guarded(QStringLiteral("frame"), [&timer] { emit timer.frame(); });
    }

    QElapsedTimer _clock;
    std::vector<FrameTimer*> _timers;
    QPointer<QTimer> _timer;
    qint64 _armedForNs = -1;
    qint64 _wakeUps = 0;
    quint64 _stamp = 0;
    bool _waking = false;
    bool _stepped = false;  // the clock moves by `step` only
    qint64 _steppedNs = 0;
};

FrameTimer::FrameTimer(QObject* parent) : QObject(parent) {}

FrameTimer::~FrameTimer() {
    FrameTimers::ofThisThread().remove(this);
}

// The 1 ms floor keeps serve's division nonzero; early is held within 0..interval. start(16 ms, 4
// ms) first falls due 16 ms from now and may be taken from 12 ms.
void FrameTimer::start(std::chrono::milliseconds interval, std::chrono::milliseconds early) {
    FrameTimers& timers = FrameTimers::ofThisThread();
    _interval = std::max(interval, std::chrono::milliseconds(1));
    _early = std::clamp(early, std::chrono::milliseconds(0), _interval);
    _active = true;
    _dueNs = timers.nowNs() + std::chrono::nanoseconds(_interval).count();
    _earliestNs = _dueNs - std::chrono::nanoseconds(_early).count();
    timers.add(this);
}

void FrameTimer::stop() {
    if (!_active)
        return;
    _active = false;
    FrameTimers::ofThisThread().remove(this);
}

qint64 FrameTimer::wakeUps() {
    return FrameTimers::ofThisThread().wakeUps();
}

std::chrono::nanoseconds FrameTimer::now() {
    return std::chrono::nanoseconds(FrameTimers::ofThisThread().nowNs());
}

// Stepped mode is a single per-thread flag, not a count: with two nested SteppedClocks, stepping
// ends when the inner one is destroyed.
FrameTimer::SteppedClock::SteppedClock() {
    FrameTimers::ofThisThread().setStepped(true);
}

FrameTimer::SteppedClock::~SteppedClock() {
    FrameTimers::ofThisThread().setStepped(false);
}

void FrameTimer::SteppedClock::step(std::chrono::milliseconds by) {
    FrameTimers::ofThisThread().step(std::chrono::nanoseconds(by).count());
}

}  // namespace kestrova
