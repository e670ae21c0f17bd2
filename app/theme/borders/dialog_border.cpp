/*
 * Draws the dialog frame as a six-sided path with two cut corners. `outline` gives the shape that
 * is filled and stroked, and `getCornerPath` gives the accent bands. `paint` draws fill, then
 * stroke, then bands, so the bands lie over the stroke along each cut.
 */
#include "theme/borders/dialog_border.h"

#include "theme/borders/create_border.h"

#include <QPainter>

namespace kestrova {

QPainterPath DialogBorder::outline(const QRectF& rect) {
    const qreal l = rect.left(), t = rect.top(), r = rect.right(), b = rect.bottom();
    // Corners run clockwise from the top-left cut, and radius 0 leaves them sharp. On a 200×100
    // rect at the origin, the cuts run (0,17)–(34,0) and (200,83)–(166,100).
    return createBorderPath({{l, t + 17}, {l + 34, t}, {r, t}, {r, b - 17}, {r - 34, b}, {l, b}}, 0);
}

QPainterPath DialogBorder::getCornerPath(const QRectF& rect) {
    const qreal l = rect.left(), t = rect.top(), r = rect.right(), b = rect.bottom();
    QPainterPath path;
    path.moveTo(l, t + 17);
    path.lineTo(l + 34, t);
    path.lineTo(l + 47, t);
    path.lineTo(l, t + 24);
    path.moveTo(r, b - 17);
    path.lineTo(r - 34, b);
    path.lineTo(r - 47, b);
    path.lineTo(r, b - 24);
    return path;
}

void DialogBorder::paint(QPainter& painter, const QRectF& rect) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(outline(rect), _color);
    painter.strokePath(outline(rect), strokePen(_side));
    painter.fillPath(getCornerPath(rect), _side.color);
    painter.restore();
}

ShapeBorderPtr DialogBorder::copyWith(std::optional<BorderSide> side) const {
    return std::make_shared<DialogBorder>(_color, side.value_or(_side));
}

ShapeBorderPtr DialogBorder::scale(qreal t) const {
    // Only the side's width scales; the 34 by 17 cuts keep their size.
    return std::make_shared<DialogBorder>(_color, _side.scaled(t));
}

}  // namespace kestrova
