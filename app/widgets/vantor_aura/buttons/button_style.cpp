/*
 * Turns a ButtonStyle into a complete ResolvedButtonLook for one set of states, and paints
 * ButtonIcons. Each state property resolves to its first matching entry, and anything left unset
 * falls back to the theme's elevated-button values or to fixed defaults.
 */
#include "widgets/vantor_aura/buttons/button_style.h"

#include "theme/vantor_aura/theme.h"
#include "theme/vantor_aura_icons.h"

#include <QPainter>

namespace kestrova {

ResolvedButtonLook resolveButtonLook(const ButtonStyle& style, const ButtonStates& states) {
    const ElevatedButtonTheme& theme = vantorAura().elevatedButtonTheme;
    ResolvedButtonLook look;
    look.backgroundColor = style.backgroundColor.resolve(states).value_or(theme.backgroundColor);
    look.foregroundColor = style.foregroundColor.resolve(states).value_or(theme.foregroundColor);
    // A set shape list that matches no condition gives null, which paintShape draws as a plain
    // rectangle; only an unset list takes the theme's shape.
    look.shape = style.shape.isSet() ? style.shape.resolve(states).value_or(nullptr) : theme.shape;
    // Falls back to the resolved foreground, which is why that is resolved first.
    look.iconColor = style.iconColor.resolve(states).value_or(look.foregroundColor);
    look.iconSize = style.iconSize.resolve(states).value_or(24);
    look.textStyle = style.textStyle.value_or(theme.textStyle);
    look.padding = style.padding.value_or(QMargins(16, 0, 16, 0));
    look.fixedSize = style.fixedSize;
    look.minimumSize = style.minimumSize.value_or(QSize(64, 36));
    look.maximumSize = style.maximumSize.value_or(theme.maximumSize);
    return look;
}

void ButtonIcon::paint(QPainter& painter, const QRectF& rect, const QColor& inheritedColor, qreal opacity) const {
    // Zero or negative opacity paints nothing; otherwise the opacity multiplies the painter's
    // current one.
    if (opacity <= 0)
        return;
    painter.save();
    painter.setOpacity(painter.opacity() * opacity);
    // A glyph wins over a standard icon, and a standard icon wins over an image.
    if (glyph)
        VantorAuraIcons::paint(painter, rect, *glyph, color.value_or(inheritedColor));
    else if (standard)
        paintStandardIcon(painter, rect, *standard, color.value_or(inheritedColor));
    else if (!image.isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(rect, image, QRectF(image.rect()));
    }
    painter.restore();
}

}  // namespace kestrova
