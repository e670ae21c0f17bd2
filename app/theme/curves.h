#pragma once

#include <QEasingCurve>

namespace kestrova {

// The named animation curves of the design, each one cubic Bézier timing curve.
enum class Curve { linear, ease, easeIn, easeOut, easeInOut, easeOutCubic, easeOutBack, easeInOutBack, fastOutSlowIn };

// The one mapping of the named curves onto Qt's easing curves.
QEasingCurve easingCurve(Curve curve);

// `curve` run only between `begin` and `end` of the animation's time (both 0 to 1): flat at 0
// before `begin`, at 1 after `end`.
QEasingCurve intervalCurve(qreal begin, qreal end, Curve curve);

}  // namespace kestrova
