#pragma once

#include "theme/colors.h"
#include "theme/text_style.h"
#include "theme/vantor_aura/text_style.h"
#include "theme/vantor_aura/theme.h"

#include <QMargins>

// The look of the friends drawer.
namespace kestrova::friend_list_style {

inline constexpr int kWidth = 420;
inline constexpr int kHeight = 620;
inline constexpr int kLeft = 32;  // the panel's left edge, the lobby's "Social" above it
inline constexpr QMargins kPadding(20, 24, 20, 24);
inline constexpr int kRowHeight = 56;
inline constexpr int kBusySpinner = 48;
inline constexpr int kIconSize = 22;
inline constexpr int kSectionGap = 16;
inline constexpr int kBadgeHeight = 20;
inline constexpr int kToolsSpacing = 12;
inline constexpr int kListRightInset = 10;  // clear of the scroll bar
inline constexpr int kRowSpacing = 8;
inline constexpr QMargins kRowPadding(16, 4, 8, 4);
inline constexpr int kTextSpacing = 2;
inline constexpr int kIconButton = 38;  // the icon and its padding
inline constexpr int kButtonSpacing = 6;
inline constexpr int kBusyRing = 20;
inline constexpr int kHeadingSpacing = 8;

inline constexpr QColor background = palette::headerBar;
inline constexpr QColor barrier = palette::barrier;  // over the window beside the panel
inline constexpr QColor rowFill = palette::containerFill;
inline constexpr QColor battleReady = palette::goldYellow;  // the challenge button of an available friend
inline constexpr QColor battleIdle = palette::mutedIcon;
inline constexpr QColor badgeFill = palette::accentGreen;
inline constexpr QColor badgeText = palette::onAccent;
inline constexpr QColor tabMarker = palette::accentGreen;
inline constexpr QColor spinner = palette::accentGreen;
inline constexpr QColor loadFailure = palette::errorRed;
// Toasts of the back end's refusals; accepting and cancelling use the softer red.
inline constexpr QColor errorToast = feedback_colors::error;
inline constexpr QColor softErrorToast = feedback_colors::softError;

inline TextStyle heading() {
    return tekoTextStyle().withSize(22).withWeight(600).withColor(palette::white);
}
inline TextStyle tab(bool selected) {
    return tekoTextStyle().withSize(22).withWeight(600).withColor(selected ? palette::white : palette::mutedIcon);
}
inline TextStyle badge() {
    return TextStyle{QString(), 12, 700, badgeText};
}
inline TextStyle rowTitle() {
    return TextStyle{QString(), 16, 600, palette::white};
}
inline TextStyle rowSubtitle() {
    return TextStyle{QString(), 13, 400, palette::mutedIcon};
}
inline TextStyle soon() {
    return TextStyle{QString(), 16, 500, palette::mutedIcon};
}
inline TextStyle failure() {
    return TextStyle{QString(), 16, 500, loadFailure};
}
inline TextStyle toastLine() {
    return TextStyle{QString(), 14, 400, palette::white};
}

}  // namespace kestrova::friend_list_style
