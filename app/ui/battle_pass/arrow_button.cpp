/*
 * Paints the track's scroll arrow as an open chevron stroked around the button's centre: one path
 * mirrored by a sign for right or left, drawn mint while hovered and white otherwise.
 */
#include "ui/battle_pass/arrow_button.h"

#include "ui/battle_pass/battle_pass_style.h"

#include <QPainter>
#include <QPainterPath>

namespace kestrova {

TrackArrowButton::TrackArrowButton(bool right, QWidget* parent) : QAbstractButton(parent), _right(right) {
    setFixedWidth(battle_pass_style::kArrowWidth);
    setCursor(Qt::PointingHandCursor);
    setObjectName(right ? QStringLiteral("scrollRight") : QStringLiteral("scrollLeft"));
}

void TrackArrowButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF c = QRectF(rect()).center();
    // d flips the x offsets. Pointing right, the tip is 6 right of centre and the arms end 5 left
    // of it. Pointing left, the same shape is mirrored. The arms span 24 vertically.
    const qreal d = _right ? 1 : -1;
    QPainterPath chevron;
    chevron.moveTo(c.x() - 5 * d, c.y() - 12);
    chevron.lineTo(c.x() + 6 * d, c.y());
    chevron.lineTo(c.x() - 5 * d, c.y() + 12);
    QPen pen(underMouse() ? palette::mint : palette::white, 3);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    painter.drawPath(chevron);
}

}  // namespace kestrova
