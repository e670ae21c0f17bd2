#pragma once

#include "theme/borders/shape_border.h"

namespace kestrova {

// A rectangle with its top-left and bottom-right corners cut straight, stroked with a gradient
// wholly outside the rectangle. Its base side is always none, so it adds no layout insets.
class VantorAuraSlicedBorder : public ShapeBorder {
public:
    VantorAuraSlicedBorder(BorderSide strokeSide, qreal cutWidth, qreal cutHeight, LinearGradient gradient);

    const BorderSide& strokeSide() const { return _strokeSide; }
    qreal cutWidth() const { return _cutWidth; }
    qreal cutHeight() const { return _cutHeight; }
    const LinearGradient& gradient() const { return _gradient; }

    QPainterPath outerPath(const QRectF& rect) const override { return _createPath(rect); }
    QPainterPath innerPath(const QRectF& rect) const override { return _createPath(rect); }
    void paint(QPainter& painter, const QRectF& rect) const override;
    ShapeBorderPtr copyWith(std::optional<BorderSide> side = std::nullopt) const override;
    ShapeBorderPtr scale(qreal t) const override;

private:
    QPainterPath _createPath(const QRectF& rect) const;

    BorderSide _strokeSide;
    qreal _cutWidth;
    qreal _cutHeight;
    LinearGradient _gradient;
};

}  // namespace kestrova
