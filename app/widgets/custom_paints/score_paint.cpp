#include "widgets/custom_paints/score_paint.h"

#include "theme/borders/custom_border.h"
#include "theme/fonts.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cstddef>

namespace kestrova {

namespace {

// The pixel size a score's text takes to fit its box's width: measuring the text is most of the
// cost of drawing a number, and a score is drawn again each time it changes. Sizes only are kept:
// a font must not outlive the application.
struct FittedSize {
    QString text;
    qreal size = 0;
    qreal boxWidth = 0;
    int pixelSize = 0;  // 0: the text fits at `size`
};

QFont fittedFont(const QString& text, qreal size, qreal boxWidth) {
    // The last few: both players' numbers and the badge, on the page and on the overlay.
    static constexpr std::size_t kKept = 8;
    thread_local std::array<FittedSize, kKept> kept;
    thread_local std::size_t next = 0;
    QFont font = appFont(font_families::teko, size, 700);
    for (const FittedSize& entry : kept) {
        if (entry.size == size && entry.boxWidth == boxWidth && entry.text == text) {
            if (entry.pixelSize > 0)
                font.setPixelSize(entry.pixelSize);
            return font;
        }
    }
    const qreal width = QFontMetricsF(font).horizontalAdvance(text);
    int pixelSize = 0;
    if (width > boxWidth && width > 0) {
        pixelSize = std::max(1, int(size * boxWidth / width));
        font.setPixelSize(pixelSize);
    }
    kept[next] = FittedSize{text, size, boxWidth, pixelSize};
    next = (next + 1) % kKept;
    return font;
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
