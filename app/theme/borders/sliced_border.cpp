/*
 * Builds and strokes a six-sided outline: the rectangle with its top-left and bottom-right corners
 * cut off by a straight diagonal `_cutWidth` wide and `_cutHeight` tall. The base `ShapeBorder` is
 * given `BorderSide::none()`, and the real stroke is kept in `_strokeSide`. Only `paint` uses that
 * stroke and the gradient. `outerPath` and `innerPath` trace the unstroked shape. `copyWith` and
 * `scale` return new shared instances.
 */
#include "theme/borders/sliced_border.h"

#include <QPainter>

namespace kestrova {

VantorAuraSlicedBorder::VantorAuraSlicedBorder(BorderSide strokeSide, qreal cutWidth, qreal cutHeight,
                                               LinearGradient gradient)
    : ShapeBorder(BorderSide::none()),
      _strokeSide(strokeSide),
      _cutWidth(cutWidth),
      _cutHeight(cutHeight),
      _gradient(std::move(gradient)) {}

// Traces from the top edge just past the top-left cut around to the left edge. `closeSubpath` adds
// the second diagonal. Example: rect (0, 0, 100, 40) with cuts 10 and 8 gives (10,0), (100,0),
// (100,32), (90,40), (0,40), (0,8).
QPainterPath VantorAuraSlicedBorder::_createPath(const QRectF& rect) const {
    const qreal l = rect.left(), t = rect.top(), r = rect.right(), b = rect.bottom();
    QPainterPath path;
    path.moveTo(l + _cutWidth, t);
    path.lineTo(r, t);
    path.lineTo(r, b - _cutHeight);
    path.lineTo(r - _cutWidth, b);
    path.lineTo(l, b);
    path.lineTo(l, t + _cutHeight);
    path.closeSubpath();
    return path;
}

void VantorAuraSlicedBorder::paint(QPainter& painter, const QRectF& rect) const {
    // A side with style none draws nothing.
    if (_strokeSide.style == BorderStyle::none)
        return;
    // The stroke is centred on the path, so growing the rectangle by half the width on every side
    // pushes the straight edges' stroke wholly outside `rect`.
    const qreal half = _strokeSide.width / 2;
    const QPainterPath path = _createPath(rect.adjusted(-half, -half, half, half));
    // The gradient spans the rectangle as given, not the grown one.
    const QBrush shader(_gradient.shaderFor(rect));
    // Saving and restoring keeps the antialiasing hint from leaking to later painting.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.strokePath(path, strokePen(_strokeSide, &shader));
    painter.restore();
}

// Only the stroke side can be replaced. The cuts and gradient carry over.
ShapeBorderPtr VantorAuraSlicedBorder::copyWith(std::optional<BorderSide> side) const {
    return std::make_shared<VantorAuraSlicedBorder>(side.value_or(_strokeSide), _cutWidth, _cutHeight, _gradient);
}

// The stroke side and both cuts scale by `t`. The gradient is kept unchanged.
ShapeBorderPtr VantorAuraSlicedBorder::scale(qreal t) const {
    return std::make_shared<VantorAuraSlicedBorder>(_strokeSide.scaled(t), _cutWidth * t, _cutHeight * t, _gradient);
}

}  // namespace kestrova
