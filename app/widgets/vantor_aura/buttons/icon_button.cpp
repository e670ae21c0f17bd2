#include "widgets/vantor_aura/buttons/icon_button.h"

#include "theme/colors.h"

#include <QPainter>

namespace kestrova {

VantorAuraIconButton::VantorAuraIconButton(Params params, QWidget* parent) : VantorAuraButtonBase(parent) {
    setParams(std::move(params));
}

void VantorAuraIconButton::setParams(Params params) {
    _params = std::move(params);
    setCallback(_params.onPressed);
    updateGeometry();
    update();
}

QColor VantorAuraIconButton::iconColor() const {
    // Disabled: a faint black (38 %) unless the caller gives a colour.
    return isEnabled() ? palette::white : _params.disabledColor.value_or(palette::disabledIcon);
}

QSize VantorAuraIconButton::sizeHint() const {
    const int side = int(std::ceil(_params.icon.size)) + 2 * kPadding;
    return QSize(side, side);
}

void VantorAuraIconButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal size = _params.icon.size;
    const QRectF box(rect());
    _params.icon.paint(painter, QRectF(box.center() - QPointF(size / 2, size / 2), QSizeF(size, size)), iconColor());
}

}  // namespace kestrova
