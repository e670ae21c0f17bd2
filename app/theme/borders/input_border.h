#pragma once

#include "theme/borders/shape_border.h"

namespace kestrova {

// A text field's border. The gap arguments say where a floating label interrupts the outline.
class InputBorder : public ShapeBorder {
public:
    explicit InputBorder(BorderSide borderSide) : ShapeBorder(borderSide) {}
    const BorderSide& borderSide() const { return _side; }

    void paint(QPainter& painter, const QRectF& rect) const override { paintWithGap(painter, rect, 0, 0, 0); }
    virtual void paintWithGap(QPainter& painter, const QRectF& rect, qreal gapStart, qreal gapExtent,
                              qreal gapPercentage) const = 0;
};

// The plain outlined text-field border: a rounded rectangle stroked with the side.
class OutlineInputBorder : public InputBorder {
public:
    explicit OutlineInputBorder(BorderSide borderSide = BorderSide::solid(palette::black, 1), qreal borderRadius = 4,
                                qreal gapPadding = 4)
        : InputBorder(borderSide), _borderRadius(borderRadius), _gapPadding(gapPadding) {}

    qreal borderRadius() const { return _borderRadius; }
    qreal gapPadding() const { return _gapPadding; }

    QPainterPath outerPath(const QRectF& rect) const override;
    QPainterPath innerPath(const QRectF& rect) const override;
    void paintWithGap(QPainter& painter, const QRectF& rect, qreal gapStart, qreal gapExtent,
                      qreal gapPercentage) const override;
    ShapeBorderPtr copyWith(std::optional<BorderSide> side = std::nullopt) const override;
    ShapeBorderPtr scale(qreal t) const override;
    ShapeBorderPtr lerpFrom(const ShapeBorder* a, qreal t) const override;
    ShapeBorderPtr lerpTo(const ShapeBorder* b, qreal t) const override;

protected:
    qreal _borderRadius;
    qreal _gapPadding;
};

// The chamfered outline of every VantorAura text field: top corners cut 3 by 3, bottom corners 8
// wide by 12 high, whatever the corner radius says; filled with `color`, stroked with the side,
// and always drawn whole (no gap for a floating label).
class VantorAuraInputBorder : public OutlineInputBorder {
public:
    explicit VantorAuraInputBorder(QColor color, BorderSide borderSide = BorderSide::solid(palette::black, 1))
        : OutlineInputBorder(borderSide, 4, 4), _color(color) {}

    const QColor& color() const { return _color; }
    static QPainterPath chamferedPath(const QRectF& rect);

    QPainterPath outerPath(const QRectF& rect) const override { return chamferedPath(rect); }
    QPainterPath innerPath(const QRectF& rect) const override { return chamferedPath(rect); }
    void paintWithGap(QPainter& painter, const QRectF& rect, qreal gapStart, qreal gapExtent,
                      qreal gapPercentage) const override;
    ShapeBorderPtr lerpFrom(const ShapeBorder* a, qreal t) const override;
    ShapeBorderPtr lerpTo(const ShapeBorder* b, qreal t) const override;

private:
    QColor _color;
};

}  // namespace kestrova
