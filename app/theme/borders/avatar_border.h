#pragma once

#include "theme/borders/shape_border.h"

#include <QList>

namespace kestrova {

// The hexagonal frame around the player's hero: a gradient line, slightly soft, with no fill.
class VantorAuraAvatarBorder : public ShapeBorder {
public:
    explicit VantorAuraAvatarBorder(LinearGradient gradient, BorderSide side = BorderSide::none())
        : ShapeBorder(side), _gradient(std::move(gradient)) {}

    const LinearGradient& gradient() const { return _gradient; }
    // Corners as fractions of the width and height from the top-left corner, clockwise.
    static const QList<QPointF>& cornerFractions();
    static QPainterPath outline(const QRectF& rect);

    QPainterPath outerPath(const QRectF& rect) const override { return outline(rect); }
    QPainterPath innerPath(const QRectF&) const override { return QPainterPath(); }
    void paint(QPainter& painter, const QRectF& rect) const override;
    ShapeBorderPtr copyWith(std::optional<BorderSide> side = std::nullopt) const override;
    ShapeBorderPtr scale(qreal t) const override;

private:
    LinearGradient _gradient;
};

}  // namespace kestrova
