#pragma once

#include "theme/colors.h"
#include "theme/fonts.h"
#include "theme/text_style.h"

#include <QList>
#include <QPointF>
#include <QSize>

// The look of the match-found dialog.
namespace kestrova::match_dialog_style {

inline constexpr QSize kPanel(800, 634);
inline constexpr int kPanelTop = 32;
inline constexpr qreal kPanelSide = 2;
inline constexpr QSize kHero(800, 800);
inline constexpr int kPlayerHeroPastLeft = 240;
inline constexpr int kPlayerHeroBelow = 64;
inline constexpr int kOpponentHeroPastRight = 240;
inline constexpr int kOpponentHeroBelow = 180;
inline constexpr int kNameInset = 120;
inline constexpr int kNameEdge = 24;
// A name's room: its half of the panel, less its inset.
inline constexpr int kNameWidth = kPanel.width() / 2 - kNameInset;
inline constexpr int kNameClearOfButton = 8;
inline constexpr QSize kVsBadge(176, 76);
inline constexpr int kVsAboveBottom = 400;
inline constexpr int kCountdownAboveBottom = 332;
inline constexpr int kCountdownHeight = 72;
inline constexpr int kAcceptAboveBottom = 86;
inline constexpr int kAcceptHeight = 80;
inline constexpr int kAcceptWidth = 340;
inline constexpr int kAcceptWidthAccepted = 480;
inline constexpr int kWidenMs = 300;
inline constexpr int kRollMs = 300;
inline constexpr int kCancelAboveBottom = 48;
inline constexpr qreal kVsStroke = 5;

inline const QList<QPointF>& panelOutline() {
    static const QList<QPointF> points{{0, 0}, {0.97, 0}, {1, 0.05}, {1, 1}, {0.03, 1}, {0, 0.95}};
    return points;
}
inline const QList<QPointF>& vsOutline() {
    static const QList<QPointF> points{{0.2273, 0}, {0.7727, 0}, {1, 0.7368}, {0.9148, 1}, {0.0852, 1}, {0, 0.7368}};
    return points;
}

inline constexpr QColor panelFill = palette::dialogFill;
inline constexpr QColor panelSide = palette::mint;
inline constexpr QColor playerHalf = palette::shiningGlow;
inline constexpr QColor opponentHalf = palette::searchBox;
inline constexpr QColor vsText = palette::mint;
inline constexpr QColor vsFill = palette::dialogFill;
inline constexpr QColor vsStrokeTop = palette::transparent;
inline constexpr QColor vsStrokeBottom = palette::mint;
inline constexpr QColor countdownText = palette::mint;
inline constexpr QColor name = palette::white;
inline constexpr QColor cancel = palette::white;

inline TextStyle big(QColor color) {
    TextStyle style;
    style.family = font_families::teko;
    style.size = 64;
    style.weight = 700;
    style.color = color;
    return style;
}
inline TextStyle acceptLabel() {
    TextStyle style;
    style.family = font_families::teko;
    style.size = 32;
    style.weight = 700;
    return style;
}
inline TextStyle cancelLabel() {
    TextStyle style;
    style.size = 18;
    style.color = cancel;
    return style;
}

}  // namespace kestrova::match_dialog_style
