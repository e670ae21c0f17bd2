#pragma once

#include "theme/colors.h"
#include "theme/fonts.h"
#include "theme/text_style.h"
#include "theme/type_scale.h"
#include "theme/vantor_aura/text_style.h"
#include "theme/vantor_aura/theme.h"

#include <QSize>

// The look of the lobby page, its game chooser, ongoing-battle boxes and warnings.
namespace kestrova::lobby_style {

inline constexpr int kSlideMs = 300;  // hiding for the match offer, and every move of the page's parts
inline constexpr int kPanelMs = 300;  // the fold-out panels

// Where the page's parts stand: distances from the page's edges, shown and hidden.
inline constexpr int kGameBlockBottom = 260;
inline constexpr int kGameBlockHiddenLeft = -220;
inline constexpr int kGameBlockWidth = 220;
inline constexpr int kGameLogoWidth = 177;
inline constexpr int kOngoingBottom = 350;
inline constexpr int kOngoingHiddenLeft = -320;
inline constexpr int kOngoingWidth = 320;
inline constexpr int kOngoingMaxHeight = 300;
inline constexpr int kOngoingGap = 10;
inline constexpr int kOngoingAboveGame = 12;  // the list's least gap above the game block
inline constexpr int kOngoingTop = 112;       // and its highest top, below the header
inline constexpr int kLinkNoticeTop = 112;    // the lost link's notice, below the header
inline constexpr int kBannersRight = 32;
inline constexpr int kBannersHiddenRight = -220;
inline constexpr int kBannersBottom = 460;
inline constexpr QSize kBannerSize{280, 148};
inline constexpr int kBannerDot = 8;
inline constexpr int kBannerDotGap = 2;
inline constexpr int kBannerDotsTop = 4;
inline constexpr int kBannerAdvanceMs = 4000;
inline constexpr int kBannerSlideMs = 800;
// The slide is painted 25 times a second: smooth to the eye for a short slide, and each frame costs
// the program a round trip to the display server besides its own wake-up.
inline constexpr int kBannerFrameMs = 40;
inline constexpr int kEntryFeeBottom = 18;
inline constexpr int kEntryFeeQueuedBottom = 88;
inline constexpr int kBattleButtonBottom = 64;
inline constexpr int kBattleButtonQueuedBottom = 32;
inline constexpr int kSupportRight = 32;
inline constexpr int kSupportBottom = 32;
inline constexpr int kShelfGap = 32;  // between "Social" and "Jogos"
inline constexpr int kGamesShelfOpenBottom = 300;
inline constexpr int kSocialShelfLeft = 32;
inline constexpr int kChooserHeight = 300;
inline constexpr qreal kBattleLabelSize = type_scale::displayLarge;

inline constexpr QColor text = palette::white;
inline constexpr QColor accent = palette::accentGreen;
inline constexpr QColor onAccent = palette::deepPurple;
inline constexpr QColor panel = palette::background;
inline constexpr QColor dotActive = palette::accentGreen;
inline QColor dotIdle() {
    return withAlpha(palette::tableHead, 100);
}
inline QColor missingPicture() {
    return withAlpha(palette::tableHead, 177);
}
inline constexpr QColor brokenPicture = palette::errorRed;

inline TextStyle plain(qreal size, int weight = 400) {
    return vantorAura().bodyMedium.withSize(size).withWeight(weight).withColor(text);
}
inline TextStyle battleLabel() {
    return vantorAura().displayMedium.withSize(kBattleLabelSize);
}
inline TextStyle shelfLabel() {
    return plain(18, 500);
}

// The ongoing-battle box.
inline constexpr QSize kBoxSize{316, 110};
inline constexpr QColor boxFill = palette::ongoingPanel;
inline QColor boxSide() {
    return withAlpha(palette::white, 24);
}
inline constexpr QSize kPlayerPlate{145, 28};
inline constexpr QSize kOpponentPlate{135, 30};
inline constexpr QSize kVsBadge{55, 34};
inline constexpr QColor vsFill = palette::dialogFill;
inline constexpr QColor playerBar = palette::accentGreen;
inline constexpr QColor opponentBar = palette::opponentPurple;
inline constexpr QColor opponentName = palette::opponentName;
inline constexpr QColor marker = palette::white;

// The game chooser.
inline constexpr QSize kGameCard{450, 156};
inline constexpr int kGameCardGap = 24;
inline constexpr qreal kIdleCardOpacity = 0.4;

// The matchmaking warnings.
inline constexpr QColor restartTitle = palette::accentGreen;
inline QColor warningDivider() {
    return withAlpha(palette::white, 50);
}

// The challenge toast.
inline constexpr QColor declineColor = palette::background;
inline constexpr QColor declineContrast = palette::white;
inline constexpr QColor acceptColor = palette::accentGreen;
inline constexpr QColor acceptContrast = palette::onAccent;

}  // namespace kestrova::lobby_style
