/*
 * Sizes, timings, colours and text styles for the hero choice carousel, the hero store and the
 * wardrobe, as constexpr values and small functions. Several carousel values are built from
 * others: a card step is one card plus one gap, and the strip is three cards wide with two gaps.
 * The TextStyle functions build a new style on each call. Those that start from vantorAura() take
 * its bodyMedium style and change only the size and colour.
 */
#pragma once

#include "theme/colors.h"
#include "theme/fonts.h"
#include "theme/hero_colors.h"
#include "theme/page_panel_style.h"
#include "theme/text_style.h"
#include "theme/vantor_aura/theme.h"

#include <QList>
#include <QMargins>
#include <QPoint>
#include <QPointF>
#include <QSize>

#include <chrono>

// The look of the hero choice, the hero store and the wardrobe.
namespace kestrova::heroes_style {

// --- the hero choice ---
// The standard page panel; the carousel keeps its own room.
inline constexpr PagePanelStyle kPanel{.padding = {}};
inline constexpr int kCarouselTop = 60;
inline constexpr int kCardWidth = 335;
inline constexpr int kCardGap = 20;
// 335 + 20 = 355 px: the distance onArrowClick scrolls the strip, and how far apart rebuildCards
// places the cards.
inline constexpr int kCardStep = kCardWidth + kCardGap;  // one arrow click
// 3 * 335 + 2 * 20 = 1045 px, exactly three cards. A fourth card is reached only by scrolling.
inline constexpr int kStripWidth = 3 * kCardWidth + 2 * kCardGap;
inline constexpr int kCardHeight = 350;
// A card grows from 350 to 410 px when chosen. Its widget is always 410 px tall plus the marker
// room, so the growth never moves the layout.
inline constexpr int kSelectedCardHeight = 410;
inline constexpr int kMarkerRoom = 24;  // below the slot, for the selection marker
inline constexpr int kMarkerSide = 12;
inline constexpr int kArrowSlot = 48;
inline constexpr int kArrowIcon = 32;
inline constexpr int kArrowGap = 20;
inline constexpr int kScrollMs = 300;
inline constexpr QSize kChooseButton(340, 80);
inline constexpr int kHintInset = 72;
// On hover the picture zooms from 600 to 630 px. The thumbnail is rendered at the larger side, so
// the zoom never scales it up.
inline constexpr int kPictureSide = 600;
inline constexpr int kHoveredPictureSide = 630;
inline constexpr QPointF kPictureShift(10, -15);
inline constexpr qreal kGlowInside = 20;    // the glow lines' distance inside a chosen or hovered card
inline constexpr qreal kGlowOutside = -60;  // and where they rest otherwise, outside it
// The diamond sits 12 px below an idle card and rises to 5.5 px below a chosen one. At the idle
// end, 12 px of drop plus the 12 px marker fill the 24 px marker room.
inline constexpr qreal kMarkerDropChosen = 5.5;
inline constexpr qreal kMarkerDropIdle = 12;
inline constexpr int kZoomMs = 200;
inline constexpr int kGlowMs = 300;
inline constexpr int kMarkerFadeMs = 150;
inline constexpr int kMarkerMoveMs = 200;
inline constexpr int kGrowMs = 200;
inline constexpr int kArrowFadeMs = 200;

inline constexpr QColor selectedAccent = palette::accentGreen;
inline constexpr QColor idleAccent = palette::white;
inline constexpr QColor arrow = palette::white;
inline constexpr QColor hint = palette::white;

inline TextStyle chooseLabel() {
    return TextStyle{.family = font_families::teko, .size = 40, .weight = 700};
}
inline TextStyle hintText() {
    return vantorAura().bodyMedium.withSize(13).withColor(hint);
}

// --- the hero store ---
inline constexpr QMargins kStoreMargin(32, 128, 32, 128);
inline constexpr QSize kBanner(596, 322);
inline constexpr QSize kStoreCard(285, 322);
inline constexpr int kStoreSpacing = 24;
// The dashboard behind the store shows through blurred by this much.
inline constexpr qreal kStoreBlur = 10;
// Corner cut of the store's sliced containers.
inline constexpr int kSlicedCut = 42;
inline constexpr qreal kIdleCardOpacity = 0.8;
inline constexpr int kDialogWidth = 437;
inline constexpr QMargins kDialogPadding(32, 24, 32, 24);
// Size given to the hero skin inside the buy dialog.
inline constexpr int kDialogSkin = 200;
inline constexpr int kBuyIcon = 48;
inline constexpr int kCurrencyIcon = 20;

inline constexpr QColor bannerFill = palette::background;
inline constexpr QColor bannerButton = palette::buyBlue;
inline constexpr QColor coinButton = hero_colors::legendaryCard;
inline constexpr QColor gemButton = hero_colors::epicCard;
inline constexpr QColor onBuyButton = hero_colors::onBuyButton;
inline constexpr QColor ownedButton = palette::slate;
inline constexpr QColor divider = palette::mutedLabel;
inline constexpr QColor closeButton = palette::background;

inline TextStyle bannerTitle() {
    return TextStyle{.family = font_families::teko, .size = 48, .weight = 700, .color = palette::white, .height = 0.9};
}
inline TextStyle bannerLine() {
    return vantorAura().bodyMedium.withSize(16).withColor(palette::white);
}
inline TextStyle heading() {
    return TextStyle{.family = font_families::teko, .size = 32, .weight = 600, .color = palette::white};
}
inline TextStyle cardName() {
    return TextStyle{.family = font_families::teko,
                     .size = 26,
                     .weight = 600,
                     .color = palette::white,
                     .shadow = TextShadow{palette::black, {2, 2}}};
}
inline TextStyle price() {
    return TextStyle{.family = font_families::teko, .size = 22, .weight = 500, .color = palette::white};
}
inline TextStyle dialogText() {
    return TextStyle{.family = font_families::teko, .size = 24, .weight = 500, .color = palette::white};
}

// --- the wardrobe ---
inline constexpr int kPanelWidth = 566;
inline constexpr int kPanelTop = 100;
inline constexpr int kPanelSide = 72;
inline constexpr int kTile = 250;
inline constexpr int kTileGap = 20;
inline constexpr int kTileStroke = 4;
inline constexpr int kTileRadius = 4;
inline constexpr QSize kPreview(640, 640);
inline constexpr QPoint kPreviewFromBottomLeft(70, 60);
inline constexpr int kGridBottom = 80;
inline constexpr std::chrono::milliseconds kEquippedSnack{700};

inline const QList<QPointF>& wardrobeOutline() {
    // Points are fractions of the panel's width and height, so the cut corner scales with the
    // panel: 7.5% across the top and 10% down the left edge. The function-local static builds the
    // list once, on the first call.
    static const QList<QPointF> points{{0.075, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0.1}};
    return points;
}

inline constexpr QColor wardrobePanel = palette::background;
inline constexpr QColor cancelFill = palette::background;
inline constexpr QColor saveFill = hero_colors::saveGreen;
inline constexpr QColor onSave = hero_colors::onSave;

inline TextStyle wardrobeTitle() {
    return TextStyle{.family = font_families::teko, .size = 32, .weight = 600, .color = palette::white};
}
inline TextStyle wardrobeHeading() {
    return TextStyle{.family = font_families::teko, .size = 30, .weight = 600, .color = palette::white};
}

}  // namespace kestrova::heroes_style
