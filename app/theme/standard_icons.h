#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

namespace kestrova {

// The few plain line glyphs the design uses beside VantorAuraIcons (a minus, a cross, a back arrow,
// an eye, a person, the TikTok mark, a torn picture), drawn on a 24-unit grid scaled to the box.
enum class StandardIcon {
    minus,
    close,
    closeRounded,
    arrowBack,
    visibility,
    visibilityOff,
    personOutline,
    tiktok,
    refresh,
    brokenImage
};

// Paints `icon` in `color` into `rect` (kept square and centred).
void paintStandardIcon(QPainter& painter, const QRectF& rect, StandardIcon icon, const QColor& color);

}  // namespace kestrova
