#pragma once

#include "theme/colors.h"
#include "theme/fonts.h"
#include "theme/text_style.h"
#include "theme/vantor_aura/theme.h"

#include <QSize>

// The look of the sign-in page and its three steps.
namespace kestrova::login_style {

inline constexpr int kAnimationMs = 150;
inline constexpr int kTitleBarHeight = 32;
// The bottom-right corner of the left panel is cut by an edge this wide and high.
inline constexpr int kClipWidth = 100;
inline constexpr int kClipHeight = 208;
inline constexpr int kPanelPaddingX = 64;
inline constexpr int kFieldGap = 12;
// The background video's proportions.
inline constexpr int kVideoWidth = 32;
inline constexpr int kVideoHeight = 17;
inline constexpr int kLogoHeight = 100;
inline constexpr int kSmallLogoHeight = 40;  // in the register and recovery steps
inline constexpr int kSidePanelWidth = 440;  // the slogan and the links under it, at the most
inline constexpr QSize kLongButton(240, 40);
inline constexpr QSize kIconButton(180, 40);
inline constexpr int kButtonIconSize = 20;
inline constexpr int kCheckboxRadius = 3;

inline const QColor& panel() {
    return vantorAura().scaffoldBackground;
}
inline QColor dimLayer() {
    return withAlpha(palette::background, 0xB3);
}
inline constexpr QColor text = palette::white;
inline constexpr QColor mutedText = palette::mutedLabel;
inline constexpr QColor link = palette::mutedIcon;
inline constexpr QColor linkHover = palette::white;
inline constexpr QColor accentLink = palette::accentGreen;
inline constexpr QColor checkMark = palette::onAccent;
// The fill of the tick boxes: accent when ticked, clear otherwise.
inline QColor checkboxFill(bool ticked) {
    return ticked ? palette::accentGreen : palette::transparent;
}

inline TextStyle body(qreal size, int weight = 400) {
    return TextStyle{font_families::proximaNova, size, weight};
}
inline TextStyle stepTitle() {
    return vantorAura().displayMedium.withSize(40).withColor(text);
}
inline TextStyle checkboxTitle() {
    return body(15).withColor(text);
}

}  // namespace kestrova::login_style
