#include "widgets/text_link_button.h"

#include "core/error_sink.h"
#include "theme/vantor_aura_icons.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace kestrova {

TextLinkButton::TextLinkButton(Params params, QWidget* parent) : QAbstractButton(parent), _params(std::move(params)) {
    setText(_params.text);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (_params.onPressed)
            guarded(QStringLiteral("text button"), _params.onPressed);
    });
}

QFont TextLinkButton::font() const {
    QFont f = _params.style.font();
    f.setUnderline(_params.underline);
    return f;
}

QColor TextLinkButton::currentColor() const {
    if (_hovered && isEnabled())
        return _params.hoverColor.value_or(_params.color.lighter(130));
    return _params.color;
}

QSize TextLinkButton::sizeHint() const {
    const QFontMetricsF metrics(font());
    qreal width = metrics.horizontalAdvance(_params.text);
    if (_params.icon)
        width += _params.iconSize + kIconGap;
    const qreal height = qMax(metrics.height(), _params.icon ? _params.iconSize : 0.0);
    return QSize(int(std::ceil(width)) + 2, int(std::ceil(height)) + 4);
}

void TextLinkButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QColor colour = currentColor();
    qreal x = 1;
    if (_params.icon) {
        const qreal size = _params.iconSize;
        VantorAuraIcons::paint(painter, QRectF(x, (height() - size) / 2, size, size), *_params.icon, colour);
        x += size + kIconGap;
    }
    painter.setFont(font());
    painter.setPen(colour);
    painter.drawText(QRectF(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter, _params.text);
}

void TextLinkButton::enterEvent(QEnterEvent* event) {
    QAbstractButton::enterEvent(event);
    _hovered = true;
    update();
}

void TextLinkButton::leaveEvent(QEvent* event) {
    QAbstractButton::leaveEvent(event);
    _hovered = false;
    update();
}

}  // namespace kestrova
