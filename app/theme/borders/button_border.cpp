/*
 * Traces the button octagon clockwise from just right of the top-left cut; the cuts are fixed in
 * pixels, so they keep their size whatever the rectangle's size.
 */
#include "theme/borders/button_border.h"

#include "theme/colors.h"

#include <QPainter>

namespace kestrova {

QPainterPath VantorAuraButtonBorder::outline(const QRectF& rect) {
    const qreal l = rect.left(), t = rect.top(), r = rect.right(), b = rect.bottom();
    QPainterPath path;
    path.moveTo(l + 2, t);
    path.lineTo(r - 7, t);
    path.lineTo(r, t + 10);
    path.lineTo(r, b - 2);
    path.lineTo(r - 2, b);
    path.lineTo(l + 7, b);
    path.lineTo(l, b - 10);
    path.lineTo(l, t + 2);
    path.closeSubpath();
    return path;
}

}  // namespace kestrova
