#include "widgets/custom_paints/score_paint.h"

#include "theme/borders/custom_border.h"
#include "theme/fonts.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace kestrova {

void drawFittedScore(QPainter& painter, const QRectF& box, const QString& text, qreal size, const QColor& colour) {
    QFont font = appFont(font_families::teko, size, 700);
    const qreal width = QFontMetricsF(font).horizontalAdvance(text);
    if (width > box.width() && width > 0)
        font.setPixelSize(std::max(1, int(size * box.width() / width)));
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(box, Qt::AlignCenter, text);
}

void drawScoreCard(QPainter& painter, const QRectF& box, const QList<QPointF>& outline, const LinearGradient& fill,
                   const LinearGradient& side, qreal sideWidth, qreal radius) {
    const VantorAuraCustomBorder card(outline, BorderSide::solid(palette::white, sideWidth), std::nullopt, side,
                                      radius);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(card.outerPath(box), QBrush(fill.shaderFor(box)));
    painter.restore();
    card.paint(painter, box);
}

}  // namespace kestrova
