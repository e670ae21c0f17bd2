#pragma once

#include "theme/gradient.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QString>

class QPainter;

namespace kestrova {

// The painting shared by the battle page and the overlay window: both draw the players' score
// cards with their scores in them.

// `text` centred in `box` in bold Teko at `size`, smaller when it would not fit.
void drawFittedScore(QPainter& painter, const QRectF& box, const QString& text, qreal size, const QColor& colour);
// Where the glyphs that drawFittedScore draws land (their ink, antialiased edges included): they
// may reach beyond `box`.
QRect fittedScoreInk(const QRectF& box, const QString& text, qreal size);

// A score card: `outline` (fractions of `box`) filled with `fill`, its side `sideWidth` wide in
// `side`, corners rounded by `radius`.
void drawScoreCard(QPainter& painter, const QRectF& box, const QList<QPointF>& outline, const LinearGradient& fill,
                   const LinearGradient& side, qreal sideWidth, qreal radius);

}  // namespace kestrova
