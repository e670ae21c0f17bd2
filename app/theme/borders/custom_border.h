#pragma once

#include "theme/borders/shape_border.h"

#include <QList>

namespace kestrova {

// Any polygon in coordinates normalised over the rectangle (0 to 1 from its left and top edges),
// with optional rounded corners, fill and gradient-shaded stroke. The stroke is centred on the
// outline, so half of it lies outside the rectangle.
class VantorAuraCustomBorder : public ShapeBorder {
public:
    VantorAuraCustomBorder(QList<QPointF> points, BorderSide side = BorderSide::none(),
                           std::optional<QColor> color = std::nullopt,
                           std::optional<LinearGradient> gradient = std::nullopt, qreal radius = 0);

    const QList<QPointF>& points() const { return _points; }
    const std::optional<QColor>& color() const { return _color; }
    const std::optional<LinearGradient>& gradient() const { return _gradient; }
    qreal radius() const { return _radius; }

    QPainterPath outerPath(const QRectF& rect) const override { return _createPath(rect); }
    QPainterPath innerPath(const QRectF& rect) const override { return _createPath(rect); }
    void paint(QPainter& painter, const QRectF& rect) const override;
    ShapeBorderPtr copyWith(std::optional<BorderSide> side = std::nullopt) const override;
    ShapeBorderPtr scale(qreal t) const override;

private:
    QPainterPath _createPath(const QRectF& rect) const;

    QList<QPointF> _points;
    std::optional<QColor> _color;
    std::optional<LinearGradient> _gradient;
    qreal _radius;
};

}  // namespace kestrova
