#pragma once

#include "theme/colors.h"
#include "theme/fonts.h"
#include "theme/league_colors.h"
#include "theme/page_panel_style.h"
#include "theme/text_style.h"

#include <QList>
#include <QMargins>
#include <QPointF>

// The look of the league list and its cards.
namespace kestrova::league_list_style {

// The page panel, higher and closer to the bottom than the standard one.
inline constexpr PagePanelStyle kPanel{.margin = {40, 120, 40, 24}, .padding = {32, 32, 32, 24}};
// The league FAQ's: as the list's, lower still (the support button stands below it), on the app's
// background.
inline constexpr PagePanelStyle kFaqPanel{
    .margin = {40, 120, 40, 16}, .padding = {32, 32, 32, 24}, .fill = palette::background};
// The first heading's distance from the content's top, as if the title lay over the list.
inline constexpr int kListTop = 40;
inline constexpr int kHighlightHeight = 320;
inline constexpr int kCardHeight = 481;
inline constexpr int kGridGap = 24;
inline constexpr int kCardRowGap = 48;
inline constexpr int kFilterPanelWidth = 300;
inline constexpr int kToggleClosed = 48;
inline constexpr int kFilterSlideMs = 300;
inline constexpr int kCoverHeight = 200;
inline constexpr int kCut = 42;
inline constexpr int kInfoIcon = 20;
inline constexpr int kGameIcon = 32;
inline constexpr int kHighlightGameIcon = 36;
inline constexpr int kButtonHeight = 44;
inline constexpr int kSnackDurationMs = 4000;

inline constexpr QColor cardFill = league_colors::cardFill;
inline constexpr QColor cardStroke = palette::slate;
inline constexpr QColor badgeBox = league_colors::badgeBox;
inline constexpr QColor ticked = league_colors::ticked;
inline constexpr QColor tickMark = palette::deepPurple;
inline QColor untickedOutline() {
    return withAlpha(palette::white, 160);
}
inline constexpr int kFilterBox = 18;
inline constexpr int kFilterBoxGap = 10;

inline TextStyle heading() {
    return TextStyle{font_families::teko, 32, 600, palette::white};
}
inline TextStyle badge(qreal size) {
    return TextStyle{font_families::teko, size, 700, palette::mint};
}
inline TextStyle cardName() {
    return TextStyle{font_families::teko, 24, 700, palette::white};
}
inline TextStyle highlightName() {
    return TextStyle{font_families::teko, 44, 700, palette::white};
}
inline TextStyle cardType() {
    return TextStyle{font_families::teko, 18, 600, palette::mint};
}
inline TextStyle highlightType() {
    return TextStyle{font_families::proximaNova, 16, 900, palette::mint};
}
inline TextStyle byOwner() {
    return TextStyle{font_families::proximaNova, 16, 500, palette::white};
}
inline TextStyle value() {
    return TextStyle{font_families::teko, 20, 600, palette::white};
}
inline TextStyle label() {
    return TextStyle{font_families::proximaNova, 14, 600, withAlpha(palette::white, 204)};
}
inline TextStyle empty() {
    return TextStyle{QString(), 16, 500, palette::white};
}
inline TextStyle filterHeading() {
    return TextStyle{font_families::proximaNova, 16, 700, palette::white};
}
inline TextStyle filterOption() {
    return TextStyle{font_families::proximaNova, 14, 500, palette::white};
}

}  // namespace kestrova::league_list_style
