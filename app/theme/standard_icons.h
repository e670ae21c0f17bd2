#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

namespace kestrova {

// The few plain glyphs that the design takes from the toolkit rather than from VantorAuraIcons,
// drawn on a 24-unit grid scaled to the box.
enum class StandardIcon { minus, close, closeRounded, arrowBack, visibility, visibilityOff, personOutline, tiktok };

// Paints `icon` in `color` into `rect` (kept square and centred).
void paintStandardIcon(QPainter& painter, const QRectF& rect, StandardIcon icon, const QColor& color);

}  // namespace kestrova
