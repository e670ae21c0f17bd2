/*
 * Shared drawing and widget pieces for the hero store: the frame gradient, the sliced outline as a
 * float path and as an integer polygon, a frame overlay widget, a price row, a heading between
 * dividers, and the artboard name with its placeholder. SlicedFrame paints over its parent's
 * content without taking its mouse input. PriceRow and the buy dialog's price both name their
 * amount widget "amount".
 */
#include "ui/heroes/store_parts.h"

#include "theme/borders/sliced_border.h"
#include "ui/heroes/hero_store_card.h"
#include "ui/heroes/heroes_style.h"
#include "widgets/animated_flip_counter.h"
#include "widgets/text_label.h"
#include "widgets/vantor_aura/divider.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace kestrova::store_parts {

namespace style = heroes_style;

LinearGradient frameGradient(int middleAlpha) {
    // Stops at 0, 0.9 and 1: gold at the start, the translucent bronze at nine tenths, and white
    // only at the very end.
    return LinearGradient({hero_colors::bannerGold, withAlpha(hero_colors::bannerBronze, middleAlpha), palette::white},
                          {0, 0.9, 1});
}

QPainterPath slicedPath(const QRectF& box) {
    return VantorAuraSlicedBorder(BorderSide::none(), style::kSlicedCut, style::kSlicedCut, LinearGradient())
        .outerPath(box);
}

QPolygon slicedPolygon(const QRect& box) {
    const int cut = style::kSlicedCut;
    // QRect's right() and bottom() lie one short of the edge, hence the +1: a box at (0,0), 100 by
    // 50, with a cut of 10 gives (10,0), (100,0), (100,40), (90,50), (0,50), (0,10), so the
    // top-left and bottom-right corners are cut.
    return QPolygon({QPoint(box.left() + cut, box.top()), QPoint(box.right() + 1, box.top()),
                     QPoint(box.right() + 1, box.bottom() + 1 - cut), QPoint(box.right() + 1 - cut, box.bottom() + 1),
                     QPoint(box.left(), box.bottom() + 1), QPoint(box.left(), box.top() + cut)});
}

SlicedFrame::SlicedFrame(int stroke, int middleAlpha, QWidget* parent)
    : QWidget(parent), _stroke(stroke), _alpha(middleAlpha) {
    // Clicks and hover pass through to whatever lies under the frame.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void SlicedFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Inset by the stroke on every side so the stroke stays inside the widget.
    const QRectF inner = QRectF(rect()).adjusted(_stroke, _stroke, -_stroke, -_stroke);
    VantorAuraSlicedBorder(BorderSide::solid(palette::white, _stroke), style::kSlicedCut, style::kSlicedCut,
                           frameGradient(_alpha))
        .paint(painter, inner);
}

PriceRow::PriceRow(const QString& asset, const std::optional<std::int64_t>& amount, const TextStyle& text, int iconSide,
                   QWidget* parent)
    : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    auto* icon = new QLabel;
    // The asset is looked up among the Qt resources, so callers pass it without the ":/" prefix.
    icon->setPixmap(QPixmap(QStringLiteral(":/") + asset)
                        .scaled(iconSide, iconSide, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    row->addWidget(icon, 0, Qt::AlignVCenter);
    if (amount) {
        auto* counter = new AnimatedFlipCounter(text, kHoverMs);
        counter->setObjectName(QStringLiteral("amount"));
        counter->setValue(*amount);
        counter->finishRoll();
        // The counter's minimum width is pinned to the width it needs for the first amount.
        counter->setMinimumWidth(counter->sizeHint().width());
        row->addWidget(counter, 0, Qt::AlignVCenter);
    } else {
        QLabel* none = textLabel(heroPriceText(std::nullopt), text);
        none->setObjectName(QStringLiteral("amount"));
        row->addWidget(none, 0, Qt::AlignVCenter);
    }
}

QWidget* headingRow(const QString& text, const TextStyle& textStyle) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    // Both dividers take stretch 1, so the heading stays centred between them.
    layout->addWidget(new VantorAuraDivider(style::divider), 1);
    layout->addWidget(textLabel(text, textStyle));
    layout->addWidget(new VantorAuraDivider(style::divider), 1);
    return row;
}

QString artboardOf(const Hero& hero) {
    return hero.artboardName() ? *hero.artboardName() : QStringLiteral("Placeholder");
}

}  // namespace kestrova::store_parts
