#include "widgets/vantor_aura/buttons/shelf_button.h"

#include "core/error_sink.h"
#include "theme/borders/battle_button_shape.h"
#include "theme/colors.h"
#include "theme/vantor_aura/text_style.h"

#include <QFontMetricsF>
#include <QPainter>

#include <limits>

namespace kestrova {

namespace {
constexpr qreal kGap = 8;
constexpr qreal kArrowSize = 24;
}  // namespace

VantorAuraShelfButton::VantorAuraShelfButton(Params params, QWidget* parent) : VantorAuraButtonBase(parent) {
    setParams(std::move(params));
}

void VantorAuraShelfButton::setParams(Params params) {
    _params = std::move(params);
    setText(_params.label);
    // Always enabled: the button's own handler flips the flag even without a caller callback.
    setCallback([] {});
    updateGeometry();
    update();
}

void VantorAuraShelfButton::handleClick() {
    _open = !_open;
    update();
    if (_params.onPressed)
        guarded(QStringLiteral("VantorAuraShelfButton"), _params.onPressed);
}

ResolvedButtonLook VantorAuraShelfButton::look() const {
    ButtonStyle style;
    style.backgroundColor = StateProperty<QColor>::always(palette::background);
    style.foregroundColor = StateProperty<QColor>::always(palette::white);
    style.shape = StateProperty<ShapeBorderPtr>::always(
        std::make_shared<BattleButtonShape>(BorderSide::solid(palette::white, 2), 0, 0, true));
    style.textStyle = buttonTextStyle();
    style.padding = QMargins(16, 0, 16, 0);
    style.minimumSize = QSize(180, 40);
    style.maximumSize = QSize(QWIDGETSIZE_MAX, 40);
    return resolveButtonLook(style, states());
}

QSize VantorAuraShelfButton::sizeHint() const {
    const ResolvedButtonLook l = look();
    const qreal content = _params.icon.size + kGap + textSize(l.textStyle.font()).width() + kGap + kArrowSize;
    const QSize size(int(std::ceil(content)) + l.padding.left() + l.padding.right(), 40);
    return size.expandedTo(l.minimumSize).boundedTo(l.maximumSize);
}

void VantorAuraShelfButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const ResolvedButtonLook l = look();
    const QRectF box(rect());
    paintShape(painter, box, l.shape, l.backgroundColor);

    const QFontMetricsF metrics(l.textStyle.font());
    const qreal labelWidth = metrics.horizontalAdvance(text());
    const qreal rowWidth = _params.icon.size + kGap + labelWidth + kGap + kArrowSize;
    qreal x = box.center().x() - rowWidth / 2;
    const qreal middle = box.center().y();
    _params.icon.paint(painter, QRectF(x, middle - _params.icon.size / 2, _params.icon.size, _params.icon.size),
                       l.foregroundColor);
    x += _params.icon.size + kGap;
    painter.setFont(l.textStyle.font());
    painter.setPen(l.foregroundColor);
    painter.drawText(QRectF(x, box.top(), labelWidth + 1, box.height()), Qt::AlignLeft | Qt::AlignVCenter, text());
    x += labelWidth + kGap;
    // The drop-down arrow: pointing down while open, up while closed.
    const qreal s = kArrowSize / 24;
    QPainterPath arrow;
    if (isOpen()) {
        arrow.moveTo(x + 7 * s, middle - 2.5 * s);
        arrow.lineTo(x + 17 * s, middle - 2.5 * s);
        arrow.lineTo(x + 12 * s, middle + 2.5 * s);
    } else {
        arrow.moveTo(x + 7 * s, middle + 2.5 * s);
        arrow.lineTo(x + 17 * s, middle + 2.5 * s);
        arrow.lineTo(x + 12 * s, middle - 2.5 * s);
    }
    arrow.closeSubpath();
    painter.fillPath(arrow, l.foregroundColor);
}

}  // namespace kestrova
