#pragma once

#include "theme/borders/shape_border.h"

namespace kestrova {

// The round radial glow behind the shining icon buttons: a rounded rectangle whose corner radius
// is half the width (a circle on a square, a pill on a wider box), filled with the gradient.
class GlowBorder : public ShapeBorder {
public:
    explicit GlowBorder(RadialGradient gradient, BorderSide side = BorderSide::none())
        : ShapeBorder(side), _gradient(std::move(gradient)) {}

    const RadialGradient& gradient() const { return _gradient; }

    QPainterPath outerPath(const QRectF& rect) const override;
    QPainterPath innerPath(const QRectF& rect) const override { return outerPath(rect); }
    void paint(QPainter& painter, const QRectF& rect) const override;
    ShapeBorderPtr copyWith(std::optional<BorderSide> side = std::nullopt) const override;
    ShapeBorderPtr scale(qreal t) const override;
    ShapeBorderPtr lerpFrom(const ShapeBorder* a, qreal t) const override;
    ShapeBorderPtr lerpTo(const ShapeBorder* b, qreal t) const override;

private:
    RadialGradient _gradient;
};

}  // namespace kestrova
