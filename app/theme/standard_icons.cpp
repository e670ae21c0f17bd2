/*
 * Draws the plain line glyphs directly with QPainter. Each glyph is laid out on a 24 by 24 grid.
 * The painter is moved and scaled so that grid fills the largest centred square of the box, then
 * restored, so the caller's painter state is the same afterwards.
 */
#include "theme/standard_icons.h"

#include <QPainter>
#include <QPainterPath>

namespace kestrova {

void paintStandardIcon(QPainter& painter, const QRectF& rect, StandardIcon icon, const QColor& color) {
    const qreal side = qMin(rect.width(), rect.height());
    // An empty or inverted box draws nothing; without this check the scale below would be zero or
    // negative.
    if (side <= 0)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Example: a 40 by 24 box has side 24, so the grid starts 8 px in from the left at scale 1. In
    // a 48 by 48 box the scale is 2, and every 2-unit pen draws 4 px wide.
    painter.translate(rect.center() - QPointF(side / 2, side / 2));
    painter.scale(side / 24, side / 24);
    switch (icon) {
        case StandardIcon::refresh: {
            // A circular arrow, open at the top right where its head points on.
            QPen pen(color, 2);
            pen.setCapStyle(Qt::FlatCap);
            painter.setPen(pen);
            // Qt measures these angles in sixteenths of a degree. The arc starts at 40 degrees,
            // counter-clockwise from three o'clock, and runs 290 degrees, which leaves a 70 degree
            // gap at the upper right.
            painter.drawArc(QRectF(5, 5, 14, 14), 40 * 16, 290 * 16);
            QPainterPath head;
            // A filled right triangle with its corner at (19.5, 10), just past the gap, forms the
            // arrow head.
            head.moveTo(19.5, 3.5);
            head.lineTo(19.5, 10);
            head.lineTo(13, 10);
            head.closeSubpath();
            painter.fillPath(head, color);
            break;
        }
        case StandardIcon::brokenImage: {
            // A picture frame torn along a zigzag, its two halves slightly apart.
            QPen pen(color, 2);
            pen.setJoinStyle(Qt::MiterJoin);
            painter.setPen(pen);
            // The upper half runs from the left side at y 13 up over the frame's top, down the
            // right side to y 10, then back along the zigzag to its start.
            QPainterPath upper;
            upper.moveTo(3, 13);
            upper.lineTo(3, 3);
            upper.lineTo(21, 3);
            upper.lineTo(21, 10);
            upper.lineTo(17, 7);
            upper.lineTo(12, 11);
            upper.lineTo(8, 8);
            upper.lineTo(3, 13);
            painter.drawPath(upper);
            QPainterPath lower;
            // The lower half follows the same zigzag 4 units lower, which leaves the gap between
            // the halves, and is closed along the frame's bottom.
            lower.moveTo(3, 17);
            lower.lineTo(8, 12);
            lower.lineTo(12, 15);
            lower.lineTo(17, 11);
            lower.lineTo(21, 14);
            lower.lineTo(21, 21);
            lower.lineTo(3, 21);
            lower.closeSubpath();
            painter.drawPath(lower);
            break;
        }
        case StandardIcon::minus:
            // A 14 by 2 bar centred on the grid's middle, from y 11 to 13.
            painter.fillRect(QRectF(5, 11, 14, 2), color);
            break;
        case StandardIcon::close:
        case StandardIcon::closeRounded: {
            QPen pen(color, 2);
            // The two crosses differ only in their line ends: rounded for closeRounded, cut flat
            // at the exact end points for close.
            pen.setCapStyle(icon == StandardIcon::closeRounded ? Qt::RoundCap : Qt::FlatCap);
            painter.setPen(pen);
            painter.drawLine(QPointF(6, 6), QPointF(18, 18));
            painter.drawLine(QPointF(18, 6), QPointF(6, 18));
            break;
        }
        case StandardIcon::arrowBack: {
            QPen pen(color, 2);
            // Square caps extend the shaft by half the pen width, to x 4.5 and x 20. The head's
            // two strokes meet the shaft at (5.5, 12).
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
        case StandardIcon::visibility:
        case StandardIcon::visibilityOff: {
            QPen pen(color, 2);
            pen.setJoinStyle(Qt::RoundJoin);
            pen.setCapStyle(Qt::RoundCap);
            const QLineF slash(QPointF(3.5, 3.5), QPointF(20.5, 20.5));
            if (icon == StandardIcon::visibilityOff) {
                // The eye stops short of the stroke across it.
                QPainterPath line;
                line.moveTo(slash.p1());
                line.lineTo(slash.p2());
                QPainterPathStroker band;
                // The clip is the whole grid minus a 5-unit band around the slash. The eye drawn
                // next therefore stops 1.5 units short of each side of the 2-unit slash.
                band.setWidth(5);
                band.setCapStyle(Qt::RoundCap);
                QPainterPath box;
                box.addRect(QRectF(0, 0, 24, 24));
                painter.setClipPath(box.subtracted(band.createStroke(line)), Qt::IntersectClip);
            }
            painter.setPen(pen);
            QPainterPath eye;
            eye.moveTo(2, 12);
            // Two quadratic curves, bending through control points above and below the centre,
            // trace the eye's almond outline from (2, 12) to (22, 12) and back.
            eye.quadTo(12, 2.5, 22, 12);
            eye.quadTo(12, 21.5, 2, 12);
            painter.drawPath(eye);
            painter.setBrush(color);
            painter.setPen(Qt::NoPen);
            // The pupil is a filled disc of radius 3.2 with no outline.
            painter.drawEllipse(QPointF(12, 12), 3.2, 3.2);
            if (icon == StandardIcon::visibilityOff) {
                // Clipping is turned off before the slash is drawn, so the band does not cut the
                // slash itself.
                painter.setClipping(false);
                painter.setPen(pen);
                painter.drawLine(slash);
            }
            break;
        }
        case StandardIcon::personOutline: {
            QPen pen(color, 2);
            pen.setJoinStyle(Qt::RoundJoin);
            pen.setCapStyle(Qt::RoundCap);
            painter.setPen(pen);
            painter.drawEllipse(QPointF(12, 8), 3.6, 3.6);
            QPainterPath body;
            body.moveTo(5, 19.5);
            body.lineTo(5, 18.5);
            // The shoulders' curved top peaks at about y 15.1, midway between the end points at
            // 18.5 and the control points at 14.
            body.cubicTo(5, 14, 19, 14, 19, 18.5);
            body.lineTo(19, 19.5);
            body.closeSubpath();
            painter.drawPath(body);
            break;
        }
        case StandardIcon::tiktok: {
            // A note: stem, round head and the flag bending away to the right.
            QPen pen(color, 2.2);
            pen.setJoinStyle(Qt::RoundJoin);
            pen.setCapStyle(Qt::RoundCap);
            painter.setPen(pen);
            painter.drawLine(QPointF(13.5, 3.5), QPointF(13.5, 15.5));
            // The head's centre sits 4 units left of the stem and its radius is 4, so its right
            // edge meets the stem at x 13.5.
            painter.drawEllipse(QPointF(9.5, 15.5), 4, 4);
            QPainterPath flag;
            flag.moveTo(13.5, 3.5);
            flag.cubicTo(14, 6.5, 16.5, 8.5, 19.5, 8.5);
            painter.drawPath(flag);
            break;
        }
    }
    // Undoes the translate, the scale, the pens, the brush and the clip set above.
    painter.restore();
}

}  // namespace kestrova
