/*
 * Paints a round glow: `outerPath` gives a rounded rectangle, and `paint` fills it with the radial
 * gradient placed for rect, drawing no stroke. Interpolating two glows blends their gradients and
 * drops the side.
 */
#include "theme/borders/glow_border.h"

#include <QPainter>

namespace kestrova {

QPainterPath GlowBorder::outerPath(const QRectF& rect) const {
    qreal radius = rect.width() / 2;
    // Radii that do not fit are scaled down together, as a rounded rectangle does.
    if (radius > 0)
        radius *= qMin<qreal>(1, qMin(rect.width(), rect.height()) / (2 * radius));
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

void GlowBorder::paint(QPainter& painter, const QRectF& rect) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(outerPath(rect), QBrush(_gradient.shaderFor(rect)));
    painter.restore();
}

ShapeBorderPtr GlowBorder::copyWith(std::optional<BorderSide> side) const {
    return std::make_shared<GlowBorder>(_gradient, side.value_or(_side));
}

ShapeBorderPtr GlowBorder::scale(qreal t) const {
    // Here the gradient scales along with the side.
    return std::make_shared<GlowBorder>(_gradient.scaled(t), _side.scaled(t));
}

ShapeBorderPtr GlowBorder::lerpFrom(const ShapeBorder* a, qreal t) const {
    if (const auto* other = dynamic_cast<const GlowBorder*>(a))
        return std::make_shared<GlowBorder>(RadialGradient::lerp(other->_gradient, _gradient, t), BorderSide::none());
    return ShapeBorder::lerpFrom(a, t);
}

ShapeBorderPtr GlowBorder::lerpTo(const ShapeBorder* b, qreal t) const {
    if (const auto* other = dynamic_cast<const GlowBorder*>(b))
        return std::make_shared<GlowBorder>(RadialGradient::lerp(_gradient, other->_gradient, t), BorderSide::none());
    return ShapeBorder::lerpTo(b, t);
}

}  // namespace kestrova
