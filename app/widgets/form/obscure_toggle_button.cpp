/*
 * Paints a checkable eye button sized to the 22 px icon plus 8 px of width. It starts checked and
 * has no focus policy, so a click does not take focus. The icon follows the checked state, drawn
 * in the given colour at 60% of its alpha unless hovered.
 */
#include "widgets/form/obscure_toggle_button.h"

#include "theme/standard_icons.h"

#include <QPainter>

namespace kestrova {

ObscureToggleButton::ObscureToggleButton(QColor color, QWidget* parent) : QAbstractButton(parent), _color(color) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setCheckable(true);
    setChecked(true);
}

QSize ObscureToggleButton::sizeHint() const {
    return QSize(int(kIconSize) + 8, int(kIconSize));
}

void ObscureToggleButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRectF box(QRectF(rect()).center() - QPointF(kIconSize / 2, kIconSize / 2), QSizeF(kIconSize, kIconSize));
    QColor colour = _color;
    if (!_hovered)
        colour.setAlphaF(colour.alphaF() * 0.6f);
    // Checked shows the open eye, unchecked the crossed-out one.
    paintStandardIcon(painter, box, isChecked() ? StandardIcon::visibility : StandardIcon::visibilityOff, colour);
}

void ObscureToggleButton::enterEvent(QEnterEvent* event) {
    QAbstractButton::enterEvent(event);
    _hovered = true;
    update();
}

void ObscureToggleButton::leaveEvent(QEvent* event) {
    QAbstractButton::leaveEvent(event);
    _hovered = false;
    update();
}

}  // namespace kestrova
