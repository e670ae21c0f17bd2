#include "widgets/vantor_aura/borders/icon_button_border.h"

#include "theme/colors.h"
#include "widgets/vantor_aura/borders/button_border.h"
#include "widgets/vantor_aura/borders/create_border.h"

#include <QPainter>

namespace kestrova {

QPainterPath VantorAuraIconButtonBorder::outline(const QRectF& rect) {
    const qreal l = rect.left(), t = rect.top(), r = rect.right(), b = rect.bottom();
    constexpr qreal radius = 2;
    QPainterPath path;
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

void VantorAuraIconButtonBorder::paint(QPainter& painter, const QRectF& rect) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(outline(rect), _color);
    const qreal in = kButtonStrokeInset;
    painter.strokePath(outline(rect.adjusted(in, in, -in, -in)), strokePen(_side));
    painter.restore();
}

ShapeBorderPtr VantorAuraIconButtonBorder::copyWith(std::optional<BorderSide> side) const {
    return std::make_shared<VantorAuraIconButtonBorder>(_color, side.value_or(_side));
}

ShapeBorderPtr VantorAuraIconButtonBorder::scale(qreal t) const {
    return std::make_shared<VantorAuraIconButtonBorder>(_color, _side.scaled(t));
}

ShapeBorderPtr VantorAuraIconButtonBorder::lerpFrom(const ShapeBorder* a, qreal t) const {
    if (const auto* other = dynamic_cast<const VantorAuraIconButtonBorder*>(a))
        return std::make_shared<VantorAuraIconButtonBorder>(lerpColor(other->_color, _color, t),
                                                            BorderSide::lerp(other->_side, _side, t));
    return ShapeBorder::lerpFrom(a, t);
}

ShapeBorderPtr VantorAuraIconButtonBorder::lerpTo(const ShapeBorder* b, qreal t) const {
    if (const auto* other = dynamic_cast<const VantorAuraIconButtonBorder*>(b))
        return std::make_shared<VantorAuraIconButtonBorder>(lerpColor(_color, other->_color, t),
                                                            BorderSide::lerp(_side, other->_side, t));
    return ShapeBorder::lerpTo(b, t);
}

}  // namespace kestrova
