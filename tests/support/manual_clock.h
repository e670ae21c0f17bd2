/*
 * A Clock whose time is a bare microsecond count that moves only inside advance(). Each timer is a
 * shared Entry held both by the clock's list and by the Timer handed back. advance() fires due
 * entries in time order, setting the clock to each due time before its callback runs. Cancelling
 * or destroying a Timer only marks its entry inactive, and advance() later drops it.
 */
#pragma once

#include "core/clock.h"
#include "core/error_sink.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace kestrova::testing {

// A clock that moves only when the test says so; timers due on the way fire in time order.
class ManualClock : public Clock {
public:
    // The default start is a fixed instant, so every test run sees the same clock readings.
    explicit ManualClock(DateTime start = *DateTime::fromMicrosecondsSinceEpoch(1'700'000'000'000'000, false))
        : _micros(start.microsecondsSinceEpoch()) {}

    DateTime now() const override { return *DateTime::fromMicrosecondsSinceEpoch(_micros, false); }
    std::int64_t micros() const { return _micros; }

    std::unique_ptr<ClockTimer> periodic(std::chrono::milliseconds interval, std::function<void()> tick) override {
        return add(interval, true, std::move(tick));
    }
    std::unique_ptr<ClockTimer> singleShot(std::chrono::milliseconds delay, std::function<void()> callback) override {
        return add(delay, false, std::move(callback));
    }

    // Moves time forward by `span`, firing every timer that falls due on the way.
    void advance(std::chrono::microseconds span) {
        const std::int64_t target = _micros + span.count();
        // Each pass rescans every entry, so timers that a callback adds or cancels count at once.
        // On equal due times the entry added first fires, since only a strictly earlier due
        // replaces the pick.
        for (;;) {
            std::shared_ptr<Entry> next;
            for (const auto& entry : _entries)
                if (entry->active && entry->due <= target && (!next || entry->due < next->due))
                    next = entry;
            if (!next)
                break;
            _micros = next->due;
            // The step is at least 1 µs, so a zero interval cannot fire forever inside one
            // advance. Example: a 2 ms periodic timer made at 0, then advance(5000 µs), fires at
            // 2000 and 4000 and is left due at 6000.
            if (next->repeat)
                next->due += std::max<std::int64_t>(1, next->interval);
            else
                next->active = false;
            // `next` keeps the entry alive while its callback runs, even if the callback destroys
            // its own Timer or adds timers to _entries.
            const std::function<void()> callback = next->callback;
            guarded(QStringLiteral("manual clock"), callback);
        }
        // Time ends at the target even when the last timer fired earlier.
        _micros = target;
        std::erase_if(_entries, [](const std::shared_ptr<Entry>& entry) { return !entry->active; });
    }

    // How many timers are still running.
    int activeTimers() const {
        return int(std::count_if(_entries.begin(), _entries.end(), [](const auto& e) { return e->active; }));
    }

private:
    struct Entry {
        std::int64_t due = 0;
        std::int64_t interval = 0;
        bool repeat = false;
        bool active = true;
        std::function<void()> callback;
    };
    class Timer : public ClockTimer {
    public:
        explicit Timer(std::shared_ptr<Entry> entry) : _entry(std::move(entry)) {}
        ~Timer() override { _entry->active = false; }
        void cancel() override { _entry->active = false; }
        bool isActive() const override { return _entry->active; }

    private:
        std::shared_ptr<Entry> _entry;
    };

    std::unique_ptr<ClockTimer> add(std::chrono::milliseconds interval, bool repeat, std::function<void()> callback) {
        auto entry = std::make_shared<Entry>();
        // Milliseconds become microseconds, counted from the present time, so a zero delay fires
        // on the next advance, even advance(0).
        entry->interval = std::int64_t(interval.count()) * 1000;
        entry->due = _micros + entry->interval;
        entry->repeat = repeat;
        entry->callback = std::move(callback);
        _entries.push_back(entry);
        return std::make_unique<Timer>(entry);
    }

    std::int64_t _micros;
    std::vector<std::shared_ptr<Entry>> _entries;
};

}  // namespace kestrova::testing
