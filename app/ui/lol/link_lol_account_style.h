#pragma once

#include "theme/colors.h"
#include "theme/page_panel_style.h"
#include "theme/text_style.h"
#include "theme/vantor_aura/text_style.h"
#include "theme/vantor_aura/theme.h"

#include <QMargins>
#include <QSize>

// The look of the League of Legends account link.
namespace kestrova::link_lol_account_style {

// The page panel, narrower and lower than the standard one: the three panels slide in under its title.
inline constexpr PagePanelStyle kFrame{.margin = {80, 144, 80, 40}, .padding = {}, .fill = palette::background};
inline constexpr int kPanelWidth = 320;
inline constexpr int kPanelSideInset = 80;  // panels 1 and 3 from the frame's sides
inline constexpr int kPanelLift = 200;      // a shown panel's bottom above the frame's bottom
inline constexpr int kTitleGap = 12;
inline constexpr QSize kPicture(320, 180);
inline constexpr QMargins kTextPadding(16, 12, 16, 16);
inline constexpr int kTextCut = 16;         // the text box's cut bottom-right corner
inline constexpr int kCloseLift = 120;      // the close button above the frame's bottom
inline constexpr int kWarningInset = 32;    // the warning row from the right and the bottom
inline constexpr int kWarningHidden = 120;  // how far beyond the right edge it waits
inline constexpr int kWarningIconSize = 20;
inline constexpr int kCloseIcon = 24;
inline constexpr int kDialogTitleHeight = 72;

inline constexpr QColor textBox = palette::containerFill;
inline constexpr QColor textBoxSide = palette::slate;
inline constexpr QColor closeColor = palette::accentGreen;
inline constexpr QColor onClose = palette::onAccent;
inline constexpr QColor warningIcon = feedback_colors::warning;

inline TextStyle panelTitle() {
    return vantorAura().displayMedium.withSize(32).withColor(palette::white);
}
inline TextStyle panelText() {
    return vantorAura().bodyMedium.withSize(18).withColor(palette::settingsText);
}
inline TextStyle warning() {
    return vantorAura().bodyMedium.withSize(14).withColor(palette::settingsText);
}
inline TextStyle dialogTitle() {
    return vantorAura().displayMedium.withSize(32).withColor(palette::white);
}
inline TextStyle dialogText() {
    return vantorAura().bodyMedium.withSize(16).withColor(palette::white);
}

}  // namespace kestrova::link_lol_account_style
