#pragma once

#include "widgets/vantor_aura/borders/shape_border.h"

namespace kestrova {

// The octagon of the main action buttons: top-left and bottom-right corners cut 2 by 2, top-right
// and bottom-left 7 wide by 10 high. Filled with `color`; the side is stroked 4.5 inside the edge.
class VantorAuraButtonBorder : public ShapeBorder {
public:
    explicit VantorAuraButtonBorder(QColor color, BorderSide side = BorderSide::none())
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

// How far inside the filled edge the button shapes run their stroke.
inline constexpr qreal kButtonStrokeInset = 4.5;

}  // namespace kestrova
