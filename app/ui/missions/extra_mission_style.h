/*
 * Fixed sizes, colours and text styles for the extra-missions panel, all drawn from the shared
 * palette and font families. The QSize and int constants set the panel, padding, stake boxes,
 * badges, icons, chest, gems and the accept button. The colour constants and the small functions
 * give the panel's fills, lines and tints. body() and heading() build the TextStyle values the
 * views turn into fonts.
 */
#pragma once

#include "theme/colors.h"
#include "theme/fonts.h"
#include "theme/text_style.h"

#include <QSize>

// The look of the extra-missions dialog.
namespace kestrova::extra_mission_style {

inline constexpr QSize kPanel(485, 640);
inline constexpr int kPadding = 24;
inline constexpr int kLifeHeight = 20;
inline constexpr int kStakeFieldWidth = 80;
inline constexpr int kStakeBoxHeight = 64;
inline constexpr int kBadgeWidth = 24;
inline constexpr int kMissionIcon = 32;
inline constexpr int kChestHeight = 80;
inline constexpr int kGemSize = 20;
inline constexpr QSize kAcceptButton(120, 40);

inline constexpr QColor panelFill = palette::background;
inline constexpr QColor outline = palette::mint;
inline constexpr QColor accent = palette::accentGreen;
inline constexpr QColor chosen = palette::opponentPurple;  // the active stake box and mission row
inline constexpr QColor errorText = palette::errorText;
inline constexpr QColor text = palette::white;
inline constexpr QColor muted = palette::mutedLabel;
inline constexpr QColor coin = palette::goldYellow;
inline constexpr QColor failure = feedback_colors::softError;
// These helpers are functions rather than constexpr values because each builds its colour through
// withAlpha, a white or the chosen purple with a fixed alpha, at every call.
inline QColor dimmed() {
    return withAlpha(palette::white, 0x80);
}
inline QColor faintLine() {
    return withAlpha(palette::white, 0x1F);
}
inline QColor boxFill() {
    return withAlpha(palette::white, 0x0D);
}
inline QColor chosenTint() {
    return withAlpha(palette::opponentPurple, 0x33);
}
inline QColor chosenGlow() {
    return withAlpha(palette::opponentPurple, 0x66);
}
inline QColor pillFill() {
    return withAlpha(palette::white, 0x14);
}

// Body text is always white in the proximaNova family; the weight defaults to 400, and the views
// pass 700 for emphasis.
inline TextStyle body(qreal size, int weight = 400) {
    return TextStyle{font_families::proximaNova, size, weight, palette::white};
}
inline TextStyle heading(qreal size) {
    return TextStyle{font_families::teko, size, 600, palette::white, 0.5};
}

}  // namespace kestrova::extra_mission_style
