/*
 * Gathers the battle pass page's sizes, timings, glyphs and text styles as constexpr values and
 * inline functions. The teko styles are spelled out whole. The others copy the Vantor Aura theme's
 * bodyMedium and change only its size, weight or colour, so they keep that theme's family and
 * whatever else it sets.
 */
#pragma once

#include "theme/battle_pass_colors.h"
#include "theme/colors.h"
#include "theme/fonts.h"
#include "theme/text_style.h"
#include "theme/vantor_aura/theme.h"

#include <QMargins>
#include <QSize>

// The look of the battle pass page and its purchase dialog.
namespace kestrova::battle_pass_style {

namespace colors = battle_pass_colors;

inline constexpr int kCell = 112;        // one level of the track
inline constexpr int kScrollStep = 224;  // two cells per arrow press
inline constexpr int kScrollMs = 300;
// Two reward rows and the bar row make the track's content 2 × 108 + 64 = 280 pixels tall.
inline constexpr int kRowHeight = 108;    // a row of rewards
inline constexpr int kBarRowHeight = 64;  // the bar, its markers and their XP
// The markers' centres sit kMarker / 2 + 4 = 21 pixels below the top of the bar row, and the bar
// of kBarHeight is centred on that line.
inline constexpr int kMarker = 34;
inline constexpr int kBarHeight = 6;
inline constexpr int kArrowWidth = 40;
inline constexpr int kColumnWidth = 1080;  // the pass view's column at most
inline constexpr qreal kPageBlur = 10;
inline constexpr QSize kMissionsCollapsed(286, 182);
inline constexpr QSize kMissionsExpanded(400, 620);
inline constexpr int kMissionsMs = 300;
inline constexpr int kMissionsMargin = 24;
inline constexpr int kMissionsGap = 16;  // between the collapsed panel and the track beside or above it
inline constexpr QMargins kPassMargins(24, 100, 24, 24);
inline constexpr int kPassSpacing = 16;
inline constexpr QSize kOffer(440, 240);
inline constexpr QSize kOfferButton(220, 48);
inline constexpr int kDialogWidth = 820;
inline constexpr int kPreview = 240;
inline constexpr char32_t kPremiumGlyph = 59407;
inline constexpr char32_t kCollapsedGlyph = 59487;
inline constexpr char32_t kExpandedGlyph = 59491;

// Each style is built afresh on every call, so changing a returned value changes nothing shared.
inline TextStyle passName() {
    return {.family = font_families::teko, .size = 36, .weight = 600, .color = palette::white};
}
inline TextStyle passLine() {
    TextStyle style = vantorAura().bodyMedium;
    style.size = 15;
    style.color = palette::settingsText;
    return style;
}
inline TextStyle premium() {
    return {.family = font_families::teko, .size = 22, .weight = 500, .color = palette::white};
}
inline TextStyle markerNumber() {
    TextStyle style = vantorAura().bodyMedium;
    style.size = 14;
    style.weight = 700;
    style.color = palette::white;
    return style;
}
// The level bar dereferences this style's colour, so the colour must stay set here.
inline TextStyle markerXp() {
    TextStyle style = vantorAura().bodyMedium;
    style.size = 11;
    style.color = palette::mutedIcon;
    return style;
}
inline TextStyle panelTitle() {
    return {.family = font_families::teko, .size = 28, .weight = 500, .color = palette::white};
}
inline TextStyle price() {
    return {.family = font_families::teko, .size = 22, .weight = 600, .color = palette::white};
}
inline TextStyle dialogTitle() {
    return {.family = font_families::teko, .size = 30, .weight = 500, .color = palette::white};
}
inline TextStyle dialogText() {
    TextStyle style = vantorAura().bodyMedium;
    style.size = 14;
    style.color = palette::settingsText;
    return style;
}
inline TextStyle failure() {
    TextStyle style = vantorAura().bodyMedium;
    style.size = 18;
    style.color = palette::white;
    return style;
}
inline TextStyle toastTitle() {
    TextStyle style = vantorAura().bodyMedium;
    style.size = 24;
    style.weight = 700;
    style.color = palette::white;
    return style;
}

}  // namespace kestrova::battle_pass_style
