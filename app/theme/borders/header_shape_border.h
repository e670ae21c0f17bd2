#pragma once

#include "theme/borders/shape_border.h"

namespace kestrova {

// The elongated hexagon of the dashboard's top bar, filled 0xFF0C0A0F and stroked with the
// side's width shaded by `gradient`.
class HeaderShapeBorder : public ShapeBorder {
public:
    explicit HeaderShapeBorder(LinearGradient gradient, BorderSide side = BorderSide::none())
        : ShapeBorder(side), _gradient(std::move(gradient)) {}

    const LinearGradient& gradient() const { return _gradient; }
    static QPainterPath outline(const QRectF& rect);

    QPainterPath outerPath(const QRectF& rect) const override { return outline(rect); }
    QPainterPath innerPath(const QRectF& rect) const override { return outline(rect); }
    void paint(QPainter& painter, const QRectF& rect) const override;
    ShapeBorderPtr copyWith(std::optional<BorderSide> side = std::nullopt) const override;
    ShapeBorderPtr scale(qreal t) const override;

private:
    LinearGradient _gradient;
};

}  // namespace kestrova
