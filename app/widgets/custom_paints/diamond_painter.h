#pragma once

#include "widgets/custom_paints/custom_paint.h"

#include <QColor>
#include <QPainterPath>

namespace kestrova {

// A filled rhombus touching the middle of each edge.
class DiamondPainter : public CustomPainter {
public:
    explicit DiamondPainter(QColor color) : _color(color) {}

    const QColor& color() const { return _color; }
    static QPainterPath path(const QSizeF& size);

    void paint(QPainter& painter, const QSizeF& size) const override;
    bool shouldRepaint(const CustomPainter& oldDelegate) const override;

private:
    QColor _color;
};

}  // namespace kestrova
