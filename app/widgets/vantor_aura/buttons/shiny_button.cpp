#include "widgets/vantor_aura/buttons/shiny_button.h"

#include "theme/borders/glow_border.h"
#include "theme/colors.h"

#include <QPainter>

namespace kestrova {

VantorAuraShiningIconButton::VantorAuraShiningIconButton(Params params, QWidget* parent)
    : VantorAuraButtonBase(parent) {
    setParams(std::move(params));
}

void VantorAuraShiningIconButton::setParams(Params params) {
    _params = std::move(params);
    setCallback(_params.onPressed);
    updateGeometry();
    update();
}

ResolvedButtonLook VantorAuraShiningIconButton::look() const {
    const QColor glow = _params.glowColor;
    const QColor clear = withAlpha(glow, 0);
    const QColor iconColor = _params.color.value_or(palette::white);
    ButtonStyle style;
    style.backgroundColor = StateProperty<QColor>::always(palette::transparent);
    style.shape = {
        {StateCondition::pressed, std::make_shared<GlowBorder>(RadialGradient({glow, clear}, {0.4, 1}))},
        {StateCondition::hovered, std::make_shared<GlowBorder>(RadialGradient({glow, clear}, {0, 1}))},
        {StateCondition::any,
         std::make_shared<GlowBorder>(RadialGradient({palette::transparent, palette::transparent}))},
    };
    style.iconColor = {{StateCondition::disabled, withAlpha(iconColor, qRound(iconColor.alpha() * 0.38))},
                       {StateCondition::any, iconColor}};
    style.iconSize = StateProperty<qreal>::always(_params.iconSize);
    return resolveButtonLook(style, states());
}

QSize VantorAuraShiningIconButton::sizeHint() const {
    const int side = int(std::ceil(glowSize()));
    return QSize(side, side);
}

void VantorAuraShiningIconButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ResolvedButtonLook l = look();
    const QRectF box(QPointF(width() / 2.0 - glowSize() / 2, height() / 2.0 - glowSize() / 2),
                     QSizeF(glowSize(), glowSize()));
    paintShape(painter, box, l.shape, l.backgroundColor);
    const qreal size = l.iconSize;
    _params.icon.paint(painter, QRectF(box.center() - QPointF(size / 2, size / 2), QSizeF(size, size)), l.iconColor);
}

}  // namespace kestrova
