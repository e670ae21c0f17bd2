/*
 * Expresses each named curve as one cubic Bézier and turns it into a `QEasingCurve`.
 * `intervalCurve` squeezes that shape into a slice of the time by adding flat segments before and
 * after it. `easingCurve` uses Qt's own linear type for `linear` and the full 0..1 interval for
 * the rest.
 */
#include "theme/curves.h"

#include <QPointF>

#include <array>

namespace kestrova {

namespace {

// Control points (x1, y1, x2, y2) of each curve.
std::array<qreal, 4> controlPoints(Curve curve) {
    // Every enumerator has a case. The return after the switch covers only a value outside the
    // enum.
    switch (curve) {
        case Curve::linear:
            return {0, 0, 1, 1};
        case Curve::ease:
            return {0.25, 0.1, 0.25, 1.0};
        case Curve::easeIn:
            return {0.42, 0.0, 1.0, 1.0};
        case Curve::easeOut:
            return {0.0, 0.0, 0.58, 1.0};
        case Curve::easeInOut:
            return {0.42, 0.0, 0.58, 1.0};
        case Curve::easeOutCubic:
            return {0.215, 0.61, 0.355, 1.0};
        case Curve::easeOutBack:
            // A y above 1 makes the curve overshoot its end value before settling.
            return {0.175, 0.885, 0.32, 1.275};
        case Curve::easeInOutBack:
            // A y below 0 and another above 1 make the curve undershoot at the start and overshoot
            // at the end.
            return {0.68, -0.6, 0.32, 1.6};
        case Curve::fastOutSlowIn:
            return {0.4, 0.0, 0.2, 1.0};
    }
    return {0, 0, 1, 1};
}

}  // namespace

QEasingCurve easingCurve(Curve curve) {
    if (curve == Curve::linear)
        return QEasingCurve(QEasingCurve::Linear);
    return intervalCurve(0, 1, curve);
}

QEasingCurve intervalCurve(qreal begin, qreal end, Curve curve) {
    // `end` is clamped to at least `begin`, so the span is never negative. Example: begin 0.7, end
    // 0.5 gives span 0. Only the two flat parts remain, and the curve jumps from 0 to 1 at 0.7.
    begin = qBound<qreal>(0, begin, 1);
    end = qBound(begin, end, qreal(1));
    QEasingCurve result(QEasingCurve::BezierSpline);
    if (begin > 0)
        result.addCubicBezierSegment(QPointF(begin / 3, 0), QPointF(2 * begin / 3, 0), QPointF(begin, 0));
    const auto [x1, y1, x2, y2] = controlPoints(curve);
    const qreal span = end - begin;
    if (span > 0)
        result.addCubicBezierSegment(QPointF(begin + span * x1, y1), QPointF(begin + span * x2, y2), QPointF(end, 1));
    // Holds at 1 for the rest of the time after `end`.
    if (end < 1)
        result.addCubicBezierSegment(QPointF(end + (1 - end) / 3, 1), QPointF(end + 2 * (1 - end) / 3, 1),
                                     QPointF(1, 1));
    return result;
}

}  // namespace kestrova
