/*
 * Gives only the icon button's outline; fill, inset stroke, copies, scaling and interpolation come
 * from `FilledOutlineBorder`, which calls this on rect and on rect inset by 4.5.
 */
#include "theme/borders/icon_button_border.h"

#include "theme/borders/button_border.h"
#include "theme/borders/create_border.h"
#include "theme/colors.h"

#include <QPainter>

namespace kestrova {

QPainterPath VantorAuraIconButtonBorder::outline(const QRectF& rect) {
    const qreal l = rect.left(), t = rect.top(), r = rect.right(), b = rect.bottom();
    constexpr qreal radius = 2;
    QPainterPath path;
    // Starts on the top-left bevel; each `arcToPoint` rounds the next corner with radius 2 before
    // the following straight edge.
    path.moveTo(l + 5.4, t + 0.8);
    arcToPoint(path, QPointF(l + 7, t), radius, true);
    path.lineTo(r - 2, t);
    arcToPoint(path, QPointF(r, t + 2), radius, true);
    path.lineTo(r, b - 7.67);
    arcToPoint(path, QPointF(r - 0.4, b - 7.47), radius, true);
    path.lineTo(r - 5.4, b - 0.8);
    arcToPoint(path, QPointF(r - 7, b), radius, true);
    path.lineTo(l + 2, b);
    arcToPoint(path, QPointF(l, b - 2), radius, true);
    path.lineTo(l, t + 8.67);
    arcToPoint(path, QPointF(l + 0.4, t + 7.47), radius, true);
    path.closeSubpath();
    return path;
}

}  // namespace kestrova
