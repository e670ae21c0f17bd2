/*
 * Geometry for rounded outlines: arcToPoint turns an endpoint-defined circular arc into cubic
 * Bézier pieces, and createBorderPath walks a polygon, cuts each corner back along both of its
 * edges and joins the two cut points with such an arc, linking corners with straight lines.
 */
#include "theme/borders/create_border.h"

#include <QtMath>

#include <cmath>
#include <limits>

namespace kestrova {

void arcToPoint(QPainterPath& path, const QPointF& end, qreal radius, bool clockwise, bool largeArc) {
    const QPointF start = path.currentPosition();
    if (start == end)
        return;
    radius = std::abs(radius);
    // An infinite radius is treated like zero: a straight line.
    if (radius == 0 || !std::isfinite(radius)) {
        path.lineTo(end);
        return;
    }
    // Endpoint to centre parameterisation, with y growing downward (so a positive sweep runs
    // clockwise on screen).
    const qreal x1p = (start.x() - end.x()) / 2;
    const qreal y1p = (start.y() - end.y()) / 2;
    const qreal lambda = (x1p * x1p + y1p * y1p) / (radius * radius);
    // Lambda above 1 means the endpoints lie farther apart than the diameter; the radius grows so
    // the chord becomes exactly a diameter. From (0,0) to (10,0) with radius 2, lambda is 6.25,
    // the radius becomes 5 and the arc is a half circle about (5,0).
    if (lambda > 1)
        radius *= std::sqrt(lambda);
    const qreal r2 = radius * radius;
    const qreal denominator = r2 * (y1p * y1p + x1p * x1p);
    // The clamp absorbs a slightly negative value left by rounding, as in the half-circle case
    // where the difference is exactly zero.
    qreal coefficient = denominator > 0 ? std::sqrt(qMax<qreal>(0, (r2 * r2 - denominator) / denominator)) : 0;
    // Of the two circles through both points, this sign picks the centre that gives the requested
    // size and direction of arc.
    if (largeArc == clockwise)
        coefficient = -coefficient;
    const qreal cxp = coefficient * y1p;
    const qreal cyp = -coefficient * x1p;
    const QPointF centre(cxp + (start.x() + end.x()) / 2, cyp + (start.y() + end.y()) / 2);
    const qreal startAngle = std::atan2((y1p - cyp) / radius, (x1p - cxp) / radius);
    const qreal endAngle = std::atan2((-y1p - cyp) / radius, (-x1p - cxp) / radius);
    qreal sweep = endAngle - startAngle;
    // Wrapping makes the sweep's sign match the direction asked for.
    if (clockwise && sweep < 0)
        sweep += 2 * M_PI;
    else if (!clockwise && sweep > 0)
        sweep -= 2 * M_PI;
    // Cubic pieces of at most a quarter turn each; the last one ends exactly on `end`.
    const int pieces = qMax(1, int(std::ceil(std::abs(sweep) / (M_PI / 2) - 1e-9)));
    const qreal step = sweep / pieces;
    // The control distance for a circular arc of this step; for a quarter turn k is about 0.5523
    // times the radius. The small epsilon above keeps an exact quarter turn in one piece.
    const qreal k = 4.0 / 3.0 * std::tan(step / 4);
    qreal angle = startAngle;
    QPointF from = start;
    for (int i = 0; i < pieces; ++i) {
        const qreal next = angle + step;
        // Ending the last piece on `end` itself leaves no gap from accumulated rounding.
        const QPointF to = i == pieces - 1 ? end : centre + QPointF(std::cos(next), std::sin(next)) * radius;
        // Control points lie along the tangents at each end of the piece.
        const QPointF c1 = from + QPointF(-std::sin(angle), std::cos(angle)) * (k * radius);
        const QPointF c2 = to - QPointF(-std::sin(next), std::cos(next)) * (k * radius);
        path.cubicTo(c1, c2, to);
        angle = next;
        from = to;
    }
}

QPainterPath createBorderPath(const QList<QPointF>& points, qreal radius) {
    QPainterPath path;
    const qsizetype n = points.size();
    // The sign of this sum gives the outline's winding. The square (0,0), (1,0), (1,1), (0,1),
    // clockwise on screen, sums to -2.
    qreal orientation = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const QPointF& p = points[i];
        const QPointF& next = points[(i + 1) % n];
        orientation += (next.x() - p.x()) * (next.y() + p.y());
    }
    bool started = false;
    for (qsizetype i = 0; i < n; ++i) {
        const QPointF& previous = points[(i + n - 1) % n];
        const QPointF& corner = points[i];
        const QPointF& next = points[(i + 1) % n];
        const QPointF a = previous - corner;
        const QPointF b = next - corner;
        const qreal la = std::hypot(a.x(), a.y());
        const qreal lb = std::hypot(b.x(), b.y());
        // A point that repeats its neighbour has no corner and is skipped; an empty list draws
        // nothing and yields an empty path.
        if (la == 0 || lb == 0)
            continue;
        const QPointF ua = a / la;
        const QPointF ub = b / lb;
        // Clamping keeps acos defined when rounding pushes the dot product past ±1.
        const qreal angle = std::acos(qBound<qreal>(-1, QPointF::dotProduct(ua, ub), 1));
        const qreal upper = qMin(la, lb) / 2;
        // The tangent points lie radius / tan(angle / 2) from the corner: 2 for a right angle with
        // radius 2. The cap at half the shorter edge keeps the cuts of neighbouring corners from
        // crossing.
        qreal offset = radius / std::tan(angle / 2);
        // Edges folding straight back give an angle of 0 and an infinite offset, which takes the
        // cap instead.
        if (!std::isfinite(offset))
            offset = upper;
        offset = qBound<qreal>(0, offset, upper);
        const QPointF arcStart = corner + ua * offset;
        const QPointF arcEnd = corner + ub * offset;
        if (!started) {
            // Also when corner 0 was skipped: the first corner drawn begins the outline.
            path.moveTo(arcStart);
            started = true;
        } else {
            path.lineTo(arcStart);
        }
        const qreal cross = a.x() * b.y() - a.y() * b.x();
        // A corner is reflex when its turn disagrees with the winding. For corner (1,0) of the
        // square above, cross is -1 and the sum -2, so it is convex and its arc runs clockwise.
        const bool reflex = (cross < 0 && orientation > 0) || (cross > 0 && orientation <= 0);
        arcToPoint(path, arcEnd, radius, !reflex);
    }
    path.closeSubpath();
    return path;
}

}  // namespace kestrova
