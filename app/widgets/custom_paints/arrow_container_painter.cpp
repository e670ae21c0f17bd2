/*
 * Builds a panel outline whose bottom comes to a point, fills it with the panel colour, then
 * strokes it with a gradient fitted to the outline's bounds.
 */
#include "widgets/custom_paints/arrow_container_painter.h"

namespace kestrova {

QPainterPath ArrowContainerPainter::path(const QSizeF& size) const {
    const qreal w = size.width(), h = size.height(), d = _pointDepth;
    QPainterPath result;
    // The edges sit 1 px inside the box. At 200 × 80 with a depth of 20, the sides end at y 60 and
    // the tip is at (100, 79).
    result.moveTo(1, 1);
    result.lineTo(1, h - d);
    result.lineTo(w / 2, h - 1);
    result.lineTo(w - 1, h - d);
    result.lineTo(w - 1, 1);
    result.closeSubpath();
    return result;
}

void ArrowContainerPainter::paint(QPainter& painter, const QSizeF& size) const {
    const QPainterPath outline = path(size);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(outline, _fillColor);
    const QBrush shader(_strokeGradient.shaderFor(outline.boundingRect()));
    painter.strokePath(outline, QPen(shader, _strokeWidth));
    painter.restore();
}

bool ArrowContainerPainter::shouldRepaint(const CustomPainter& oldDelegate) const {
    const auto* old = dynamic_cast<const ArrowContainerPainter*>(&oldDelegate);
    // A painter of another type counts as changed.
    return old == nullptr || old->_fillColor != _fillColor;
}

}  // namespace kestrova
