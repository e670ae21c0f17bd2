/*
 * Draws the currency badge: outline traces a slanted hexagon at fixed offsets from the rectangle's
 * edges, rounding each of its six corners with a clockwise radius-4 arc between two nearby points.
 * paint fills that path once per gradient, each gradient shaded over the whole rectangle. The side
 * is only carried through copying, scaling and blending; paint does not stroke it.
 */
#include "theme/borders/currency_border.h"

#include "theme/borders/create_border.h"

#include <QPainter>

namespace kestrova {

QPainterPath CurrencyBorder::outline(const QRectF& rect) {
    const qreal l = rect.left(), t = rect.top(), r = rect.right(), b = rect.bottom();
    // Each arc's chord is about 2 long, well under the diameter of 8, so arcToPoint keeps this
    // radius and each corner is a short bend.
    constexpr qreal radius = 4;
    QPainterPath path;
    path.moveTo(l + 15.94, t + 1.01);
    arcToPoint(path, QPointF(l + 17.68, t), radius, true);
    path.lineTo(r - 7.15, t);
    arcToPoint(path, QPointF(r - 5.44, t + 0.97), radius, true);
    path.lineTo(r - 0.28, t + 9.52);
    arcToPoint(path, QPointF(r - 0.26, t + 11.55), radius, true);
    path.lineTo(r - 15.94, b - 1.01);
    arcToPoint(path, QPointF(r - 17.68, b), radius, true);
    path.lineTo(l + 7.15, b);
    arcToPoint(path, QPointF(l + 5.44, b - 0.97), radius, true);
    path.lineTo(l + 0.28, b - 9.52);
    arcToPoint(path, QPointF(l + 0.26, b - 11.55), radius, true);
    path.closeSubpath();
    return path;
}

void CurrencyBorder::paint(QPainter& painter, const QRectF& rect) const {
    // With no gradients nothing is painted.
    if (_gradients.isEmpty())
        return;
    const QPainterPath path = outline(rect);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    for (const LinearGradient& gradient : _gradients)
        painter.fillPath(path, QBrush(gradient.shaderFor(rect)));
    painter.restore();
}

ShapeBorderPtr CurrencyBorder::copyWith(std::optional<BorderSide> side) const {
    return std::make_shared<CurrencyBorder>(_gradients, side.value_or(_side));
}

// Only the side is scaled; the outline's offsets are fixed and the gradients stay as they are.
ShapeBorderPtr CurrencyBorder::scale(qreal t) const {
    return std::make_shared<CurrencyBorder>(_gradients, _side.scaled(t));
}

// Only the side interpolates; the gradients are those of the end the fraction is nearer to.
ShapeBorderPtr CurrencyBorder::lerpFrom(const ShapeBorder* a, qreal t) const {
    // `a` is the start: at t 0.3 the result takes a's gradients and a side 30% of the way to this
    // one.
    if (const auto* other = dynamic_cast<const CurrencyBorder*>(a))
        return std::make_shared<CurrencyBorder>(t < 0.5 ? other->_gradients : _gradients,
                                                BorderSide::lerp(other->_side, _side, t));
    return ShapeBorder::lerpFrom(a, t);
}

// The mirror of lerpFrom, with this border as the start.
ShapeBorderPtr CurrencyBorder::lerpTo(const ShapeBorder* b, qreal t) const {
    if (const auto* other = dynamic_cast<const CurrencyBorder*>(b))
        return std::make_shared<CurrencyBorder>(t < 0.5 ? _gradients : other->_gradients,
                                                BorderSide::lerp(_side, other->_side, t));
    return ShapeBorder::lerpTo(b, t);
}

}  // namespace kestrova
