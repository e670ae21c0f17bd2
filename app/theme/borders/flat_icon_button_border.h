#pragma once

#include "theme/borders/shape_border.h"

#include <QList>

namespace kestrova {

// The hexagon of the flat icon buttons. The button's background fills the outer hexagon; the
// shape itself only strokes the inner hexagon, softly blurred.
class FlatIconButtonBorder : public ShapeBorder {
public:
    explicit FlatIconButtonBorder(BorderSide side = BorderSide::none()) : ShapeBorder(side) {}

    // Corners as fractions of the width and height from the top-left corner, clockwise.
    static const QList<QPointF>& outerFractions();
    static const QList<QPointF>& innerFractions();
    // The rounded-polygon routine with the corner radius fixed at 2.
    static QPainterPath createPath(const QList<QPointF>& fractions, const QRectF& rect);

    QPainterPath outerPath(const QRectF& rect) const override { return createPath(outerFractions(), rect); }
    QPainterPath innerPath(const QRectF& rect) const override { return createPath(innerFractions(), rect); }
    void paint(QPainter& painter, const QRectF& rect) const override;
    ShapeBorderPtr copyWith(std::optional<BorderSide> side = std::nullopt) const override;
    ShapeBorderPtr scale(qreal t) const override;
};

}  // namespace kestrova
