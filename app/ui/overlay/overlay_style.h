/*
 * Constants and small color helpers for the overlay window's look: the plate, the names row, the
 * score cards, the VS badge, the score bar with its caps and mark, the hover controls and the
 * emblem. Rectangles, sizes and gaps are in the window's pixels. The outline lists hold points
 * whose coordinates all lie between 0 and 1, fractions of the box each shape is drawn in. Colors
 * come from the shared palette, some at reduced alpha.
 */
#pragma once

#include "theme/colors.h"
#include "theme/fonts.h"
#include "theme/gradients.h"

#include <QList>
#include <QPointF>
#include <QRectF>

// The look of the overlay window (292 x 80).
namespace kestrova::overlay_style {

inline constexpr QRectF kPlate(1, 10, 290, 70);
// Read as fractions of kPlate's 290 x 70, the point (0.4041, 0.1143) lies about 117 across and 8
// down.
inline const QList<QPointF> kPlateOutline{{0.5788, 0}, {0.5993, 0.1143}, {1, 0.1143},      {1, 1},     {0.0685, 1},
                                          {0, 0.5286}, {0, 0.1143},      {0.4041, 0.1143}, {0.4247, 0}};
inline constexpr qreal kPlateRadius = 4;
inline constexpr qreal kPlateSide = 2;
inline QColor plateFill() {
    // Alpha 120 of 255 leaves the plate a little under half opaque, so the game shows through.
    return withAlpha(palette::dialogFill, 120);
}
inline LinearGradient plateSide() {
    // The side fades from alpha 180 to alpha 20 of the same dialog fill.
    return LinearGradient({withAlpha(palette::dialogFill, 180), withAlpha(palette::dialogFill, 20)}, {},
                          Alignment{0.45, 0}, Alignment{0.55, 1.1});
}

// Inside the plate: the names, then the score row with the bar right under it.
inline constexpr qreal kContentInset = 10;
inline constexpr qreal kNamesTop = 20;
inline constexpr qreal kNamesHeight = 15;
inline constexpr qreal kNamesGap = 72;
inline constexpr qreal kNameSize = 14;
inline constexpr QColor playerName = palette::mint;
inline constexpr QColor opponentName = palette::opponentName;

inline constexpr qreal kScoreRowTop = 36;
inline constexpr qreal kScoreRowHeight = 29;
inline constexpr qreal kScoreSize = 27;
inline constexpr qreal kCardRadius = 4;
inline constexpr qreal kCardSide = 2;
// The two cards mirror each other, each x becoming 1 - x: the player's (0.036, 0) matches the
// opponent's (0.964, 0).
inline const QList<QPointF> kPlayerCard{{0.036, 0}, {1, 0}, {1, 1}, {0.0973, 1}, {0, 0.2951}};
inline const QList<QPointF> kOpponentCard{{0, 0}, {0.964, 0}, {1, 0.2951}, {0.9027, 1}, {0, 1}};
inline constexpr QColor scoreText = palette::white;

inline constexpr qreal kVsWidth = 48;
inline constexpr qreal kVsSize = 22;
inline constexpr qreal kVsRadius = 2;
inline const QList<QPointF> kVsOutline{{0.075, 0}, {0.915, 0}, {1, 0.2}, {0.8, 1}, {0.2, 1}, {0, 0.25}};
inline constexpr QColor vsFill = palette::background;

inline constexpr qreal kBarInset = 12;
// The bar is 7 high within an 8-high area, and the 9-high mark stands taller than both.
inline constexpr qreal kBarHeight = 7;
inline constexpr qreal kBarAreaHeight = 8;
// The caps mirror each other as well, slanting at 0.7 and at 0.3 along their bottom edge.
inline const QList<QPointF> kPlayerCap{{0, 0}, {1, 0}, {1, 1}, {0.7, 1}};
inline const QList<QPointF> kOpponentCap{{0, 0}, {1, 0}, {0.3, 1}, {0, 1}};
inline constexpr QColor playerBar = palette::accentGreen;
inline constexpr QColor opponentBar = palette::opponentPurple;
inline constexpr QSizeF kMark(2, 9);
inline constexpr QColor mark = palette::white;

// The controls in the top-right corner, shown while the mouse is over the overlay.
inline constexpr qreal kControlGlyph = 16;
inline constexpr qreal kControlBox = 20;
inline constexpr qreal kControlGap = 4;
inline constexpr qreal kControlRadius = 2;
// The controls fade in and out over 300 ms when hover starts and ends.
inline constexpr int kControlFadeMs = 300;
inline constexpr QColor controlGlyph = palette::white;
inline QColor controlFill() {
    return withAlpha(palette::dialogFill, 120);
}

inline constexpr qreal kEmblemSize = 26;
inline constexpr qreal kEmblemTop = 2;
inline constexpr QColor emblem = palette::accentGreen;

}  // namespace kestrova::overlay_style
