#pragma once

#include "theme/colors.h"
#include "theme/page_panel_style.h"
#include "theme/text_style.h"
#include "theme/type_scale.h"
#include "theme/vantor_aura/theme.h"

#include <QMargins>
#include <QSize>

// The look of the profile page, its dialogs and the referral page.
namespace kestrova::profile_style {

// Both pages' panels sit as every page's does, on the app's background; their columns keep
// their own room.
inline constexpr PagePanelStyle kPanel{.padding = {}, .fill = palette::background};
// Room under the panel's title band, which reaches into the panel.
inline constexpr QMargins kPanelPadding(0, 36, 0, 0);
// Below the band's lower rule, clear of its diamond: what scrolls never touches the title.
inline constexpr int kBelowTitle = 8;
inline constexpr QMargins kColumnPadding(32, 24, 32, 24);
inline constexpr int kLeftColumnWidth = 360;
inline constexpr int kRowGap = 16;
inline constexpr int kFieldGap = 24;
inline constexpr int kTileImage = 60;
inline constexpr qreal kTileRadius = 4;
inline constexpr QSize kTileButton(140, 36);
inline constexpr QSize kFormButton(220, 44);
inline constexpr QSize kVerifyButton(260, 44);
inline constexpr int kButtonIcon = 20;
inline constexpr int kRowIcon = 20;
inline constexpr int kSpinner = 16;
inline constexpr int kCountryCodeWidth = 110;
inline constexpr int kCountryCodeHeight = 52;
inline constexpr int kDialogWidth = 480;
inline constexpr QMargins kDialogPadding(32, 40, 32, 32);
inline constexpr QSize kDialogButton(260, 44);
inline constexpr PagePanelStyle kReferralPanel{.width = 1000, .padding = {}, .fill = palette::background};
inline constexpr QSize kReferralCard(260, 150);
inline constexpr qreal kReferralCut = 20;
inline constexpr int kReferralIcon = 48;
inline constexpr int kReferralIconOverhang = 16;  // how far a step's icon stands out over its corner
inline constexpr qreal kReferralBackdropOpacity = 0.5;
inline constexpr QSize kReferralCoinBottomLeft(120, 120);
inline constexpr QSize kReferralCoinTopRight(96, 96);

inline constexpr QColor text = palette::white;
inline constexpr QColor linked = palette::mint;
inline constexpr QColor refused = palette::errorText;
inline constexpr QColor available = palette::mint;
inline constexpr QColor unavailable = palette::errorText;
inline constexpr QColor accent = palette::accentGreen;
inline constexpr QColor onAccent = palette::onAccent;
inline constexpr QColor danger = palette::errorRed;
inline constexpr QColor onDanger = palette::white;
inline constexpr QColor fieldFill = palette::containerFill;
inline constexpr QColor linkHint = palette::inputText;
inline QColor tileFill() {
    return withAlpha(palette::white, 0x0D);
}
inline QColor tileSideTop() {
    return withAlpha(palette::white, 0x00);
}
inline QColor tileSideBottom() {
    return withAlpha(palette::white, 0x80);
}
inline QColor divider() {
    return withAlpha(palette::white, 0x33);
}

inline TextStyle heading() {
    return vantorAura().bodyMedium.withSize(type_scale::title).withWeight(type_scale::semiBold).withColor(text);
}
inline TextStyle body() {
    return vantorAura().bodyMedium.withSize(type_scale::lead).withColor(text);
}
inline TextStyle small() {
    return vantorAura().bodyMedium.withSize(type_scale::body).withColor(text);
}
inline TextStyle fieldLabel() {
    return vantorAura().bodyMedium.withSize(type_scale::body).withColor(text);
}
inline TextStyle tileName() {
    return vantorAura().bodyMedium.withSize(type_scale::lead).withWeight(type_scale::semiBold).withColor(text);
}
inline TextStyle linkedName() {
    return vantorAura().bodyMedium.withSize(type_scale::lead).withWeight(type_scale::semiBold).withColor(linked);
}
inline TextStyle dialogTitle() {
    return vantorAura().displayMedium.withSize(type_scale::dialogTitle).withWeight(type_scale::semiBold).withColor(text);
}
inline TextStyle headline() {
    return vantorAura().displayMedium.withSize(type_scale::hero).withWeight(type_scale::bold).withColor(text);
}
inline TextStyle headlineAccent() {
    return headline().withColor(accent);
}
inline TextStyle stepNumber() {
    return vantorAura().displayMedium.withSize(type_scale::displayMid).withWeight(type_scale::bold).withColor(accent);
}

}  // namespace kestrova::profile_style
