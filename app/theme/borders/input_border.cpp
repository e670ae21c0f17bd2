/*
 * Implements two text-field borders. `OutlineInputBorder` strokes a rounded rectangle and
 * interpolates side, radius and gap padding field by field. `VantorAuraInputBorder` uses a fixed
 * chamfered path, fills and strokes it, and interpolates only colour and side. Both ignore the gap
 * arguments, so a label never breaks the outline.
 */
#include "theme/borders/input_border.h"

#include "theme/colors.h"

#include <QPainter>

namespace kestrova {

QPainterPath OutlineInputBorder::outerPath(const QRectF& rect) const {
    QPainterPath path;
    path.addRoundedRect(rect, _borderRadius, _borderRadius);
    return path;
}

QPainterPath OutlineInputBorder::innerPath(const QRectF& rect) const {
    const qreal w = _side.width;
    QPainterPath path;
    // The inner edge sits one side width in, with the radius shrunk by the same amount and floored
    // at 0: radius 4 with width 1 gives 3, and width 6 gives 0.
    path.addRoundedRect(rect.adjusted(w, w, -w, -w), qMax<qreal>(0, _borderRadius - w),
                        qMax<qreal>(0, _borderRadius - w));
    return path;
}

void OutlineInputBorder::paintWithGap(QPainter& painter, const QRectF& rect, qreal, qreal, qreal) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(strokePen(_side));
    const qreal half = _side.width / 2;
    // The pen is centred on its path, so insetting by half the width keeps the whole stroke inside
    // rect.
    painter.drawRoundedRect(rect.adjusted(half, half, -half, -half), _borderRadius, _borderRadius);
    painter.restore();
}

ShapeBorderPtr OutlineInputBorder::copyWith(std::optional<BorderSide> side) const {
    return std::make_shared<OutlineInputBorder>(side.value_or(_side), _borderRadius, _gapPadding);
}

ShapeBorderPtr OutlineInputBorder::scale(qreal t) const {
    return std::make_shared<OutlineInputBorder>(_side.scaled(t), _borderRadius * t, _gapPadding * t);
}

ShapeBorderPtr OutlineInputBorder::lerpFrom(const ShapeBorder* a, qreal t) const {
    // The `dynamic_cast` also accepts subclasses. Fields blend linearly, so radius 4 to 8 at t =
    // 0.25 gives 5. Any other partner goes to the base, which handles only null.
    if (const auto* other = dynamic_cast<const OutlineInputBorder*>(a))
        return std::make_shared<OutlineInputBorder>(BorderSide::lerp(other->_side, _side, t),
                                                    other->_borderRadius + (_borderRadius - other->_borderRadius) * t,
                                                    other->_gapPadding + (_gapPadding - other->_gapPadding) * t);
    return InputBorder::lerpFrom(a, t);
}

ShapeBorderPtr OutlineInputBorder::lerpTo(const ShapeBorder* b, qreal t) const {
    if (const auto* other = dynamic_cast<const OutlineInputBorder*>(b))
        return std::make_shared<OutlineInputBorder>(BorderSide::lerp(_side, other->_side, t),
                                                    _borderRadius + (other->_borderRadius - _borderRadius) * t,
                                                    _gapPadding + (other->_gapPadding - _gapPadding) * t);
    return InputBorder::lerpTo(b, t);
}

// The cuts keep fixed sizes whatever the rect, so below 16 wide or 15 high they overlap.
QPainterPath VantorAuraInputBorder::chamferedPath(const QRectF& rect) {
    const qreal l = rect.left(), t = rect.top(), r = rect.right(), b = rect.bottom();
    QPainterPath path;
    path.moveTo(l + 3, t);
    path.lineTo(r - 3, t);
    path.lineTo(r, t + 3);
    path.lineTo(r, b - 12);
    path.lineTo(r - 8, b);
    path.lineTo(l + 8, b);
    path.lineTo(l, b - 12);
    path.lineTo(l, t + 3);
    path.closeSubpath();
    return path;
}

void VantorAuraInputBorder::paintWithGap(QPainter& painter, const QRectF& rect, qreal, qreal, qreal) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath path = chamferedPath(rect);
    painter.fillPath(path, _color);
    painter.strokePath(path, strokePen(_side));
    painter.restore();
}

ShapeBorderPtr VantorAuraInputBorder::lerpFrom(const ShapeBorder* a, qreal t) const {
    // Radius and padding stay at the constructor's 4. A plain `OutlineInputBorder` partner falls
    // to the parent, which returns a plain rounded border without the fill.
    if (const auto* other = dynamic_cast<const VantorAuraInputBorder*>(a))
        return std::make_shared<VantorAuraInputBorder>(lerpColor(other->_color, _color, t),
                                                       BorderSide::lerp(other->_side, _side, t));
    return OutlineInputBorder::lerpFrom(a, t);
}

ShapeBorderPtr VantorAuraInputBorder::lerpTo(const ShapeBorder* b, qreal t) const {
    if (const auto* other = dynamic_cast<const VantorAuraInputBorder*>(b))
        return std::make_shared<VantorAuraInputBorder>(lerpColor(_color, other->_color, t),
                                                       BorderSide::lerp(_side, other->_side, t));
    return OutlineInputBorder::lerpTo(b, t);
}

}  // namespace kestrova
