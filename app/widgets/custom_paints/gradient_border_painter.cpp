/*
 * Strokes a circle or rounded-square border with a gradient. The path is inset by half the stroke
 * so the pen stays inside the box, while the gradient spans the whole box. shouldRepaint compares
 * the gradient, stroke width, shape and radius.
 */
#include "widgets/custom_paints/gradient_border_painter.h"

namespace kestrova {

QString toString(BorderShape shape) {
    switch (shape) {
        case BorderShape::circle:
            return QStringLiteral("BorderShape.circle");
        case BorderShape::roundedSquare:
            return QStringLiteral("BorderShape.roundedSquare");
    }
    // Reached only for a value outside the enum.
    return QString();
}

QRectF GradientBorderPainter::strokeRect(const QSizeF& size) const {
    const qreal half = _strokeWidth / 2;
    // For a 100 px box with a 4 px stroke, the rectangle runs from 2 to 98 on each axis.
    return QRectF(QPointF(half, half), QPointF(size.width() - half, size.height() - half));
}

qreal GradientBorderPainter::effectiveRadius(const QSizeF& size) const {
    // The bound is half the box width (the height plays no part), with a floor of 0: for width 100
    // a radius of 80 becomes 50, and -5 becomes 0.
    return qBound<qreal>(0, _radius, qMax<qreal>(0, size.width() / 2));
}

QPainterPath GradientBorderPainter::path(const QSizeF& size) const {
    QPainterPath result;
    const QRectF rect = strokeRect(size);
    if (_shape == BorderShape::circle) {
        // A box that is not square gives an ellipse.
        result.addEllipse(rect);
    } else {
        const qreal radius = effectiveRadius(size);
        result.addRoundedRect(rect, radius, radius);
    }
    return result;
}

void GradientBorderPainter::paint(QPainter& painter, const QSizeF& size) const {
    // The gradient spans the full box rather than the inset rectangle.
    const QBrush shader(_gradient.shaderFor(QRectF(QPointF(0, 0), size)));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // No brush, so only the outline is drawn and whatever lies inside shows through.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(shader, _strokeWidth));
    painter.drawPath(path(size));
    painter.restore();
}

bool GradientBorderPainter::shouldRepaint(const CustomPainter& oldDelegate) const {
    const auto* old = dynamic_cast<const GradientBorderPainter*>(&oldDelegate);
    return old == nullptr || old->_gradient != _gradient || old->_strokeWidth != _strokeWidth ||
           old->_shape != _shape || old->_radius != _radius;
}

}  // namespace kestrova
