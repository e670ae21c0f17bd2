/*
 * Holds the sizes, colours and text styles that the league form and its publish dialog draw with,
 * as compile-time constants and small inline functions in one namespace. The colours are aliases
 * of the shared palette and league colours, so a theme change reaches the form. The text styles
 * are built fresh on each call and differ only in font family, size, weight and colour.
 */
#pragma once

#include "theme/colors.h"
#include "theme/fonts.h"
#include "theme/league_colors.h"
#include "theme/text_style.h"

#include <QSize>

// The look of the league form and its publish dialog.
namespace kestrova::create_league_style {

// Sizes in pixels: the image drop box and the publish dialog are width by height, and the rest are
// single lengths.
inline constexpr QSize kImageBox(270, 238);
inline constexpr QSize kDialog(450, 230);
inline constexpr int kUploadIcon = 48;
inline constexpr int kDropdownWidth = 293;
inline constexpr int kFieldHeight = 44;
inline constexpr int kDialogRadius = 50;
inline constexpr int kDash = 6;
inline constexpr int kImageRadius = 8;

// Each colour copies a shared theme colour at compile time, so the form keeps no shades of its
// own.
inline constexpr QColor page = palette::background;
inline constexpr QColor fieldFill = palette::fieldFill;
inline constexpr QColor fieldText = palette::inputText;
inline constexpr QColor required = league_colors::required;
inline constexpr QColor errorText = palette::errorText;
inline constexpr QColor stepActive = league_colors::stepActive;
inline constexpr QColor stepIdle = league_colors::stepIdle;
inline constexpr QColor imageOutline = league_colors::imageOutline;
inline constexpr QColor imageFill = league_colors::imageFill;
inline constexpr QColor dialogFill = league_colors::dialogFill;
inline constexpr QColor dialogNo = league_colors::dialogNo;
inline constexpr QColor dialogYes = league_colors::dialogYes;

inline TextStyle title() {
    return TextStyle{font_families::teko, 40, 600, palette::white};
}
// The active step's text is white, not stepActive; only idle steps take the stepIdle colour.
inline TextStyle step(bool active) {
    return TextStyle{font_families::proximaNova, 16, 600, active ? palette::white : league_colors::stepIdle};
}
inline TextStyle fieldLabel() {
    return TextStyle{font_families::proximaNova, 16, 600, palette::white};
}
inline TextStyle fieldValue() {
    return TextStyle{font_families::proximaNova, 16, 400, palette::inputText};
}
inline TextStyle error() {
    return TextStyle{font_families::proximaNova, 13, 500, palette::errorText};
}
inline TextStyle prompt() {
    return TextStyle{font_families::proximaNova, 14, 500, palette::mutedLabel};
}
inline TextStyle promptLink() {
    return TextStyle{font_families::proximaNova, 14, 700, palette::accentGreen};
}
inline TextStyle dialogTitle() {
    return TextStyle{QString(), 18, 700, palette::white};
}

}  // namespace kestrova::create_league_style
