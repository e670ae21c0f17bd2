/*
 * Plain sizes, colours and text styles. centredCard and paintCard read the card's size, radius,
 * fill and outline from here, and the pages and the dialog read the buttons, logos and texts. The
 * functions build their value afresh on each call.
 */
#pragma once

#include "theme/colors.h"
#include "theme/fonts.h"
#include "theme/text_style.h"
#include "theme/vantor_aura/theme.h"

#include <QSize>

// The look of the standalone register and recovery pages, the card they share and the register
// page's confirmation dialog.
namespace kestrova::auth_card_style {

inline constexpr int kCardWidth = 852;
inline constexpr int kCardHeight = 480;
// A radius of 50 on a card 480 high, well under half its shorter side.
inline constexpr qreal kCardRadius = 50;
inline constexpr QSize kRegisterButton(180, 44);
inline constexpr QSize kRecoveryButton(200, 44);
inline constexpr QSize kDialogButton(150, 44);
inline constexpr int kLogoSize = 96;
inline constexpr int kDialogLogoSize = 88;
inline constexpr int kSocialIconSize = 32;
inline constexpr int kHelpIconSize = 22;

inline constexpr QColor cardFill = palette::background;
inline QColor cardOutline() {
    // The outline is the input-text colour at alpha 0x33, a faint edge against the backdrop.
    return withAlpha(palette::inputText, 0x33);
}
// Over the blurred page behind the confirmation dialog.
inline QColor veil() {
    return withAlpha(palette::background, 0x66);
}
inline constexpr QColor text = palette::white;
inline constexpr QColor mutedText = palette::mutedLabel;
inline constexpr QColor subtitle = palette::mutedIcon;
inline constexpr QColor link = palette::mutedIcon;
inline constexpr QColor linkHover = palette::white;
inline constexpr QColor accentLink = palette::accentGreen;
inline constexpr QColor secondaryButton = palette::mutedLabel;

inline TextStyle body(qreal size, int weight = 400) {
    // Proxima Nova at the given size, 400 when no weight is given.
    return TextStyle{font_families::proximaNova, size, weight};
}
inline TextStyle headline(qreal size) {
    return vantorAura().displayMedium.withSize(size).withColor(text);
}
inline TextStyle slogan() {
    // The slogan has a fixed size, weight and green colour, whatever the page's text colour.
    return TextStyle{font_families::teko, 22, 500, palette::accentGreen};
}

}  // namespace kestrova::auth_card_style
