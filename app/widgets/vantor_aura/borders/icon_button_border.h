#pragma once

#include "widgets/vantor_aura/borders/shape_border.h"

namespace kestrova {

// The frame of the square icon buttons: top-left and bottom-right corners bevelled (7 along the
// horizontal edge, 8.67 along the vertical one, ends rounded with radius 2), the other two
// rounded with radius 2. Filled with `color`; the side is stroked 4.5 inside the edge.
class VantorAuraIconButtonBorder : public ShapeBorder {
public:
    explicit VantorAuraIconButtonBorder(QColor color, BorderSide side = BorderSide::none())
        : ShapeBorder(side), _color(color) {}

    const QColor& color() const { return _color; }
    static QPainterPath outline(const QRectF& rect);

    QPainterPath outerPath(const QRectF& rect) const override { return outline(rect); }
    QPainterPath innerPath(const QRectF& rect) const override { return outline(rect); }
    void paint(QPainter& painter, const QRectF& rect) const override;
    ShapeBorderPtr copyWith(std::optional<BorderSide> side = std::nullopt) const override;
    ShapeBorderPtr scale(qreal t) const override;
    ShapeBorderPtr lerpFrom(const ShapeBorder* a, qreal t) const override;
    ShapeBorderPtr lerpTo(const ShapeBorder* b, qreal t) const override;

private:
    QColor _color;
};

}  // namespace kestrova
