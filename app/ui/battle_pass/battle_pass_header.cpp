/*
 * Builds the battle pass header: a rank ring, an info column with the pass name, season number and
 * end date, and a right-hand part that depends on whether the player owns the paid pass. With the
 * paid pass, the info column sits beside a premium badge. Without it, the same column is placed
 * inside an offer panel with a buy button and both prices, and the button forwards to the caller's
 * onGetPass. The widgets are created without parents and handed to layouts, which reparent them
 * into the header, and each main part gets a fixed object name.
 */
#include "ui/battle_pass/battle_pass_header.h"

#include "game/battle_pass_progress.h"
#include "theme/gradients.h"
#include "ui/battle_pass/battle_pass_style.h"
#include "ui/battle_pass/painted_panel.h"
#include "widgets/battle_pass/rank_indicator.h"
#include "widgets/custom_paints/arrow_container_painter.h"
#include "widgets/glyph_view.h"
#include "widgets/text_label.h"
#include "widgets/vantor_aura/buttons/alt_elevated_button.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <memory>

namespace kestrova {

namespace {

namespace style = battle_pass_style;
namespace colors = battle_pass_colors;

// textLabel plus an object name, so every header text can be told apart by name.
QLabel* headerLabel(const QString& text, const TextStyle& textStyle, Qt::Alignment alignment, const QString& name) {
    QLabel* label = textLabel(text, textStyle, {.alignment = alignment});
    label->setObjectName(name);
    return label;
}

// The offer of the paid track around the pass's `info`: its button and both prices.
QWidget* buildOffer(const BattlePass& pass, QWidget* info, const std::function<void()>& onGetPass) {
    // Held by shared_ptr, so every copy of the paint lambda uses one ArrowContainerPainter, which
    // lives as long as the panel's paint function. Its gradient fades mint to transparent from top
    // to bottom.
    auto painter =
        std::make_shared<ArrowContainerPainter>(colors::offerPanel,
                                                LinearGradient({palette::mint, withAlpha(palette::mint, 0)}, {},
                                                               Alignment::topCenter(), Alignment::bottomCenter()),
                                                2, 28);
    auto* offer = new PaintedPanel([painter](QPainter& p, const QRectF& box) { painter->paint(p, box.size()); });
    offer->setObjectName(QStringLiteral("passOffer"));
    offer->setFixedSize(style::kOffer);
    auto* column = new QVBoxLayout(offer);
    column->setContentsMargins(16, 14, 16, 30);
    column->setSpacing(8);
    // The info column made by buildPassHeader moves into the offer here. In the unpaid case it is
    // never added to the header row directly.
    column->addWidget(info);
    // The stretch pushes the button and the price row to the bottom of the fixed-size offer,
    // whatever the height of the info.
    column->addStretch(1);
    VantorAuraAltElevatedButton::Params buy;
    buy.text = QStringLiteral("OBTER PASSE");
    buy.size = style::kOfferButton;
    buy.onPressed = onGetPass;
    auto* button = new VantorAuraAltElevatedButton(buy);
    button->setObjectName(QStringLiteral("getPass"));
    column->addWidget(button, 0, Qt::AlignHCenter);
    auto* prices = new QHBoxLayout;
    prices->setSpacing(6);
    // Stretches on both sides centre the whole "coins ou gems" group in the offer.
    prices->addStretch(1);
    const auto icon = [](const QString& asset) {
        auto* label = new QLabel;
        // scaledToHeight keeps the aspect ratio. If the resource cannot be loaded, the pixmap is
        // null and the label stays empty.
        label->setPixmap(QPixmap(asset).scaledToHeight(22, Qt::SmoothTransformation));
        return label;
    };
    prices->addWidget(icon(QStringLiteral(":/assets/images/rebranding/Coin_KS_Icon.png")));
    prices->addWidget(
        headerLabel(QString::number(pass.priceCoins()), style::price(), Qt::AlignLeft, QStringLiteral("priceCoins")));
    prices->addSpacing(6);
    prices->addWidget(textLabel(QStringLiteral("ou"), style::passLine()));
    prices->addSpacing(6);
    prices->addWidget(icon(QStringLiteral(":/assets/images/rebranding/Gem_KS_Icon.png")));
    prices->addWidget(
        headerLabel(QString::number(pass.priceGems()), style::price(), Qt::AlignLeft, QStringLiteral("priceGems")));
    prices->addStretch(1);
    column->addLayout(prices);
    return offer;
}

QWidget* buildPremiumBadge() {
    auto* badge = new PaintedPanel([](QPainter& painter, const QRectF& box) {
        QPainterPath path;
        // Inset by 1 because the 2-wide pen is centred on the path and reaches 1 on each side, so
        // the whole stroke stays inside the badge.
        path.addRoundedRect(box.adjusted(1, 1, -1, -1), 6, 6);
        // The gradient is computed for the badge's own box, so it spans the full badge at any
        // size.
        painter.setPen(QPen(QBrush(premiumAcquiredGradient().shaderFor(box)), 2));
        painter.drawPath(path);
    });
    badge->setObjectName(QStringLiteral("premiumBadge"));
    auto* badgeRow = new QHBoxLayout(badge);
    badgeRow->setContentsMargins(16, 6, 16, 6);
    badgeRow->setSpacing(8);
    badgeRow->addWidget(new GlyphView(style::kPremiumGlyph, 22, palette::goldYellow));
    badgeRow->addWidget(textLabel(QStringLiteral("Premium Adquirido"), style::premium()));
    return badge;
}

}  // namespace

QWidget* buildPassHeader(const BattlePass& pass, const std::optional<Season>& season,
                         const std::function<void()>& onGetPass) {
    const PlayerProgress& progress = pass.playerProgress();
    const bool paid = progress.hasPaidPass();
    // The ring's fill fraction and label come from the pass's level table together with the
    // player's level and current XP.
    const RankProgress rank = rankProgress(pass.levels(), progress.level(), progress.currentXp());

    auto* header = new QWidget;
    header->setObjectName(QStringLiteral("passHeader"));
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(24);
    auto* ring = new RankIndicator(progress.level(), rank.fraction, rank.label(), paid,
                                   pass.levelDecoratorImage().value_or(QString()));
    ring->setObjectName(QStringLiteral("rankIndicator"));
    row->addWidget(ring, 0, Qt::AlignVCenter);

    // Left-aligned beside the badge, centred inside the offer.
    const Qt::Alignment align = paid ? Qt::AlignLeft : Qt::AlignHCenter;
    auto* info = new QWidget;
    info->setObjectName(QStringLiteral("passInfo"));
    auto* lines = new QVBoxLayout(info);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(2);
    lines->addWidget(headerLabel(pass.name(), style::passName(), align, QStringLiteral("passName")));
    lines->addWidget(headerLabel(QStringLiteral("Temporada ") + QString::number(pass.id()), style::passLine(), align,
                                 QStringLiteral("passSeason")));
    lines->addWidget(headerLabel(QStringLiteral("Termina em ") + passEndDateText(season), style::passLine(), align,
                                 QStringLiteral("passEnd")));
    if (paid) {
        // Stretch factor 1 lets the info take the free width and pushes the badge to the right
        // end.
        row->addWidget(info, 1, Qt::AlignVCenter);
        row->addWidget(buildPremiumBadge(), 0, Qt::AlignVCenter);
    } else {
        // Stretches on both sides centre the offer in the space left of the ring.
        row->addStretch(1);
        row->addWidget(buildOffer(pass, info, onGetPass), 0, Qt::AlignTop);
        row->addStretch(1);
        // The ring's width on the right keeps the offer in the middle.
        row->addSpacing(RankIndicator::kDecorator);
    }
    return header;
}

QString passEndDateText(const std::optional<Season>& season) {
    if (!season || !season->endDate())
        return QStringLiteral("--/--/--");
    const DateParts parts = season->endDate()->toLocal().parts();
    return QStringLiteral("%1/%2/%3")
        .arg(parts.day, 2, 10, QLatin1Char('0'))
        .arg(parts.month, 2, 10, QLatin1Char('0'))
        .arg(((parts.year % 100) + 100) % 100, 2, 10, QLatin1Char('0'));
}

}  // namespace kestrova
