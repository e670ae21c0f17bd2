#pragma once

#include "theme/colors.h"
#include "theme/containers.h"
#include "theme/vantor_aura/text_style.h"
#include "theme/vantor_aura/theme.h"

#include <QMargins>
#include <QSize>

// The look of the guided tour and of the announcement pop-up.
namespace kestrova::guided_tour_style {

inline constexpr qreal kTourBlur = 10;
inline constexpr qreal kPopupBlur = 8;
// The room a dialog keeps from the window's edges.
inline constexpr QMargins kDialogMargins(40, 24, 40, 24);
inline constexpr QSize kWelcomePanel(852, 480);
inline constexpr QSize kVideoPanel(1256, 696);
inline constexpr int kLogoHeight = 124;
inline constexpr int kWelcomeSideMargin = 52;
inline constexpr int kVideoMargin = 5;
inline constexpr int kButtonsBottom = 20;
inline constexpr int kButtonsSide = 470;
inline constexpr QSize kTourButton(120, 40);
inline constexpr int kButtonsGap = 8;
inline constexpr int kSpinner = 40;

inline constexpr QSize kCard(880, 520);
inline constexpr int kCardOutline = 2;
inline constexpr QSize kMoreButton(140, 40);
inline constexpr int kMoreButtonBottom = 42;
inline constexpr QSize kArrow(32, 48);
inline constexpr int kArrowSide = 206;
inline constexpr int kArrowRadius = 8;
inline constexpr int kDotsBottom = 160;
inline constexpr int kDot = 8;
inline constexpr int kDotGap = 6;
inline constexpr int kCloseTop = 156;
inline constexpr int kCloseSide = 206;
inline constexpr int kBrokenPicture = 48;
inline constexpr int kPageSlideMs = 300;

inline constexpr QColor text = palette::white;
inline constexpr QColor link = palette::tourLink;
inline constexpr QColor cardFill = palette::deepPurple;
inline constexpr QColor cardOutline = palette::mint;
inline constexpr QColor dotActive = palette::accentGreen;
inline constexpr QColor spinner = palette::accentGreen;
inline QColor dotIdle() {
    return withAlpha(palette::tableHead, 0x80);
}
inline QColor arrowBox() {
    return withAlpha(palette::black, 0x61);
}
inline QColor veil() {
    return withAlpha(palette::black, 0x40);
}
inline TextStyle title() {
    return vantorAura().bodyMedium.withSize(24).withColor(text);
}
inline TextStyle plain(qreal size, int weight = 400) {
    return vantorAura().bodyMedium.withSize(size).withWeight(weight).withColor(text);
}

}  // namespace kestrova::guided_tour_style
