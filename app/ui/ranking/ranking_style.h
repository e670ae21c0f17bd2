/*
 * Fixed sizes, colours and text styles for the season ranking and the tournament page, all
 * compile-time constants or small functions that build a TextStyle on demand. The tournament
 * screen reads the second group (its header, back ring, table outline, rows, dialog and join
 * button).
 */
#pragma once

#include "theme/colors.h"
#include "theme/page_panel_style.h"
#include "theme/text_style.h"
#include "theme/vantor_aura/text_style.h"

#include <QMargins>
#include <QSize>

// The look of the season ranking and the tournament page.
namespace kestrova::ranking_style {

// The page panel, higher and closer to the bottom than the standard one, on the app's background.
inline constexpr PagePanelStyle kPanel{
    .margin = {40, 120, 40, 24}, .padding = {32, 24, 32, 16}, .fill = palette::background};
// Sizes of the season ranking's pieces: the pass picture and ring, arrows, the table's head and
// rows with their gap and corner radius, the badges, gems, prizes, and the spinner and glyphs of
// the status views.
inline constexpr int kPassPicture = 120;
inline constexpr int kPassRing = 40;
inline constexpr int kArrow = 32;
inline constexpr int kHeadHeight = 32;
inline constexpr int kRowHeight = 44;
inline constexpr int kRowGap = 2;
inline constexpr int kRowRadius = 8;
inline constexpr int kPlayerRowAlpha = 13;  // white over the page
inline constexpr int kDividerAlpha = 40;
inline constexpr int kBadgeHeight = 30;
inline constexpr int kBadgePicture = 20;
inline constexpr int kBadgeInsetLeft = 8;
inline constexpr int kBadgeInsetRight = 10;
inline constexpr int kBadgeSpacing = 4;
inline constexpr int kGemPicture = 20;
inline constexpr int kPrizeSpacing = 6;
inline constexpr int kSpinner = 40;
inline constexpr int kErrorGlyph = 40;
inline constexpr int kHelpGlyph = 18;

// The divider and the player's own row share white; the two alpha constants above are what set
// them apart from plain text.
inline constexpr QColor divider = palette::white;
inline constexpr QColor playerRow = palette::white;
inline constexpr QColor arrow = palette::mutedIcon;
inline constexpr QColor spinner = palette::accentGreen;
inline constexpr QColor errorMark = palette::errorRed;

// The larger titles start from the Teko style and override size, weight and colour; the smaller
// styles are built directly from a size, a weight and a colour.
inline TextStyle seasonName() {
    return tekoTextStyle().withSize(36).withWeight(700).withColor(palette::white);
}
inline TextStyle seasonNumber() {
    return TextStyle{QString(), 16, 500, palette::tableHead};
}
inline TextStyle countdown() {
    return TextStyle{QString(), 14, 700, palette::mint};
}
// The column heads reuse the table-history title style, so the ranking's heads match that table's.
inline TextStyle head() {
    return tableHistoryTitle();
}
inline TextStyle cell() {
    return TextStyle{QString(), 14, 500, palette::white};
}
inline TextStyle status() {
    return TextStyle{QString(), 16, 500, palette::mutedIcon};
}
inline TextStyle comingSoon() {
    return tekoTextStyle().withSize(40).withWeight(700).withColor(palette::white);
}
inline TextStyle help() {
    return TextStyle{QString(), 14, 700, palette::white};
}

// The tournament page.
inline constexpr int kHeaderTall = 175;
// The tournament screen shrinks its header from 175 to 125 as the standings scroll; its class
// declares the same two heights.
inline constexpr int kHeaderShort = 125;
inline constexpr int kBackButton = 44;
inline constexpr int kBackRing = 2;
// A pen width; the screen insets the outline by half of it so the whole stroke stays inside the
// table's box.
inline constexpr int kTableOutline = 1;
// Serves both for the standings' head line and for each row the delegate paints.
inline constexpr int kTableRow = 44;
inline constexpr int kDialogWidth = 450;
// The join button in the header; kDialogButton sizes the dialog's "Não" and "Sim" buttons.
inline constexpr QSize kJoinButton(180, 44);
inline constexpr QSize kDialogButton(180, 40);
inline constexpr QColor tournamentOutline = palette::white;
inline constexpr QColor headerFill = palette::containerFill;
inline constexpr QColor page = palette::background;
// The colour of the notice shown when a read of the tournament fails with an error.
inline constexpr QColor tournamentError = feedback_colors::formError;

inline TextStyle tournamentName() {
    return tekoTextStyle().withSize(44).withWeight(700).withColor(palette::white);
}
inline TextStyle rank() {
    return TextStyle{QString(), 16, 700, palette::white};
}
inline TextStyle standing() {
    return TextStyle{QString(), 16, 500, palette::white};
}
inline TextStyle dialogTitle() {
    return tekoTextStyle().withSize(28).withWeight(700).withColor(palette::white);
}
inline TextStyle dialogText() {
    return TextStyle{QString(), 16, 500, palette::white};
}

}  // namespace kestrova::ranking_style
