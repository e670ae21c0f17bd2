#include "widgets/vantor_aura/buttons/squared_icon_button.h"

#include "theme/borders/icon_button_border.h"
#include "theme/colors.h"

#include <QPainter>

namespace kestrova {

VantorAuraSquaredIconButton::VantorAuraSquaredIconButton(Params params, QWidget* parent)
    : VantorAuraButtonBase(parent) {
    setParams(std::move(params));
}

void VantorAuraSquaredIconButton::setParams(Params params) {
    _params = std::move(params);
    setCallback(_params.onPressed);
    updateGeometry();
    update();
}

QColor VantorAuraSquaredIconButton::color() const {
    return _params.color.value_or(palette::lightIcon);
}

QColor VantorAuraSquaredIconButton::hoverColor() const {
    return _params.hoverColor.value_or(palette::background);
}

ResolvedButtonLook VantorAuraSquaredIconButton::look() const {
    ButtonStyle style;
    style.backgroundColor = StateProperty<QColor>::always(palette::transparent);
    style.shape = {
        {StateCondition::hovered,
         std::make_shared<VantorAuraIconButtonBorder>(hoverColor(), BorderSide::solid(color(), 2))},
        {StateCondition::any, std::make_shared<VantorAuraIconButtonBorder>(color(), BorderSide::solid(color(), 1))},
    };
    style.iconColor = {{StateCondition::hovered, color()}, {StateCondition::any, hoverColor()}};
    style.iconSize = StateProperty<qreal>::always(_params.icon.size);
    style.padding = QMargins(15, 8, 15, 8);
    return resolveButtonLook(style, states());
}

QSize VantorAuraSquaredIconButton::sizeHint() const {
    const ResolvedButtonLook l = look();
    const int icon = int(std::ceil(l.iconSize));
    return QSize(icon + l.padding.left() + l.padding.right(), icon + l.padding.top() + l.padding.bottom());
}

void VantorAuraSquaredIconButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ResolvedButtonLook l = look();
    const QRectF box(rect());
    paintShape(painter, box, l.shape, l.backgroundColor);
    const qreal size = l.iconSize;
    _params.icon.paint(painter, QRectF(box.center() - QPointF(size / 2, size / 2), QSizeF(size, size)), l.iconColor);
}

}  // namespace kestrova
