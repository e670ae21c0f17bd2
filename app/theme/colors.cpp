/*
 * Blends two colours channel by channel, and writes a colour as a style-sheet string.
 */
#include "theme/colors.h"

#include <cmath>

namespace kestrova {

QColor lerpColor(const QColor& a, const QColor& b, qreal t) {
    // Each channel is rounded, then clamped. Example: 0 to 255 at t = 0.5 gives lround(127.5) =
    // 128. A `t` outside 0..1 extrapolates, and the clamp holds the result to 0..255.
    const auto channel = [t](int from, int to) { return qBound(0, int(std::lround(from + (to - from) * t)), 255); };
    return QColor(channel(a.red(), b.red()), channel(a.green(), b.green()), channel(a.blue(), b.blue()),
                  channel(a.alpha(), b.alpha()));
}

QString styleSheetColor(const QColor& color) {
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(color.alpha());
}

}  // namespace kestrova
