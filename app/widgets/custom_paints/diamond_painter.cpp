/*
 * Fills a rhombus whose corners touch the middles of the box's four edges, and repaints only when
 * its colour changes.
 */
#include "widgets/custom_paints/diamond_painter.h"

namespace kestrova {

QPainterPath DiamondPainter::path(const QSizeF& size) {
    const qreal w = size.width(), h = size.height();
    QPainterPath result;
    // Clockwise from the top middle: for a 40 × 20 box the corners are (20, 0), (40, 10), (20, 20)
    // and (0, 10).
    result.moveTo(w / 2, 0);
    result.lineTo(w, h / 2);
    result.lineTo(w / 2, h);
    result.lineTo(0, h / 2);
    result.closeSubpath();
    return result;
}

void DiamondPainter::paint(QPainter& painter, const QSizeF& size) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(path(size), _color);
    painter.restore();
}

bool DiamondPainter::shouldRepaint(const CustomPainter& oldDelegate) const {
    const auto* old = dynamic_cast<const DiamondPainter*>(&oldDelegate);
    // A painter of another type counts as a change.
    return old == nullptr || old->_color != _color;
}

}  // namespace kestrova
