/*
 * Draws one icon on a gold-outlined flat shape and runs an asynchronous onPressed that keeps the
 * button disabled until it finishes. _setBusy keeps the base-class callback in step with the busy
 * flag. A press sets busy, which removes the callback and so disables the button, then starts
 * _runPressed detached. When the coroutine ends, busy is cleared and the callback restored, but
 * only if the widget still exists. look() swaps the background and icon colours on hover.
 */
#include "widgets/vantor_aura/buttons/flat_icon_button.h"

#include "core/async.h"
#include "core/error_sink.h"
#include "theme/borders/flat_icon_button_border.h"
#include "theme/colors.h"

#include <QPainter>
#include <QPointer>

namespace kestrova {

VantorAuraFlatIconButton::VantorAuraFlatIconButton(Params params, QWidget* parent) : VantorAuraButtonBase(parent) {
    setParams(std::move(params));
}

void VantorAuraFlatIconButton::setParams(Params params) {
    _params = std::move(params);
    // Re-applies the current busy flag, so new parameters never re-enable a button that is still
    // running.
    _setBusy(_busy);
    updateGeometry();
}

void VantorAuraFlatIconButton::_setBusy(bool busy) {
    _busy = busy;
    // Busy, or no onPressed, leaves the button disabled.
    if (_busy || !_params.onPressed) {
        setCallback(nullptr);
        return;
    }
    setCallback([this] {
        // Busy is set first, so a second click cannot start another run before this one ends.
        _setBusy(true);
        runDetached(this, _runPressed(), QStringLiteral("VantorAuraFlatIconButton"));
    });
}

QCoro::Task<> VantorAuraFlatIconButton::_runPressed() {
    // The QPointer becomes null if the widget is destroyed during the await, so the final step
    // does not touch a deleted widget.
    QPointer<VantorAuraFlatIconButton> self(this);
    // A local copy, so a setParams during the await does not swap out the function being run.
    const std::function<QCoro::Task<>()> callback = _params.onPressed;
    try {
        co_await callback();
    } catch (...) {
        // A thrown exception is reported, and the busy flag is still cleared afterwards.
        reportException(std::current_exception(), QStringLiteral("VantorAuraFlatIconButton"));
    }
    if (self)
        self->_setBusy(false);
}

ResolvedButtonLook VantorAuraFlatIconButton::look() const {
    ButtonStyle style;
    // Hover swaps the two colours: the face takes hoverColor and the icon takes color.
    style.backgroundColor = {{StateCondition::hovered, _params.hoverColor}, {StateCondition::any, _params.color}};
    style.iconColor = {{StateCondition::hovered, _params.color}, {StateCondition::any, _params.hoverColor}};
    style.shape = StateProperty<ShapeBorderPtr>::always(
        std::make_shared<FlatIconButtonBorder>(BorderSide::solid(palette::goldYellow, 2)));
    style.iconSize = StateProperty<qreal>::always(kIconSize);
    style.padding = QMargins(12, 6, 12, 6);
    return resolveButtonLook(style, states());
}

QSize VantorAuraFlatIconButton::sizeHint() const {
    const ResolvedButtonLook l = look();
    const int icon = int(std::ceil(l.iconSize));
    // With padding 12/6 the button is the icon size rounded up, plus 24 in width and 12 in height.
    return QSize(icon + l.padding.left() + l.padding.right(), icon + l.padding.top() + l.padding.bottom());
}

bool VantorAuraFlatIconButton::hitButton(const QPoint& pos) const {
    // The hit area is the border's outer path over the whole widget, not its bounding rectangle.
    return FlatIconButtonBorder().outerPath(QRectF(rect())).contains(QPointF(pos));
}

void VantorAuraFlatIconButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ResolvedButtonLook l = look();
    const QRectF box(rect());
    paintShape(painter, box, l.shape, l.backgroundColor);
    const qreal size = l.iconSize;
    ButtonIcon icon = _params.icon;
    // Without its own colour, the icon takes l.iconColor through paint's fallback.
    icon.color.reset();  // the button decides the colour
    icon.paint(painter, QRectF(box.center() - QPointF(size / 2, size / 2), QSizeF(size, size)), l.iconColor);
}

}  // namespace kestrova
