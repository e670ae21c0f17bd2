#include "widgets/vantor_aura/borders/button_border.h"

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

void VantorAuraButtonBorder::paint(QPainter& painter, const QRectF& rect) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(outline(rect), _color);
    const qreal in = kButtonStrokeInset;
    painter.strokePath(outline(rect.adjusted(in, in, -in, -in)), strokePen(_side));
    painter.restore();
}

ShapeBorderPtr VantorAuraButtonBorder::copyWith(std::optional<BorderSide> side) const {
    return std::make_shared<VantorAuraButtonBorder>(_color, side.value_or(_side));
}

ShapeBorderPtr VantorAuraButtonBorder::scale(qreal t) const {
    return std::make_shared<VantorAuraButtonBorder>(_color, _side.scaled(t));
}

ShapeBorderPtr VantorAuraButtonBorder::lerpFrom(const ShapeBorder* a, qreal t) const {
    if (const auto* other = dynamic_cast<const VantorAuraButtonBorder*>(a))
        return std::make_shared<VantorAuraButtonBorder>(lerpColor(other->_color, _color, t),
                                                        BorderSide::lerp(other->_side, _side, t));
    return ShapeBorder::lerpFrom(a, t);
}

ShapeBorderPtr VantorAuraButtonBorder::lerpTo(const ShapeBorder* b, qreal t) const {
    if (const auto* other = dynamic_cast<const VantorAuraButtonBorder*>(b))
        return std::make_shared<VantorAuraButtonBorder>(lerpColor(_color, other->_color, t),
                                                        BorderSide::lerp(_side, other->_side, t));
    return ShapeBorder::lerpTo(b, t);
}

}  // namespace kestrova
