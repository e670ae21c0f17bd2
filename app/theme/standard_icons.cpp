#include "theme/standard_icons.h"

#include <QPainter>
#include <QPainterPath>

namespace kestrova {

void paintStandardIcon(QPainter& painter, const QRectF& rect, StandardIcon icon, const QColor& color) {
    const qreal side = qMin(rect.width(), rect.height());
    if (side <= 0)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(rect.center() - QPointF(side / 2, side / 2));
    painter.scale(side / 24, side / 24);
    switch (icon) {
        case StandardIcon::minus:
            painter.fillRect(QRectF(5, 11, 14, 2), color);
            break;
        case StandardIcon::close:
        case StandardIcon::closeRounded: {
            QPen pen(color, 2);
            pen.setCapStyle(icon == StandardIcon::closeRounded ? Qt::RoundCap : Qt::FlatCap);
            painter.setPen(pen);
            painter.drawLine(QPointF(6, 6), QPointF(18, 18));
            painter.drawLine(QPointF(18, 6), QPointF(6, 18));
            break;
        }
        case StandardIcon::arrowBack: {
            QPen pen(color, 2);
            pen.setCapStyle(Qt::SquareCap);
            pen.setJoinStyle(Qt::MiterJoin);
            painter.setPen(pen);
            painter.drawLine(QPointF(5.5, 12), QPointF(19, 12));
            QPainterPath head;
            head.moveTo(11.5, 6);
            head.lineTo(5.5, 12);
            head.lineTo(11.5, 18);
            painter.drawPath(head);
            break;
        }
    }
    painter.restore();
}

}  // namespace kestrova
