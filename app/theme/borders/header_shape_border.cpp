/*
 * Traces the top bar's outline as straight edges joined by radius-4 arcs and fills it with
 * palette::headerBar. It strokes the outline with a pen whose brush is the linear gradient placed
 * for rect, so the side supplies only the width and whether a stroke is drawn at all.
 */
#include "theme/borders/header_shape_border.h"

#include "theme/borders/create_border.h"
#include "theme/colors.h"

#include <QPainter>

namespace kestrova {

QPainterPath HeaderShapeBorder::outline(const QRectF& rect) {
    const qreal l = rect.left(), t = rect.top(), r = rect.right(), b = rect.bottom();
    constexpr qreal radius = 4;
    QPainterPath path;
    // The side points sit at fixed offsets from the top (t+23 to t+26.52), so a taller rect
    // lengthens only the slants that run down to the bottom edge.
    path.moveTo(l + 12.52, t + 2);
    arcToPoint(path, QPointF(l + 16, t), radius, true);
    path.lineTo(r - 16, t);
    arcToPoint(path, QPointF(r - 12.52, t + 2), radius, true);
    path.lineTo(r - 1, t + 23);
    arcToPoint(path, QPointF(r - 1, t + 26.52), radius, true);
    path.lineTo(r - 32.19, b - 2);
    arcToPoint(path, QPointF(r - 35.5, b), radius, true);
    path.lineTo(l + 35.5, b);
    arcToPoint(path, QPointF(l + 32.19, b - 2), radius, true);
    path.lineTo(l + 1, t + 26.52);
    arcToPoint(path, QPointF(l + 1, t + 23), radius, true);
    path.closeSubpath();
    return path;
}

void HeaderShapeBorder::paint(QPainter& painter, const QRectF& rect) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(outline(rect), palette::headerBar);
    const QBrush shader(_gradient.shaderFor(rect));
    painter.strokePath(outline(rect), strokePen(_side, &shader));
    painter.restore();
}

ShapeBorderPtr HeaderShapeBorder::copyWith(std::optional<BorderSide> side) const {
    return std::make_shared<HeaderShapeBorder>(_gradient, side.value_or(_side));
}

ShapeBorderPtr HeaderShapeBorder::scale(qreal t) const {
    // The gradient is kept as is; only the side's width scales.
    return std::make_shared<HeaderShapeBorder>(_gradient, _side.scaled(t));
}

}  // namespace kestrova
