#pragma once

#include "core/date_time.h"

#include <chrono>
#include <functional>
#include <memory>

namespace kestrova {

// A tick handed out by a Clock: it runs until cancelled or destroyed.
class ClockTimer {
public:
    virtual ~ClockTimer() = default;
    virtual void cancel() = 0;
    virtual bool isActive() const = 0;
};

// Where views read the time and get their timers, so that tests step time instead of waiting.
// Callbacks run on the event loop; whatever they throw is reported, never passed on.
class Clock {
public:
    virtual ~Clock() = default;

    // The local time now.
    virtual DateTime now() const = 0;
    // `tick` every `interval` until the timer is cancelled or destroyed.
    virtual std::unique_ptr<ClockTimer> periodic(std::chrono::milliseconds interval, std::function<void()> tick) = 0;
    // `callback` once, `delay` from now, unless the timer is cancelled or destroyed first.
    virtual std::unique_ptr<ClockTimer> singleShot(std::chrono::milliseconds delay, std::function<void()> callback) = 0;

    // The machine's clock and Qt's timers.
    static Clock& system();
};

}  // namespace kestrova
