/*
 * Paints a fixed-height strip with a centred diamond glyph and a hairline rule on each side, all
 * in one colour. The static geometry helpers derive the diamond's box and both rules from any
 * size, so painting and outside code use the same layout. A finite width fixes the widget's width.
 * An infinite width lets it expand, and sizeHint then falls back to the diamond and its two gaps
 * (2 × 8 + 8 = 24).
 */
#include "widgets/vantor_aura/divider.h"

#include "theme/vantor_aura_icons.h"

#include <QPainter>

#include <cmath>

namespace kestrova {

VantorAuraDivider::VantorAuraDivider(const QColor& color, qreal width, QWidget* parent)
    : QWidget(parent), _color(color), _width(width) {
    if (std::isfinite(width)) {
        setFixedWidth(int(std::round(width)));
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    } else {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    setFixedHeight(int(kHeight));
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QSize VantorAuraDivider::sizeHint() const {
    const int width = std::isfinite(_width) ? int(std::round(_width)) : int(2 * kGap + kDiamondSize);
    return QSize(width, int(kHeight));
}

QRectF VantorAuraDivider::diamondRect(const QSizeF& size) {
    return QRectF((size.width() - kDiamondSize) / 2, (size.height() - kDiamondSize) / 2, kDiamondSize, kDiamondSize);
}

QLineF VantorAuraDivider::leftRule(const QSizeF& size) {
    // Each rule gets half of the width left after the diamond and its gaps. For a width of 300
    // that is (300 − 16 − 8) / 2 = 138. Below 24 the result is clamped to 0.
    const qreal rule = qMax<qreal>(0, (size.width() - 2 * kGap - kDiamondSize) / 2);
    const qreal y = size.height() / 2;
    return QLineF(0, y, rule, y);
}

QLineF VantorAuraDivider::rightRule(const QSizeF& size) {
    const qreal rule = qMax<qreal>(0, (size.width() - 2 * kGap - kDiamondSize) / 2);
    const qreal y = size.height() / 2;
    return QLineF(size.width() - rule, y, size.width(), y);
}

void VantorAuraDivider::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QSizeF box = size();
    // The rules are hairlines, one device pixel thick at any scale.
    painter.setPen(QPen(_color, 0));
    // Zero-length rules are skipped. Each drawn rule's y is moved to floor + 0.5 so the hairline
    // sits on one pixel row instead of spreading over two.
    for (const QLineF& rule : {leftRule(box), rightRule(box)})
        if (rule.length() > 0)
            painter.drawLine(QLineF(rule.x1(), std::floor(rule.y1()) + 0.5, rule.x2(), std::floor(rule.y2()) + 0.5));
    painter.setRenderHint(QPainter::Antialiasing);
    VantorAuraIcons::paint(painter, diamondRect(box), VantorAuraIcons::diamond, _color);
}

}  // namespace kestrova
