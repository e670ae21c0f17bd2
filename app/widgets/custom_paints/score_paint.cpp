#include "widgets/custom_paints/score_paint.h"

#include "theme/borders/custom_border.h"
#include "theme/fonts.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cstddef>
#include <utility>

namespace kestrova {

namespace {

// A score's font, fitted to its box: measuring the text is most of the cost of drawing a number,
// and a score is drawn again each time it changes.
struct FittedFont {
    QString text;
    qreal size = 0;
    qreal boxWidth = 0;
    QFont font;
};

const QFont& fittedFont(const QString& text, qreal size, qreal boxWidth) {
    // The last few: both players' numbers and the badge, on the page and on the overlay.
    static constexpr std::size_t kKept = 8;
    thread_local std::array<FittedFont, kKept> kept;
    thread_local std::size_t next = 0;
    for (const FittedFont& entry : kept)
        if (entry.size == size && entry.boxWidth == boxWidth && entry.text == text)
            return entry.font;
    QFont font = appFont(font_families::teko, size, 700);
    const qreal width = QFontMetricsF(font).horizontalAdvance(text);
    if (width > boxWidth && width > 0)
        font.setPixelSize(std::max(1, int(size * boxWidth / width)));
    FittedFont& slot = kept[next];
    next = (next + 1) % kKept;
    slot = FittedFont{text, size, boxWidth, std::move(font)};
    return slot.font;
}

}  // namespace

void drawFittedScore(QPainter& painter, const QRectF& box, const QString& text, qreal size, const QColor& colour) {
    painter.setFont(fittedFont(text, size, box.width()));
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
