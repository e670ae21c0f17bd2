/*
 * Paints a tooltip box in two layers. First the whole rectangle is filled with the background
 * gradient. Then the top and bottom edges are drawn with pens built from their sides and the line
 * gradient, both laid over that same rectangle.
 */
#include "theme/borders/tooltip_border.h"

#include <QPainter>

namespace kestrova {

TooltipBorder::TooltipBorder(LinearGradient backgroundGradient, LinearGradient lineGradient, BorderSide top,
                             BorderSide bottom, BorderSide start, BorderSide end)
    : _backgroundGradient(std::move(backgroundGradient)),
      _lineGradient(std::move(lineGradient)),
      _top(top),
      _bottom(bottom),
      _start(start),
      _end(end) {}

// `QMarginsF` takes left, top, right, bottom, so `_start` becomes the left inset and `_end` the
// right.
QMarginsF TooltipBorder::dimensions() const {
    return QMarginsF(_start.width, _top.width, _end.width, _bottom.width);
}

void TooltipBorder::paint(QPainter& painter, const QRectF& rect) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The fill comes first so the edge lines sit on top of it.
    painter.fillRect(rect, QBrush(_backgroundGradient.shaderFor(rect)));
    const QBrush lines(_lineGradient.shaderFor(rect));
    // Each line runs along the edge itself, so half its pen width falls outside `rect`.
    painter.setPen(strokePen(_top, &lines));
    painter.drawLine(QLineF(rect.topLeft(), rect.topRight()));
    painter.setPen(strokePen(_bottom, &lines));
    painter.drawLine(QLineF(rect.bottomLeft(), rect.bottomRight()));
    painter.restore();
}

}  // namespace kestrova
