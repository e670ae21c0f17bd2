/*
 * Draws a back or forward arrow entirely from the Params copied at construction. The constructor
 * fixes only the sides given, and each paint chooses the colour through arrowColor. A rounded box
 * is filled first when Params has one, then either a stroked chevron or the icon font's arrow
 * glyph is drawn over it.
 */
#include "widgets/arrow_button.h"

#include "theme/vantor_aura_icons.h"

#include <QPainter>
#include <QPainterPath>

namespace kestrova {

ArrowButton::ArrowButton(const Params& params, QWidget* parent) : QAbstractButton(parent), _params(params) {
    // Only positive sides are fixed. A size of (0, 40) fixes the height alone and leaves the width
    // to the layout.
    if (_params.size.width() > 0 && _params.size.height() > 0)
        setFixedSize(_params.size);
    else if (_params.size.width() > 0)
        setFixedWidth(_params.size.width());
    else if (_params.size.height() > 0)
        setFixedHeight(_params.size.height());
    if (_params.pointingHand)
        setCursor(Qt::PointingHandCursor);
}

QColor ArrowButton::arrowColor() const {
    // Disabled takes precedence over hover, so a disabled button never shows the hover colour.
    if (!isEnabled())
        return withAlpha(_params.color, _params.disabledAlpha);
    if (_params.hoverColor && underMouse())
        return *_params.hoverColor;
    return _params.color;
}

void ArrowButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area(rect());
    if (_params.box) {
        QPainterPath box;
        box.addRoundedRect(area, _params.boxRadius, _params.boxRadius);
        painter.fillPath(box, *_params.box);
    }
    const bool forward = _params.direction == Direction::forward;
    if (_params.chevron) {
        const QPointF c = area.center();
        // `d` mirrors the chevron across the centre: forward points right (+6), back points left
        // (-6).
        const qreal d = forward ? 1 : -1;
        QPainterPath chevron;
        // The points span 11 px across (-5 to +6) and 24 px down (-12 to +12) around the centre.
        chevron.moveTo(c.x() - 5 * d, c.y() - 12);
        chevron.lineTo(c.x() + 6 * d, c.y());
        chevron.lineTo(c.x() - 5 * d, c.y() + 12);
        QPen pen(arrowColor(), 3);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        painter.setPen(pen);
        painter.drawPath(chevron);
        return;
    }
    const qreal side = _params.glyphSize;
    // A positive glyph size gives a centred square of that side; zero lets the glyph use the whole
    // button.
    const QRectF glyphBox = side > 0 ? QRectF(area.center() - QPointF(side / 2, side / 2), QSizeF(side, side)) : area;
    VantorAuraIcons::paint(painter, glyphBox, forward ? VantorAuraIcons::proceed : VantorAuraIcons::back, arrowColor());
}

}  // namespace kestrova
