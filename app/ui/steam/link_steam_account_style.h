/*
 * Holds the fixed look of the Steam link page: animation time, frame, panel geometry that the
 * screen's place() computes from, sizes of fields, icons and the help dialog, colours, and text
 * styles derived from the vantorAura theme.
 */
#pragma once

#include "theme/colors.h"
#include "theme/help_colors.h"
#include "theme/page_panel_style.h"
#include "theme/text_style.h"
#include "theme/vantor_aura/theme.h"

#include <QMargins>

// The look of the Steam and Counter-Strike 2 account link.
namespace kestrova::link_steam_account_style {

inline constexpr int kAnimationMs = 300;
// The panels stand 180 px above the frame's bottom and are 360 px high: the frame leaves them room
// below its title.
inline constexpr PagePanelStyle kFrame{
    .margin = {40, 100, 40, 40}, .padding = {0, 44, 0, 0}, .fill = palette::background};
// A shown panel's top stands 180 + 360 = 540 px above the stage bottom.
inline constexpr int kPanelHeight = 360;
inline constexpr int kPanelLift = 180;  // a shown panel's bottom above the frame's bottom
inline constexpr int kPanelSideInset = 40;
// Panels 1 and 2 stay apart only while the stage is at least 1080 px wide, from (W − 360) / 2 ≥
// 320 + 40.
inline constexpr int kPanel1Width = 320;
inline constexpr int kPanel2Width = 360;
inline constexpr int kPanel3Width = 300;
inline constexpr int kFieldMaxWidth = 720;
inline constexpr qreal kSteamPictureScale = 1.2;
inline constexpr int kCloseBottom = 24;
inline constexpr int kWarningInset = 24;
inline constexpr int kWarningIcon = 20;
inline constexpr int kCloseIcon = 24;
inline constexpr QMargins kBoxPadding(12, 10, 12, 10);
inline constexpr QSizeF kHelpDialog(700, 650);
inline constexpr int kHelpPicture = 300;

inline constexpr QColor boxFill = help_colors::stepBoxFill;
inline constexpr QColor boxSide = help_colors::stepBoxSide;
inline constexpr QColor accent = palette::accentGreen;
inline constexpr QColor closeColor = palette::accentGreen;
inline constexpr QColor onClose = palette::onAccent;
inline constexpr QColor warningIcon = feedback_colors::warning;

inline TextStyle panelTitle() {
    return vantorAura().displayMedium.withSize(32).withColor(palette::white);
}
// Body text defaults to 14 px in the settings text colour.
inline TextStyle body(qreal size = 14) {
    return vantorAura().bodyMedium.withSize(size).withColor(palette::settingsText);
}
// Bold text is weight 700 in white, at the caller's size.
inline TextStyle strong(qreal size) {
    return vantorAura().bodyMedium.withSize(size).withWeight(700).withColor(palette::white);
}
inline TextStyle gamerName() {
    return vantorAura().bodyMedium.withSize(14).withWeight(600).withColor(accent);
}
inline TextStyle helpNumber() {
    return vantorAura().displayMedium.withSize(32).withColor(accent);
}

}  // namespace kestrova::link_steam_account_style
