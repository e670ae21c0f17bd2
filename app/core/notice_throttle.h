#pragma once

#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace kestrova {

class Clock;
class ClockTimer;

// A notice from a stream we do not control (the push stream, the real-time link's notices).
struct Notice {
    QString title;
    QString message;
    // How long its toast stays; none: until it is closed.
    std::optional<std::chrono::milliseconds> stay;
};

// At most one toast per window for a stream of notices: the first of a burst shows at once, the
// rest wait for the window to end and then show once, as the latest of them with their count. A
// flood so costs one toast per window, however many notices it sends.
class NoticeThrottle {
public:
    // `count`: how many notices the shown one stands for (1: itself alone).
    using Show = std::function<void(const Notice& notice, int count)>;

    // `clock` (tests) may be null: the system clock.
    NoticeThrottle(std::chrono::milliseconds window, Show show, Clock* clock = nullptr);
    ~NoticeThrottle();

    void offer(Notice notice);
    void setClock(Clock* clock) { _clock = clock; }

    // The notice's message with the count of a burst under it.
    static QString messageWithCount(const QString& message, int count);

private:
    void startWindow();

    std::chrono::milliseconds _window;
    Show _show;
    Clock* _clock;
    std::unique_ptr<ClockTimer> _timer;
    std::optional<Notice> _latest;
    int _held = 0;
};

}  // namespace kestrova
