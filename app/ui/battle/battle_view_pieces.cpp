#include "ui/battle/battle_view_pieces.h"

#include "theme/borders/custom_border.h"
#include "widgets/vantor_aura/buttons/elevated_button.h"

#include <QPainter>

namespace kestrova::battle_view {

QPixmap asset(const QString& name) {
    return QPixmap(QStringLiteral(":/") + name);
}

void drawShape(QPainter& painter, const QRectF& box, const QList<QPointF>& outline, const QBrush& fill, qreal radius) {
    const VantorAuraCustomBorder shape(outline, BorderSide::none(), std::nullopt, std::nullopt, radius);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(shape.outerPath(box), fill);
    painter.restore();
}

VantorAuraElevatedButton* darkButton(const QString& label, qreal fontSize, std::optional<char32_t> glyph,
                                     std::function<void()> onPressed, QColor colour, std::optional<QSize> size) {
    VantorAuraElevatedButton::Params params;
    params.size = size;
    // A size asked for holds: the theme's cap is for buttons that size themselves.
    params.maximumSize = size;
    params.onPressed = std::move(onPressed);
    params.color = colour;
    params.contrastColor = palette::white;
    params.fontSize = fontSize;
    params.child = label;
    if (glyph)
        params.icon = ButtonIcon::of(*glyph, fontSize);
    return new VantorAuraElevatedButton(params);
}

}  // namespace kestrova::battle_view
