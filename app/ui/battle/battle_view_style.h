#pragma once

#include "theme/colors.h"
#include "theme/fonts.h"
#include "theme/gradients.h"
#include "theme/text_style.h"

#include <QList>
#include <QMargins>
#include <QPointF>
#include <QSize>

// The look of the battle page.
namespace kestrova::battle_view_style {

inline constexpr int kFadeMs = 300;
inline constexpr int kHeroMs = 200;
inline constexpr int kTopBarHeight = 120;
inline constexpr int kLogoHeight = 40;

// The result: a line of text running right to left without end.
inline constexpr int kMarqueeHeight = 160;
inline constexpr int kMarqueeBottom = 72;
inline constexpr qreal kMarqueeSpeed = 160;  // px per second
inline constexpr qreal kMarqueeSize = 160;
inline const QString kWinnerText = QStringLiteral("WINNER WINNER CHICKEN DINNER! ");
inline const QString kLoserText = QStringLiteral("DERROTA! ");

// Side panels of the stake negotiation.
inline constexpr QSize kSidePanel(540, 900);
inline constexpr int kSidePanelInset = 40;
inline constexpr int kSidePanelTop = 260;
inline constexpr qreal kSidePanelSide = 6;
inline constexpr QColor playerSide = palette::accentGreen;
inline constexpr QColor opponentSide = palette::defeatPurple;

// Heroes: large while the battle runs, small and raised during the negotiation.
inline constexpr int kHeroLarge = 640;
inline constexpr int kHeroLargeBottom = 112;
inline constexpr int kHeroSmall = 400;
inline constexpr int kHeroSmallBottom = 156;
inline constexpr int kStillHeroHeight = 370;

// Bottom bar.
inline constexpr int kBottomSide = 32;
inline constexpr int kBottomGap = 24;
inline constexpr int kAbandonWidth = 180;
inline constexpr QColor darkButton = palette::background;
inline constexpr QColor supportGlyph = palette::mutedIcon;

// Score panel.
inline constexpr int kScorePanelHeight = 178;
inline constexpr int kScorePanelBottom = 80;
inline constexpr QSize kScoreCard(380, 130);
inline constexpr int kScoreCardGap = 80;
inline constexpr qreal kScoreCardSide = 4;
inline constexpr qreal kScoreSize = 140;
inline constexpr int kScoreOuterPad = 40;
inline constexpr int kScoreInnerPad = 100;
inline const QList<QPointF> kPlayerCard{{0.035, 0}, {1, 0}, {1, 1}, {0.15, 1}, {0, 0.25}};
inline const QList<QPointF> kOpponentCard{{0, 0}, {0.965, 0}, {1, 0.15}, {0.85, 1}, {0, 1}};
inline constexpr QSize kVs(278, 152);
inline constexpr int kVsBottom = 22;
inline constexpr qreal kVsSize = 120;
inline const QList<QPointF> kVsOutline{{0.075, 0}, {0.915, 0}, {1, 0.2}, {0.8, 1}, {0.2, 1}, {0, 0.25}};
inline constexpr QColor vsFill = palette::dialogFill;
inline constexpr QSize kBar(748, 48);
inline constexpr int kBarSegmentHeight = 36;
inline constexpr QSize kDivider(8, 48);
inline const QList<QPointF> kPlayerSegment{{0, 0}, {1, 0}, {1, 1}, {0.05, 1}};
inline const QList<QPointF> kOpponentSegment{{0, 0}, {1, 0}, {0.95, 1}, {0, 1}};

// Centre panel.
inline constexpr QSize kCentrePanel(150, 240);
inline constexpr QSize kMessageArea(120, 180);
inline constexpr int kRewardHeight = 59;
inline constexpr int kGemIcon = 21;

// Metrics drawer.
inline constexpr int kDrawerRight = 32;
inline constexpr QSize kDrawerPanel(430, 600);
inline constexpr int kDrawerPadSide = 15;
inline constexpr int kDrawerPadTop = 52;
inline constexpr int kDrawerGap = 8;
inline const QList<QPointF> kDrawerOutline{{0.1, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0.1}};
inline constexpr QColor drawerFill = palette::background;
inline constexpr QColor metricFill = palette::badgeStroke;
inline QColor veil() {
    return withAlpha(palette::black, 120);
}

// The link's notice, under the top bar.
inline constexpr int kLinkNoticeTop = kTopBarHeight + 8;

// Header.
inline constexpr int kHeaderSide = 32;
inline constexpr QSize kHeaderBlock(200, 72);
inline constexpr QSizeF kAvatarFrame(68, 51);
inline constexpr qreal kAvatarHero = 96;
inline constexpr QSize kPositionBadge(68, 30);
inline constexpr QColor playerText = palette::mint;
inline constexpr QColor opponentText = palette::opponentName;

inline TextStyle text(qreal size, int weight = 400, QColor colour = palette::white) {
    return TextStyle{font_families::proximaNova, size, weight, colour};
}
inline TextStyle teko(qreal size, QColor colour = palette::white) {
    return TextStyle{font_families::teko, size, 700, colour, 0, 1.0};
}

}  // namespace kestrova::battle_view_style
