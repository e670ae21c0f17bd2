/*
 * Sizes, colours and text styles for the league page, kept in one namespace so each part of the
 * page reads the same values. Sizes are in pixels. The colours alias entries of the shared palette
 * and of the page's own colour table, so a change there moves every use here. The text helpers
 * build a TextStyle from a family, size, weight and colour.
 */
#pragma once

#include "theme/colors.h"
#include "theme/fonts.h"
#include "theme/league_page_colors.h"
#include "theme/page_panel_style.h"
#include "theme/text_style.h"

#include <QList>
#include <QMargins>
#include <QPointF>
#include <QSize>

// The look of the league page.
namespace kestrova::league_style {

inline constexpr PagePanelStyle kPanel{.margin = {40, 120, 40, 24}, .padding = {24, 24, 24, 24}};
inline constexpr int kTitleClearance = 48;  // the tabs start below the panel's title
// The standard outline but for the bottom-left corner, which is not cut.
inline const QList<QPointF> kOutline{{0, 0}, {0.9453, 0}, {1, 0.1014}, {1, 1}, {0, 1}};
inline constexpr int kBannerHeight = 136;
inline constexpr int kInfoImage = 28;
inline constexpr int kFirstInfoImage = 34;
inline constexpr int kCoinImage = 24;
inline constexpr int kJoinHeight = 48;
// Passed as a char32_t code point to ButtonIcon::of for the join button's icon, drawn at size 26.
inline constexpr int kJoinGlyph = 59431;
inline constexpr int kSearchGlyph = 59515;
inline constexpr int kTabGap = 20;
inline constexpr int kRoundCard = 280;
inline constexpr int kRoundGap = 4;
inline constexpr int kCalendarImage = 20;
inline constexpr int kPrizeColumns = 5;
inline constexpr int kPrizeGap = 8;
inline constexpr QSize kBadge(68, 30);
inline constexpr QSize kBadgePill(64, 26);
inline constexpr int kBadgeImage = 20;
inline constexpr int kPositionColumn = 68;
inline constexpr int kPointsColumn = 78;
inline constexpr int kPrizeColumn = 243;
inline constexpr int kGemImage = 22;
inline constexpr int kStandingsRow = 44;
inline constexpr int kStandingsGap = 4;
inline constexpr int kPrizeIndent = 40;  // the prize column's content from its left edge
inline constexpr int kPrizeSpacing = 5;
inline constexpr int kMatchHeader = 82;
inline constexpr int kMatchRow = 45;
inline constexpr int kOtherMatchColumn = 100;
inline constexpr int kMatchHeadingCell = 110;
inline constexpr QSize kInsufficientDialog(450, 200);
inline constexpr QSize kConfirmDialog(450, 230);
inline constexpr QSize kConfirmButton(190, 44);  // (450 - 2 x 24 - 21) / 2
inline constexpr QSize kBalanceButton(193, 44);

// Fixed colours of the page: the first three alias the shared palette, the rest the page's own
// colour table.
inline constexpr QColor accent = palette::accentGreen;
inline constexpr QColor onAccent = palette::background;
inline constexpr QColor grey = palette::tableHead;
inline constexpr QColor dimmedTab = league_page_colors::dimmedTab;
inline constexpr QColor ownRow = league_page_colors::ownRow;
inline constexpr QColor bestBlock = league_page_colors::bestBlock;
inline constexpr QColor otherBlock = league_page_colors::otherBlock;
inline constexpr QColor divider = league_page_colors::divider;
inline constexpr QColor pillOutline = league_page_colors::pillOutline;

// teko and proxima differ only in family. The colour defaults to white, so callers pass one only
// for grey, accent or other coloured text.
inline TextStyle teko(qreal size, int weight, QColor color = palette::white) {
    return TextStyle{font_families::teko, size, weight, color};
}
inline TextStyle proxima(qreal size, int weight, QColor color = palette::white) {
    return TextStyle{font_families::proximaNova, size, weight, color};
}
// Proxima at 14, regular weight, in the page's body text colour.
inline TextStyle body() {
    return proxima(14, 400, league_page_colors::bodyText);
}
// The dialog styles name no family of their own, unlike the helpers above. A title is 18 bold
// white; its text is 16 regular in the muted label colour.
inline TextStyle dialogTitle() {
    return TextStyle{QString(), 18, 700, palette::white};
}
inline TextStyle dialogText() {
    return TextStyle{QString(), 16, 400, palette::mutedLabel};
}

}  // namespace kestrova::league_style
