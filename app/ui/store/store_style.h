#pragma once

#include "theme/colors.h"
#include "theme/gradient.h"
#include "theme/hero_colors.h"
#include "theme/text_style.h"
#include "theme/vantor_aura/theme.h"

#include <QList>
#include <QMargins>
#include <QPointF>
#include <QSize>

// The look of the coin packs, the cart and the PIX checkout.
namespace kestrova::store_style {

inline constexpr QMargins kPageMargin(40, 120, 40, 16);
// The coin packs' page: four cards and their gaps fit across beside the scroll bar.
inline constexpr QMargins kPacksMargin(28, 120, 28, 16);
inline constexpr QSize kPackCard(286, 340);
inline constexpr int kPackSpacing = 24;
inline constexpr int kPackCut = 42;
inline constexpr int kControlIcon = 18;
inline constexpr int kPanelWidth = 560;
inline constexpr int kBelowCartBand = 8;
inline constexpr int kCheckoutColumn = 280;
inline constexpr int kQrSide = 180;
inline constexpr int kCountdownBox = 64;
inline constexpr int kSlantWidth = 16;
inline constexpr qreal kIdleCardOpacity = 0.8;
inline constexpr int kPackStroke = 4;
inline constexpr int kHoverMs = 300;
inline constexpr qreal kHoveredPictureWidth = 314.6;
inline constexpr QPointF kHoveredPictureShift(-14, -20);
inline constexpr qreal kPictureFadeFrom = 0.5;  // a pack's picture: whole down to here,
inline constexpr qreal kPictureFadeTo = 0.7;    // gone from here

inline const QList<QPointF>& cartOutline() {
    static const QList<QPointF> points{{0, 0}, {0.9, 0}, {1, 0.1}, {1, 1}, {0.1, 1}, {0, 0.9}};
    return points;
}

inline constexpr QColor panel = palette::background;
inline constexpr QColor packInCart = palette::accentGreen;
inline constexpr QColor onPackInCart = palette::onAccent;
inline constexpr QColor packForSale = palette::buyBlue;
inline constexpr QColor onPackForSale = palette::white;
inline constexpr QColor cardFrom = palette::deepPurple;
inline constexpr QColor cardTo = palette::background;
inline constexpr QColor cardStroke = palette::opponentPurple;
inline constexpr QColor glow = palette::shiningGlow;
inline constexpr QColor divider = palette::mutedLabel;
inline constexpr QColor qrSquare = palette::white;
inline constexpr QColor slant = palette::mutedLabel;
inline constexpr QColor couponApplied = feedback_colors::information;
inline constexpr QColor couponFailed = feedback_colors::softError;
inline constexpr QColor failure = feedback_colors::error;
inline constexpr QColor paid = feedback_colors::success;

// The pack card's frame: the hero store's gold to translucent bronze to white.
inline LinearGradient packFrame() {
    return LinearGradient({hero_colors::bannerGold, withAlpha(hero_colors::bannerBronze, 128), palette::white},
                          {0, 0.9, 1});
}

inline TextStyle pageTitle() {
    return vantorAura().displayMedium.withSize(32).withColor(palette::white);
}
inline TextStyle packCoins() {
    return vantorAura().displayMedium.withSize(24).withColor(palette::white);
}
inline TextStyle label() {
    return vantorAura().bodyMedium.withSize(16).withColor(palette::mutedLabel);
}
inline TextStyle value() {
    return vantorAura().displayMedium.withSize(22).withColor(palette::white);
}
inline TextStyle body() {
    return vantorAura().bodyMedium.withSize(14).withColor(palette::white);
}
inline TextStyle countdownSmall() {
    return vantorAura().bodyMedium.withSize(12).withColor(palette::white);
}
inline TextStyle countdownLarge() {
    return vantorAura().displayMedium.withSize(28).withColor(palette::white);
}

}  // namespace kestrova::store_style
