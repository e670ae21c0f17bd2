#pragma once

#include "theme/gradient.h"
#include "widgets/custom_paints/custom_paint.h"

#include <QPainterPath>
#include <QString>

namespace kestrova {

enum class BorderShape { circle, roundedSquare };

// "BorderShape.circle", "BorderShape.roundedSquare".
QString toString(BorderShape shape);

// Strokes a circle or a rounded square inside the box with a gradient laid over the whole box.
class GradientBorderPainter : public CustomPainter {
public:
    GradientBorderPainter(LinearGradient gradient, qreal strokeWidth, BorderShape shape, qreal radius)
        : _gradient(std::move(gradient)), _strokeWidth(strokeWidth), _shape(shape), _radius(radius) {}

    const LinearGradient& gradient() const { return _gradient; }
    qreal strokeWidth() const { return _strokeWidth; }
    BorderShape shape() const { return _shape; }
    qreal radius() const { return _radius; }

    // The stroked rectangle: inset by half the stroke on every side.
    QRectF strokeRect(const QSizeF& size) const;
    // The corner radius actually used: the radius kept between 0 and half the width.
    qreal effectiveRadius(const QSizeF& size) const;
    QPainterPath path(const QSizeF& size) const;

    void paint(QPainter& painter, const QSizeF& size) const override;
    bool shouldRepaint(const CustomPainter& oldDelegate) const override;

private:
    LinearGradient _gradient;
    qreal _strokeWidth;
    BorderShape _shape;
    qreal _radius;
};

}  // namespace kestrova
