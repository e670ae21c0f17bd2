/*
 * Paints a standard icon centred in the button, in its own colour or the disabled one, and runs
 * its callback on a click.
 */
#include "widgets/standard_icon_button.h"

#include "core/error_sink.h"
#include "theme/colors.h"

#include <QPainter>

namespace kestrova {

StandardIconButton::StandardIconButton(StandardIcon icon, const QColor& color, std::function<void()> onPressed,
                                       QWidget* parent)
    : QAbstractButton(parent), _icon(icon), _color(color), _onPressed(std::move(onPressed)) {
    // Without a callback the button is disabled, which also gives iconColor the faint disabled
    // colour.
    setEnabled(bool(_onPressed));
    setCursor(_onPressed ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setFocusPolicy(Qt::TabFocus);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (!_onPressed)
            return;
        const std::function<void()> callback = _onPressed;  // the callback may delete this button
        guarded(QStringLiteral("icon button"), callback);
    });
}

QColor StandardIconButton::iconColor() const {
    return isEnabled() ? _color : palette::disabledIcon;
}

void StandardIconButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPointF centre = QRectF(rect()).center();
    // Example: in the 48 x 48 box the centre is (24, 24), so the glyph fills the 24 x 24 square
    // from (12, 12).
    paintStandardIcon(painter, QRectF(centre - QPointF(kIconSize / 2, kIconSize / 2), QSizeF(kIconSize, kIconSize)),
                      _icon, iconColor());
}

}  // namespace kestrova
