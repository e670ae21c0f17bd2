#include "core/services/link_guard.h"

namespace kestrova {

bool LinkGuard::pingAllowed(qint64 nowMs) {
    // A clock that went back starts a new second rather than stretching the old one.
    if (_secondStart == std::numeric_limits<qint64>::min() || nowMs < _secondStart || nowMs - _secondStart >= 1000) {
        _secondStart = nowMs;
        _pings = 0;
    }
    // Counted no further than the bound: a flood cannot wrap the count around.
    if (_pings <= kMaxPingsPerSecond)
        ++_pings;
    return _pings <= kMaxPingsPerSecond;
}

}  // namespace kestrova
