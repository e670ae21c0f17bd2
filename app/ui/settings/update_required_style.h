#pragma once

#include "theme/colors.h"
#include "theme/text_style.h"
#include "theme/vantor_aura/theme.h"

#include <QSize>

// The look of the page that asks for an update before anything else.
namespace kestrova::update_required_style {

inline constexpr int kColumnLeft = 64;
inline constexpr int kColumnTop = 92;
inline constexpr int kColumnBottom = 32;
inline constexpr int kColumnWidth = 440;
inline constexpr int kTitleSize = 80;
// Room above the first title line for the accents that rise over it ("Ã").
inline constexpr int kAccentRoom = 24;
inline constexpr int kGap = 48;  // between the logo, the texts and the button
inline constexpr QSize kButton(420, 64);
inline constexpr qreal kButtonLabelSize = 32;

inline constexpr QColor background = palette::background;
inline constexpr QColor title = palette::white;
inline constexpr QColor accent = palette::accentGreen;  // the title's second line, the version
inline constexpr QColor text = palette::tableHead;
inline constexpr QColor buttonFill = palette::accentGreen;
inline constexpr QColor buttonText = palette::deepPurple;

inline TextStyle titleStyle() {
    return vantorAura().displayMedium.withSize(kTitleSize);
}
inline TextStyle versionStyle() {
    return vantorAura().bodyMedium.withSize(28).withColor(text);
}
inline TextStyle noteStyle() {
    return vantorAura().bodyMedium.withSize(16).withWeight(500).withColor(text);
}

}  // namespace kestrova::update_required_style
