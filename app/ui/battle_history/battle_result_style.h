/*
 * Sizes, offsets, colours and text styles of the battle result dialog, kept as inline constants
 * and small functions so the screen's layout and painting read them from one place. The colour
 * constants name entries of the shared palette. The history barrier and the divider are meant to
 * be drawn at the alpha values defined beside them, which the colours themselves do not carry.
 * Each text style is built anew on every call, so a caller may change the returned value without
 * touching the others.
 */
#pragma once

#include "theme/colors.h"
#include "theme/fonts.h"
#include "theme/text_style.h"
#include "theme/type_scale.h"
#include "theme/vantor_aura/text_style.h"

#include <QPoint>
#include <QSize>

// The look of the battle result dialog.
namespace kestrova::battle_result_style {

// The designed dialog size that kCloseFromCorner measures from: its centre is at (295, 300).
inline constexpr QSize kDialog(590, 600);
inline constexpr QSize kScoreBox(208, 72);
inline constexpr int kScoreGap = 28;
inline constexpr int kScoreMark = 104;
inline constexpr int kMetricsHeight = 373;
inline constexpr int kMetricsMinHeight = 120;
inline constexpr int kWindowMargin = 56;  // the least room above and below the dialog, its close button included
inline constexpr QSize kTooltip(240, 140);
inline constexpr int kTooltipLift = 10;  // between the tooltip's bottom edge and the pointer
// The close button's centre from the dialog's top-right corner: 238 right of and 321 above the
// centre of the designed 590 x 600 dialog.
inline constexpr QPoint kCloseFromCorner(238 - 295, 300 - 321);

inline constexpr QColor historyBarrier = palette::background;  // at kHistoryBarrierAlpha
// QColor alpha runs from 0 to 255, so 100 leaves the history barrier at about 39% opacity, and the
// divider's 128 at about half.
inline constexpr int kHistoryBarrierAlpha = 100;
inline constexpr QColor divider = palette::white;  // at kDividerAlpha
inline constexpr int kDividerAlpha = 128;
inline constexpr QColor myName = palette::mint;
inline constexpr QColor opponentName = palette::opponentName;
inline constexpr QColor metricLabel = palette::mutedIcon;
inline constexpr QColor rewardsFrame = palette::accentGreen;
inline constexpr QColor gem = palette::gemPink;
inline constexpr QColor coin = palette::goldYellow;
inline constexpr QColor done = palette::mint;
inline constexpr QColor notDone = feedback_colors::deepError;
inline constexpr QColor tooltipFill = palette::headerBar;
inline constexpr QColor tooltipFrame = palette::opponentName;

inline TextStyle title() {
    return tekoTextStyle().withSize(type_scale::display).withWeight(type_scale::semiBold).withColor(palette::white);
}
// Unlike the other styles it yields a QFont, not a TextStyle, so it carries no colour; the colour
// has to come from wherever the score is drawn.
inline QFont scoreFont() {
    return appFont(font_families::teko, 140, 700);
}
// Takes the colour so one style serves both headings, with myName for the player and opponentName
// for the other side.
inline TextStyle nameHead(const QColor& color) {
    return TextStyle{QString(), type_scale::subtitle, type_scale::semiBold, color};
}
inline TextStyle metricHead() {
    return TextStyle{QString(), type_scale::subtitle, type_scale::semiBold, palette::white};
}
// The colour is a parameter so cells of the two sides can differ while size and weight stay the
// same.
inline TextStyle cell(const QColor& color) {
    return TextStyle{QString(), type_scale::bodyLarge, type_scale::medium, color};
}
inline TextStyle rewardAmount() {
    return tekoTextStyle().withSize(type_scale::headline).withWeight(type_scale::semiBold).withColor(palette::white);
}
inline TextStyle rewardLabel() {
    return tekoTextStyle().withSize(type_scale::lead).withWeight(type_scale::medium).withColor(palette::white);
}
// Uses rewardsFrame, so the strip's label always matches the frame colour of the rewards box.
inline TextStyle stripLabel() {
    return tekoTextStyle().withSize(type_scale::lead).withWeight(type_scale::semiBold).withColor(rewardsFrame);
}
inline TextStyle hint() {
    return TextStyle{QString(), type_scale::micro, type_scale::regular, palette::mutedIcon};
}
inline TextStyle tooltipTitle() {
    return tekoTextStyle().withSize(type_scale::title).withWeight(type_scale::semiBold).withColor(palette::white);
}
// White unless a caller passes another colour, so single lines of the tooltip can be tinted
// without a style of their own.
inline TextStyle tooltipLine(const QColor& color = palette::white) {
    return TextStyle{QString(), type_scale::footnote, type_scale::medium, color};
}
inline TextStyle tooltipNote() {
    return TextStyle{QString(), type_scale::micro, type_scale::regular, palette::mutedIcon};
}
inline TextStyle helpLink() {
    return TextStyle{QString(), type_scale::body, type_scale::medium, palette::white};
}

}  // namespace kestrova::battle_result_style
