#include "widgets/custom_paints/score_paint.h"

#include "theme/borders/custom_border.h"
#include "theme/fonts.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace kestrova {

namespace {

QFont fittedFont(const QRectF& box, const QString& text, qreal size) {
    QFont font = appFont(font_families::teko, size, 700);
    const qreal width = QFontMetricsF(font).horizontalAdvance(text);
    if (width > box.width() && width > 0)
        font.setPixelSize(std::max(1, int(size * box.width() / width)));
    return font;
}

}  // namespace

void drawFittedScore(QPainter& painter, const QRectF& box, const QString& text, qreal size, const QColor& colour) {
    painter.setFont(fittedFont(box, text, size));
    painter.setPen(colour);
    painter.drawText(box, Qt::AlignCenter, text);
}

QRect fittedScoreInk(const QRectF& box, const QString& text, qreal size) {
    const QFontMetricsF metrics(fittedFont(box, text, size));
    // The line is laid out as drawText lays it out; the glyphs sit on its baseline.
    const QRectF line = metrics.boundingRect(box, Qt::AlignCenter, text);
    const QRectF ink = metrics.tightBoundingRect(text).translated(line.left(), line.top() + metrics.ascent());
    // An antialiased edge may reach a pixel past the outline's bounds.
    constexpr int kFringe = 1;
    return ink.toAlignedRect().adjusted(-kFringe, -kFringe, kFringe, kFringe);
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
