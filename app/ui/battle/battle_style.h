/*
 * Fixed sizes in pixels, durations in milliseconds, role-named colours and text styles for the
 * battle page and its stake panel. Each colour is taken from a palette entry, so the page follows
 * the theme's colours.
 */
#pragma once

#include "theme/colors.h"
#include "theme/fonts.h"
#include "theme/text_style.h"
#include "theme/vantor_aura/theme.h"

#include <QSize>

// The look of the battle page and its stake panel.
namespace kestrova::battle_style {

// Sizes of the stake panel, its two player cards and the gap, images and buttons between them, in
// pixels.
inline constexpr QSize kPanel(760, 520);
inline constexpr QSize kCard(300, 220);
inline constexpr int kCardGap = 24;
inline constexpr int kCardImage = 48;
inline constexpr int kBalanceIcon = 16;
inline constexpr int kStepIcon = 28;
inline constexpr QSize kAcceptButton(200, 44);
inline constexpr QSize kSideButton(160, 40);
inline constexpr int kValueFieldWidth = 120;
// Fade and number animation lengths, in milliseconds.
inline constexpr int kFadeMs = 300;
inline constexpr int kNumberMs = 300;

// Colours are named by the role they play on the page; several roles share one palette entry, such
// as mint for the panel side, player name and field side.
inline constexpr QColor floor = palette::background;
inline constexpr QColor panelFill = palette::dialogFill;
inline constexpr QColor panelSide = palette::mint;
inline constexpr QColor cardFill = palette::containerFill;
inline constexpr QColor countdownStrip = palette::background;
inline constexpr QColor accent = palette::accentGreen;
inline constexpr QColor onAccent = palette::onAccent;
inline constexpr QColor refuse = palette::errorRed;
inline constexpr QColor text = palette::white;
inline constexpr QColor muted = palette::mutedLabel;
inline constexpr QColor playerName = palette::mint;
inline constexpr QColor opponentName = palette::opponentName;
inline constexpr QColor vs = palette::bronze;
inline constexpr QColor gems = palette::gemPink;
inline constexpr QColor coins = palette::goldYellow;
inline constexpr QColor disabledIcon = palette::mutedIcon;
inline constexpr QColor fieldFill = palette::background;
inline constexpr QColor fieldSide = palette::mint;

// Display text in the teko family at weight 700; the colour defaults to the page's white text.
inline TextStyle teko(qreal size, QColor color = text) {
    TextStyle style;
    style.family = font_families::teko;
    style.size = size;
    style.weight = 700;
    style.color = color;
    return style;
}
// Body text is the theme's bodyMedium with only its size and colour replaced.
inline TextStyle body(qreal size, QColor color = text) {
    return vantorAura().bodyMedium.withSize(size).withColor(color);
}
// The panel's named styles, each a fixed size of one of the two families above.
inline TextStyle header() {
    return teko(30);
}
inline TextStyle caption() {
    return body(16, muted);
}
inline TextStyle bigValue() {
    return teko(56);
}
inline TextStyle money() {
    return body(18);
}
inline TextStyle countdown() {
    // The countdown is the only one of these named styles that is drawn in mint.
    return teko(32, palette::mint);
}
inline TextStyle status() {
    return teko(36);
}
inline TextStyle detail() {
    return body(16);
}

}  // namespace kestrova::battle_style
