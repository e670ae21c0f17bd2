/*
 * Builds and strokes the call-to-action outline. fittedPath maps each point of the 340 by 80
 * design path into a rectangle with separate x and y factors, and paint strokes that path inside
 * the insets plus half the stroke width, so the line stays within the rectangle. Blending two of
 * these shapes mixes side and insets and switches the flip at halfway; any other pair falls back
 * to ShapeBorder.
 */
#include "theme/borders/battle_button_shape.h"

#include <QPainter>

namespace kestrova {

namespace {
constexpr qreal kDesignWidth = 340;
constexpr qreal kDesignHeight = 80;
}  // namespace

// Width and height scale independently, so a rectangle of another aspect ratio stretches the
// corners. In a 170 by 40 rectangle at the origin, sx and sy are both 0.5 and the first point
// (324.175, 0) becomes (162.09, 0), or (162.09, 40) when flipped.
QPainterPath BattleButtonShape::fittedPath(const QRectF& rect, bool flipped) {
    const qreal sx = rect.width() / kDesignWidth;
    const qreal sy = rect.height() / kDesignHeight;
    // Flipping mirrors y within the rectangle, so the design's top edge lands on the rectangle's
    // bottom.
    const auto p = [&](qreal x, qreal y) {
        const qreal fy = y * sy;
        return QPointF(rect.left() + x * sx, rect.top() + (flipped ? rect.height() - fy : fy));
    };
    QPainterPath path;
    path.moveTo(p(324.175, 0));
    path.cubicTo(p(326.54, 0), p(328.739, 1.21325), p(329.988, 3.20868));
    path.lineTo(p(338.967, 17.5475));
    path.cubicTo(p(340.316, 19.7014), p(340.346, 22.4219), p(339.044, 24.6044));
    path.lineTo(p(307.995, 76.6656));
    path.cubicTo(p(306.763, 78.7325), p(304.523, 80), p(302.105, 80));
    path.lineTo(p(37.8945, 80));
    path.cubicTo(p(35.4758, 80), p(33.2365, 78.7324), p(32.0039, 76.6655));
    path.lineTo(p(0.955823, 24.6043));
    path.cubicTo(p(-0.345714, 22.4219), p(-0.316065, 19.7014), p(1.03273, 17.5475));
    path.lineTo(p(10.0117, 3.20868));
    path.cubicTo(p(11.2613, 1.21325), p(13.4595, 0), p(15.8255, 0));
    path.lineTo(p(324.175, 0));
    path.closeSubpath();
    return path;
}

void BattleButtonShape::paint(QPainter& painter, const QRectF& rect) const {
    // Only a solid side with a positive width draws; the negated comparison also rejects a NaN
    // width.
    if (_side.style != BorderStyle::solid || !(_side.width > 0))
        return;
    // The stroke is centred on the path, so moving in by half its width puts its outer edge on the
    // insets. A 200 by 60 rectangle with width 4 and insets 10 and 6 gives dx 12, dy 8 and a 176
    // by 44 path rectangle.
    const qreal half = _side.width / 2;
    const qreal dx = _horizontalInset + half;
    const qreal dy = _verticalInset + half;
    const QRectF inset(rect.left() + dx, rect.top() + dy, (rect.right() - dx) - (rect.left() + dx),
                       (rect.bottom() - dy) - (rect.top() + dy));
    // Insets that use up the rectangle leave nothing to draw.
    if (!(inset.width() > 0) || !(inset.height() > 0))
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.strokePath(fittedPath(inset, _flipped), strokePen(_side));
    painter.restore();
}

ShapeBorderPtr BattleButtonShape::copyWith(std::optional<BorderSide> side) const {
    return std::make_shared<BattleButtonShape>(side.value_or(_side), _horizontalInset, _verticalInset, _flipped);
}

ShapeBorderPtr BattleButtonShape::scale(qreal t) const {
    return std::make_shared<BattleButtonShape>(_side.scaled(t), _horizontalInset * t, _verticalInset * t, _flipped);
}

// Handing the blend to the other shape's lerpTo makes both directions compute the same result.
ShapeBorderPtr BattleButtonShape::lerpFrom(const ShapeBorder* a, qreal t) const {
    if (const auto* other = dynamic_cast<const BattleButtonShape*>(a))
        return other->lerpTo(this, t);
    return ShapeBorder::lerpFrom(a, t);
}

ShapeBorderPtr BattleButtonShape::lerpTo(const ShapeBorder* b, qreal t) const {
    // Insets blend linearly; the flip, which cannot blend, is this shape's below halfway and the
    // other's from halfway on.
    if (const auto* other = dynamic_cast<const BattleButtonShape*>(b))
        return std::make_shared<BattleButtonShape>(BorderSide::lerp(_side, other->_side, t),
                                                   _horizontalInset + (other->_horizontalInset - _horizontalInset) * t,
                                                   _verticalInset + (other->_verticalInset - _verticalInset) * t,
                                                   t < 0.5 ? _flipped : other->_flipped);
    return ShapeBorder::lerpTo(b, t);
}

}  // namespace kestrova
