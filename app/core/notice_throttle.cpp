/*
 * Limits a stream of notices to one shown per window. offer shows a notice at once and opens a
 * window on a one-shot timer. Offers made inside that window only keep the newest notice and add
 * to a count. When the timer fires it shows the newest with that count and opens a fresh window.
 * The timer, the held notice and the count are shared between offer and the timer's callback.
 */
#include "core/notice_throttle.h"

#include "core/clock.h"

namespace kestrova {

NoticeThrottle::NoticeThrottle(std::chrono::milliseconds window, Show show, Clock* clock)
    : _window(window), _show(std::move(show)), _clock(clock) {}

NoticeThrottle::~NoticeThrottle() = default;

void NoticeThrottle::offer(Notice notice) {
    if (_timer && _timer->isActive()) {
        _latest = std::move(notice);
        ++_held;
        return;
    }
    startWindow();
    _show(notice, 1);
}

void NoticeThrottle::startWindow() {
    Clock& clock = _clock != nullptr ? *_clock : Clock::system();
    _timer = clock.singleShot(_window, [this] {
        if (_held == 0)
            return;
        // _held is nonzero only after offer has stored a notice, so _latest is set here, and
        // exchange also empties it for the next window.
        const Notice latest = *std::exchange(_latest, std::nullopt);
        const int count = std::exchange(_held, 0);
        // The burst's toast opens a window of its own, so a flood that goes on stays at one a window.
        startWindow();
        _show(latest, count);
    });
}

QString NoticeThrottle::messageWithCount(const QString& message, int count) {
    if (count <= 1)
        return message;
    // The shown notice is one of the count, so a burst of 3 adds the line saying 2 more.
    const QString more =
        count == 2 ? QStringLiteral("e mais 1 notificação") : QStringLiteral("e mais %1 notificações").arg(count - 1);
    return message.isEmpty() ? more : message + QStringLiteral("\n\n") + more;
}

}  // namespace kestrova
