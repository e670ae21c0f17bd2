#include "theme/colors.h"

#include <cmath>

namespace kestrova {

QColor lerpColor(const QColor& a, const QColor& b, qreal t) {
    const auto channel = [t](int from, int to) { return qBound(0, int(std::lround(from + (to - from) * t)), 255); };
    return QColor(channel(a.red(), b.red()), channel(a.green(), b.green()), channel(a.blue(), b.blue()),
                  channel(a.alpha(), b.alpha()));
}

}  // namespace kestrova
