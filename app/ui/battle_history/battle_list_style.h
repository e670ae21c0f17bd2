/*
 * Sizes, colours and text styles for the battle history page. The panel sets its margins, padding
 * and fill, and the avatar, rank glyph, table, row and header figures are in pixels. Each text
 * style is a function that builds a new TextStyle on every call.
 */
#pragma once

#include "theme/colors.h"
#include "theme/page_panel_style.h"
#include "theme/text_style.h"
#include "theme/vantor_aura/text_style.h"

#include <QMargins>
#include <QSize>
#include <QSizeF>

// The look of the battle history page.
namespace kestrova::battle_list_style {

// The page panel, higher and closer to the bottom than the standard one, on the app's background.
inline constexpr PagePanelStyle kPanel{
    .margin = {40, 120, 40, 24}, .padding = {32, 24, 32, 24}, .fill = palette::background};
inline constexpr QSizeF kAvatarFrame(110, 82.5);
inline constexpr qreal kAvatarHero = 145.92;
inline constexpr int kRankGlyph = 32;
inline constexpr QSize kTable(1120, 333);
inline constexpr int kGameColumn = 60;
inline constexpr int kGamePicture = 32;
inline constexpr int kLootPicture = 24;
inline constexpr int kRowHeight = 48;
inline constexpr int kRowGap = 2;
inline constexpr int kHeadHeight = 40;
inline constexpr int kLootSpacing = 4;
inline constexpr int kHeadRadius = 8;
// With QColor's 0–255 alpha scale, 17 is about 7% opacity.
inline constexpr int kHeadAlpha = 17;  // white over the page

inline constexpr QColor headFill = palette::white;
inline constexpr QColor rowHover = palette::containerFill;

// This starts from a plain TextStyle with an empty family. ranking, summaryValue and heading
// instead start from tekoTextStyle() and then override size, weight and colour.
inline TextStyle username() {
    return TextStyle{QString(), 39, 700, palette::white};
}
inline TextStyle ranking() {
    return tekoTextStyle().withSize(28).withWeight(600).withColor(palette::white);
}
inline TextStyle summaryValue() {
    return tekoTextStyle().withSize(40).withWeight(700).withColor(palette::white);
}
inline TextStyle summaryLabel() {
    return TextStyle{QString(), 14, 500, palette::mutedIcon};
}
inline TextStyle heading() {
    return tekoTextStyle().withSize(26).withWeight(600).withColor(palette::white);
}
inline TextStyle empty() {
    return TextStyle{QString(), 16, 500, palette::mutedIcon};
}
inline TextStyle cell() {
    return TextStyle{QString(), 14, 500, palette::white};
}

}  // namespace kestrova::battle_list_style
