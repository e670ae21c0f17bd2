#pragma once

#include "theme/borders/shape_border.h"

namespace kestrova {

// The frame of dialogs and pop-up panels: top-left and bottom-right corners cut 34 wide by 17
// high, with an accent band in the side's colour along each cut.
class DialogBorder : public ShapeBorder {
public:
    explicit DialogBorder(QColor color, BorderSide side = BorderSide::none()) : ShapeBorder(side), _color(color) {}

    const QColor& color() const { return _color; }
    static QPainterPath outline(const QRectF& rect);
    // The two accent bands, as open sub-paths that a fill closes.
    static QPainterPath getCornerPath(const QRectF& rect);

    QPainterPath outerPath(const QRectF& rect) const override { return outline(rect); }
    QPainterPath innerPath(const QRectF& rect) const override { return outline(rect); }
    void paint(QPainter& painter, const QRectF& rect) const override;
    ShapeBorderPtr copyWith(std::optional<BorderSide> side = std::nullopt) const override;
    ShapeBorderPtr scale(qreal t) const override;

private:
    QColor _color;
};

}  // namespace kestrova
