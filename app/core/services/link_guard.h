#pragma once

#include <QtGlobal>

#include <limits>

namespace kestrova {

// What a peer of the real-time link may make it do by itself: answer its pings, and hold what the
// peer does not read. Past either bound the link is cut (WebSocketManager).
class LinkGuard {
public:
    // Every catalogue frame is a few kilobytes: this is hundreds of them waiting.
    static constexpr qint64 kMaxUnsentBytes = 2 * 1024 * 1024;
    // A back end pings every few seconds at most.
    static constexpr int kMaxPingsPerSecond = 20;

    // A ping at `nowMs` (milliseconds of a steady clock): false once more than kMaxPingsPerSecond
    // came within one second, counted from the first of that second.
    bool pingAllowed(qint64 nowMs);
    static bool unsentAllowed(qint64 bytes) { return bytes <= kMaxUnsentBytes; }
    // A new connection starts with no pings counted.
    void reset() { *this = LinkGuard(); }

private:
    qint64 _secondStart = std::numeric_limits<qint64>::min();
    int _pings = 0;
};

}  // namespace kestrova
