/*
 * Draws the hexagonal avatar frame: six fixed corner fractions are placed in the rectangle and
 * joined by createBorderPath with corners rounded at radius 2, then the line is stroked, shaded by
 * the gradient, through strokeBlurred. There is no fill.
 */
#include "theme/borders/avatar_border.h"

#include "theme/borders/create_border.h"

#include <QPainter>

namespace kestrova {

const QList<QPointF>& VantorAuraAvatarBorder::cornerFractions() {
    static const QList<QPointF> points{{0.2705, 0.0387}, {0.8441, 0.0398}, {0.9761, 0.3836},
                                       {0.7295, 0.9613}, {0.1566, 0.9618}, {0.059, 0.6178}};
    return points;
}

QPainterPath VantorAuraAvatarBorder::outline(const QRectF& rect) {
    QList<QPointF> points;
    // Each fraction scales by the rectangle's own width and height; in a 100 by 100 rectangle at
    // the origin the first corner lands at (27.05, 3.87).
    for (const QPointF& f : cornerFractions())
        points.append(QPointF(rect.left() + rect.width() * f.x(), rect.top() + rect.height() * f.y()));
    return createBorderPath(points, 2);
}

void VantorAuraAvatarBorder::paint(QPainter& painter, const QRectF& rect) const {
    const QBrush shader(_gradient.shaderFor(rect));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    strokeBlurred(painter, outline(rect), strokePen(_side, &shader), 0.5);
    painter.restore();
}

ShapeBorderPtr VantorAuraAvatarBorder::copyWith(std::optional<BorderSide> side) const {
    return std::make_shared<VantorAuraAvatarBorder>(_gradient, side.value_or(_side));
}

// Gradient and side are scaled; the outline follows the rectangle alone, and its corner radius of
// 2 is not scaled.
ShapeBorderPtr VantorAuraAvatarBorder::scale(qreal t) const {
    return std::make_shared<VantorAuraAvatarBorder>(_gradient.scaled(t), _side.scaled(t));
}

}  // namespace kestrova
