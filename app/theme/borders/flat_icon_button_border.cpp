/*
 * Builds the flat icon button's two hexagons from corner fractions of the rect and rounds each
 * corner with radius 2. `paint` draws only the stroke of the inner hexagon, blurred with sigma 0.5
 * through `strokeBlurred`. That call keeps the blurred image by path, pen and pixel ratio, so
 * repaints at the same size reuse it.
 */
#include "theme/borders/flat_icon_button_border.h"

#include "theme/borders/create_border.h"

#include <QPainter>

namespace kestrova {

const QList<QPointF>& FlatIconButtonBorder::outerFractions() {
    static const QList<QPointF> points{{0.3238, 0}, {0.8781, 0}, {1, 0.2632}, {0.6762, 1}, {0.1219, 1}, {0, 0.7368}};
    return points;
}

const QList<QPointF>& FlatIconButtonBorder::innerFractions() {
    static const QList<QPointF> points{{0.3576, 0.07}, {0.8494, 0.07}, {0.94, 0.2685},
                                       {0.6424, 0.93}, {0.1506, 0.93}, {0.06, 0.7315}};
    return points;
}

QPainterPath FlatIconButtonBorder::createPath(const QList<QPointF>& fractions, const QRectF& rect) {
    QList<QPointF> points;
    // Each fraction maps into rect: on a 100×40 rect at (10,0), the first outer corner (0.3238, 0)
    // lands at (42.38, 0).
    for (const QPointF& f : fractions)
        points.append(QPointF(rect.left() + rect.width() * f.x(), rect.top() + rect.height() * f.y()));
    return createBorderPath(points, 2);
}

void FlatIconButtonBorder::paint(QPainter& painter, const QRectF& rect) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    strokeBlurred(painter, innerPath(rect), strokePen(_side), 0.5);
    painter.restore();
}

ShapeBorderPtr FlatIconButtonBorder::copyWith(std::optional<BorderSide> side) const {
    return std::make_shared<FlatIconButtonBorder>(side.value_or(_side));
}

ShapeBorderPtr FlatIconButtonBorder::scale(qreal t) const {
    return std::make_shared<FlatIconButtonBorder>(_side.scaled(t));
}

}  // namespace kestrova
