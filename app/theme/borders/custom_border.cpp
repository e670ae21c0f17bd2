/*
 * Maps the normalised polygon into the rectangle, rounds its corners through createBorderPath,
 * then fills the result with the optional colour and strokes it with the side, shaded by the
 * optional gradient laid over the rectangle.
 */
#include "theme/borders/custom_border.h"

#include "theme/borders/create_border.h"

#include <QPainter>

namespace kestrova {

VantorAuraCustomBorder::VantorAuraCustomBorder(QList<QPointF> points, BorderSide side, std::optional<QColor> color,
                                               std::optional<LinearGradient> gradient, qreal radius)
    : ShapeBorder(side), _points(std::move(points)), _color(color), _gradient(std::move(gradient)), _radius(radius) {}

// A point (0.5, 1) in a 100 by 40 rectangle at (10, 20) maps to (60, 60); the corner radius is in
// pixels, not normalised.
QPainterPath VantorAuraCustomBorder::_createPath(const QRectF& rect) const {
    QList<QPointF> mapped;
    mapped.reserve(_points.size());
    for (const QPointF& p : _points)
        mapped.append(QPointF(rect.left() + rect.width() * p.x(), rect.top() + rect.height() * p.y()));
    return createBorderPath(mapped, _radius);
}

void VantorAuraCustomBorder::paint(QPainter& painter, const QRectF& rect) const {
    const QPainterPath path = _createPath(rect);
    std::optional<QBrush> shader;
    // A shader is built only when a gradient is set; otherwise strokePen receives null.
    if (_gradient)
        shader = QBrush(_gradient->shaderFor(rect));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Fill comes first so the stroke is drawn on top of it.
    if (_color)
        painter.fillPath(path, *_color);
    painter.strokePath(path, strokePen(_side, shader ? &*shader : nullptr));
    painter.restore();
}

ShapeBorderPtr VantorAuraCustomBorder::copyWith(std::optional<BorderSide> side) const {
    return std::make_shared<VantorAuraCustomBorder>(_points, side.value_or(_side), _color, _gradient, _radius);
}

ShapeBorderPtr VantorAuraCustomBorder::scale(qreal) const {
    // Normalised points need no scaling, and the side keeps its width.
    return std::make_shared<VantorAuraCustomBorder>(_points, _side, _color, _gradient, _radius);
}

}  // namespace kestrova
