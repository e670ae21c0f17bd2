// The bounds of the real-time link against what a peer makes it do by itself (`LinkGuard`): the
// pings it answers and the bytes it holds unread.
//
// Input: pairs of bytes, each a ping: the milliseconds since the one before (the first byte, times
// the second's top bit plus one: up to 510 ms), or the clock set back by the first byte when the
// second's low bits read 127. Checked against a plain count of the pings since the clock last went
// back: once two seconds have passed since then, the guard refuses a ping only when some second
// (from any ping on) has held more than kMaxPingsPerSecond; once one second has held more than
// twice that, it has refused one. Unsent bytes are allowed up to the bound exactly.

#include "fuzz_support.h"

#include "core/services/link_guard.h"

#include <deque>

using namespace kestrova;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    LinkGuard guard;
    qint64 now = 1'000'000;
    std::deque<qint64> lastSecond;  // the pings of the second up to now, in order
    qint64 steadyFrom = now - 2000;  // when the clock last went back (a fresh guard counts nothing)
    bool refused = false;
    int most = 0;  // the most pings seen in one second, since the clock last went back
    for (std::size_t i = 0; i + 1 < size; i += 2) {
        if ((data[i + 1] & 0x7f) == 127 && data[i] > 0) {
            now -= data[i];
            steadyFrom = now;
            lastSecond.clear();
            most = 0;
        } else {
            now += qint64(data[i]) * ((data[i + 1] >> 7) + 1);
        }
        const bool allowed = guard.pingAllowed(now);
        while (!lastSecond.empty() && now - lastSecond.front() >= 1000)
            lastSecond.pop_front();
        lastSecond.push_back(now);
        most = std::max(most, int(lastSecond.size()));
        refused = refused || !allowed;
        // The second the guard counts began after the clock went back.
        if (!allowed && most <= LinkGuard::kMaxPingsPerSecond && now - steadyFrom >= 2000)
            fuzz::fail("a ping within the pace refused", QString::number(most));
        if (most > 2 * LinkGuard::kMaxPingsPerSecond && !refused)
            fuzz::fail("a flood allowed", QString::number(most));
    }
    if (!LinkGuard::unsentAllowed(LinkGuard::kMaxUnsentBytes) ||
        LinkGuard::unsentAllowed(LinkGuard::kMaxUnsentBytes + 1))
        fuzz::fail("the unsent bound moved");
    return 0;
}
