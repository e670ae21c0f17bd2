#pragma once

#include "ui/battle/battle_view_style.h"

#include <QBrush>
#include <QColor>
#include <QList>
#include <QPixmap>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QString>

#include <functional>
#include <optional>

class QPainter;

namespace kestrova {

class VantorAuraElevatedButton;

// What the battle page's parts draw and build alike.
namespace battle_view {
// A bundled picture by its path under the resources.
QPixmap asset(const QString& name);
// `outline` (in fractions of `box`) filled with `fill`.
void drawShape(QPainter& painter, const QRectF& box, const QList<QPointF>& outline, const QBrush& fill,
               qreal radius = 0);
// The page's dark button, with an optional glyph before its label.
VantorAuraElevatedButton* darkButton(const QString& label, qreal fontSize, std::optional<char32_t> glyph,
                                     std::function<void()> onPressed, QColor colour = battle_view_style::darkButton,
                                     std::optional<QSize> size = std::nullopt);
}  // namespace battle_view

}  // namespace kestrova
