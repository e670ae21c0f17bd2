#pragma once

#include "theme/borders/shape_border.h"

namespace kestrova {

// The outline of the large call-to-action buttons: a wide flat-topped hexagon with gently
// rounded corners, traced in a 340 by 80 design space and stretched to the rectangle, optionally
// mirrored top to bottom. The shape strokes the outline fitted to the rectangle less its insets.
class BattleButtonShape : public ShapeBorder {
public:
    explicit BattleButtonShape(BorderSide side = BorderSide::none(), qreal horizontalInset = 0, qreal verticalInset = 0,
                               bool flipped = false)
        : ShapeBorder(side), _horizontalInset(horizontalInset), _verticalInset(verticalInset), _flipped(flipped) {}

    qreal horizontalInset() const { return _horizontalInset; }
    qreal verticalInset() const { return _verticalInset; }
    bool flipped() const { return _flipped; }

    // The design path fitted to `rect`.
    static QPainterPath fittedPath(const QRectF& rect, bool flipped);

    QPainterPath outerPath(const QRectF& rect) const override { return fittedPath(rect, _flipped); }
    QPainterPath innerPath(const QRectF& rect) const override { return fittedPath(rect, _flipped); }
    void paint(QPainter& painter, const QRectF& rect) const override;
    ShapeBorderPtr copyWith(std::optional<BorderSide> side = std::nullopt) const override;
    ShapeBorderPtr scale(qreal t) const override;
    ShapeBorderPtr lerpFrom(const ShapeBorder* a, qreal t) const override;
    ShapeBorderPtr lerpTo(const ShapeBorder* b, qreal t) const override;

private:
    qreal _horizontalInset;
    qreal _verticalInset;
    bool _flipped;
};

}  // namespace kestrova
