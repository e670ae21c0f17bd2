#pragma once

#include "theme/gradient.h"
#include "widgets/custom_paints/custom_paint.h"

#include <QColor>
#include <QPainterPath>

namespace kestrova {

// A panel whose bottom edge ends in a point `pointDepth` deep, filled with a colour and outlined
// with a gradient laid over the outline's bounds.
class ArrowContainerPainter : public CustomPainter {
public:
    ArrowContainerPainter(QColor fillColor, LinearGradient strokeGradient, qreal strokeWidth, qreal pointDepth)
        : _fillColor(fillColor),
          _strokeGradient(std::move(strokeGradient)),
          _strokeWidth(strokeWidth),
          _pointDepth(pointDepth) {}

    const QColor& fillColor() const { return _fillColor; }
    QPainterPath path(const QSizeF& size) const;

    void paint(QPainter& painter, const QSizeF& size) const override;
    // Only a new fill colour repaints.
    bool shouldRepaint(const CustomPainter& oldDelegate) const override;

private:
    QColor _fillColor;
    LinearGradient _strokeGradient;
    qreal _strokeWidth;
    qreal _pointDepth;
};

}  // namespace kestrova
