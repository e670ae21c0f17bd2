/*
 * Sizes, colours and text styles shared by the identity verification dialog, the trusted-user page
 * and the social link cards. Sizes and colours are compile-time constants taken from the palette
 * and feedback colours. The text styles are functions, so each call builds a new TextStyle from
 * the theme's bodyMedium or displayMedium face.
 */
#pragma once

#include "theme/colors.h"
#include "theme/fonts.h"
#include "theme/page_panel_style.h"
#include "theme/text_style.h"
#include "theme/vantor_aura/theme.h"

#include <QList>
#include <QPointF>
#include <QSize>

// The look of the identity verification, the trusted-user page and the social link cards.
namespace kestrova::identity_style {

// Identity verification.
inline constexpr int kKycWidth = 800;
// Width of the frame while the verification is declined; rebuild picks it when the status is
// "DECLINED" and nothing is loading, otherwise kKycWidth.
inline constexpr int kKycDeclinedWidth = 400;
inline constexpr int kKycHeight = 440;
// The QR modules get kQrSquare minus both borders, 200 - 2 × 8 = 184 pixels, and are scaled up by
// a whole factor within that room.
inline constexpr int kQrSquare = 200;
inline constexpr int kQrBorder = 8;
inline constexpr qreal kQrRadius = 12;
// Size of each button the verification dialog makes; the declined body then narrows its buttons to
// 150 wide.
inline constexpr QSize kKycButton(170, 44);

// Social links.
inline constexpr int kLinkDialogWidth = 320;
inline constexpr int kCardWidth = 165;
// The card's height is width / aspect, cut to an int by the section: 165 / 0.9 = 183.3, so each
// card is 165 × 183.
inline constexpr qreal kCardAspect = 0.9;  // width to height
inline constexpr int kCardGap = 20;
inline constexpr int kCardPicture = 60;
inline constexpr QSize kCardButton(130, 36);

// Trusted user.
inline constexpr int kBattleTarget = 20;
inline constexpr int kCashOutTarget = 3;
inline constexpr int kBarHeight = 8;
inline constexpr QSize kRequestButton(220, 48);

// The standard page panel, without room inside, on the app's background.
inline constexpr PagePanelStyle kPanel{.padding = {}, .fill = palette::background};

inline constexpr QColor qrSquare = palette::white;
inline constexpr QColor accent = palette::accentGreen;
inline constexpr QColor onAccent = palette::onAccent;
inline constexpr QColor declined = palette::errorText;
inline constexpr QColor cardOutline = palette::mutedLabel;
inline constexpr QColor cardFill = palette::containerFill;
inline constexpr QColor barTrack = palette::slate;
inline constexpr QColor muted = palette::mutedLabel;
inline constexpr QColor failure = feedback_colors::error;
inline constexpr QColor formFailure = feedback_colors::formError;
inline constexpr QColor success = feedback_colors::success;
inline constexpr QColor timeout = feedback_colors::warning;
inline constexpr QColor onTimeout = feedback_colors::warningText;

// Every text style below starts from the theme's face and sets its own size, weight and colour on
// the copy.
inline TextStyle dialogTitle() {
    return vantorAura().bodyMedium.withSize(20).withWeight(600).withColor(palette::white);
}
inline TextStyle body() {
    return vantorAura().bodyMedium.withSize(16).withColor(palette::white);
}
inline TextStyle highlight() {
    return vantorAura().bodyMedium.withSize(18).withWeight(700).withColor(palette::white);
}
inline TextStyle cardName() {
    return vantorAura().bodyMedium.withSize(16).withWeight(600).withColor(palette::white);
}
inline TextStyle linkedName() {
    return vantorAura().bodyMedium.withSize(14).withWeight(600).withColor(accent);
}
inline TextStyle sectionTitle() {
    return vantorAura().displayMedium.withSize(24).withColor(palette::white);
}
inline TextStyle pageLead() {
    return vantorAura().displayMedium.withSize(26).withColor(palette::white);
}
inline TextStyle pageHeadline() {
    return vantorAura().displayMedium.withSize(64).withColor(accent);
}
inline TextStyle requirementTitle() {
    return vantorAura().bodyMedium.withSize(20).withWeight(700).withColor(palette::white);
}
inline TextStyle requirementText() {
    return vantorAura().bodyMedium.withSize(16).withColor(muted);
}
inline TextStyle progressValue() {
    return vantorAura().displayMedium.withSize(24).withColor(accent);
}
inline TextStyle progressTarget() {
    return vantorAura().displayMedium.withSize(24).withColor(muted);
}
inline TextStyle benefitsTitle() {
    return vantorAura().bodyMedium.withSize(24).withWeight(700).withColor(palette::white);
}
inline TextStyle link() {
    return vantorAura().bodyMedium.withSize(16).withColor(palette::white);
}

}  // namespace kestrova::identity_style
