/*
 * Draws the octagon button with a style that is either given whole in Params or built from color
 * and contrastColor, then resolved by look() for the current states. Two AnimatedValues slide the
 * label and the icon: onHover retargets both, and each change repaints. sizeHint, paintEvent,
 * hitButton and iconRect each call look() afresh, so size, drawing and hit area follow the same
 * state. setParams may be called again on a rebuild; it keeps the hover flag and moves the icon
 * straight to its place unless a slide is running.
 */
#include "widgets/vantor_aura/buttons/elevated_button.h"

#include "theme/borders/button_border.h"
#include "theme/colors.h"
#include "theme/vantor_aura/text_style.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace kestrova {

namespace {
constexpr int kSlideMs = 300;
constexpr qreal kChildRestLeft = 42;
constexpr qreal kChildHoverLeft = 16;
}  // namespace

VantorAuraElevatedButton::VantorAuraElevatedButton(Params params, QWidget* parent)
    : VantorAuraButtonBase(parent),
      _childLeft(new AnimatedValue(kChildRestLeft, kSlideMs, easingCurve(Curve::easeOutBack), this)),
      _iconLeft(new AnimatedValue(params.iconLeft, kSlideMs, easingCurve(Curve::easeOutBack), this)) {
    connect(_childLeft, &AnimatedValue::changed, this, qOverload<>(&QWidget::update));
    connect(_iconLeft, &AnimatedValue::changed, this, qOverload<>(&QWidget::update));
    setParams(std::move(params));
}

void VantorAuraElevatedButton::setParams(Params params) {
    _params = std::move(params);
    setText(_params.child);
    setCallback(_params.onPressed);
    // A running slide is left alone; otherwise the icon jumps to the position that matches the
    // current hover state.
    if (!_iconLeft->isRunning())
        _iconLeft->jumpTo(isHovered() ? _params.iconHoverLeft : _params.iconLeft);
    // The cap holds in layouts too, not only for the preferred size.
    setMaximumSize(look().maximumSize);
    updateGeometry();
    update();
}

ButtonStyle VantorAuraElevatedButton::buttonStyle() const {
    // A given style replaces everything, so color, contrastColor, fontSize, padding and the sizes
    // are then ignored.
    if (_params.style)
        return *_params.style;
    const QColor color = _params.color;
    const QColor contrast = _params.contrastColor;
    ButtonStyle style;
    style.backgroundColor = StateProperty<QColor>::always(palette::transparent);
    // When disabled, the face uses color at alpha 102 of 255 with no outline. When hovered, the
    // face uses contrast outlined in color. Otherwise both face and outline use color. The
    // transparent background makes paintShape skip its own fill.
    style.shape = {
        {StateCondition::disabled, std::make_shared<VantorAuraButtonBorder>(withAlpha(color, 102), BorderSide::none())},
        {StateCondition::hovered, std::make_shared<VantorAuraButtonBorder>(contrast, BorderSide::solid(color, 2))},
        {StateCondition::any, std::make_shared<VantorAuraButtonBorder>(color, BorderSide::solid(color, 2))},
    };
    // With no disabled entry, a disabled button falls through to contrast.
    style.foregroundColor = {{StateCondition::hovered, color}, {StateCondition::any, contrast}};
    style.textStyle = buttonTextStyle().withSize(_params.fontSize);
    style.padding = _params.padding;
    style.fixedSize = _params.size;
    style.maximumSize = _params.maximumSize;
    return style;
}

void VantorAuraElevatedButton::onHover(bool hovered) {
    _childLeft->animateTo(hovered ? kChildHoverLeft : kChildRestLeft);
    _iconLeft->animateTo(hovered ? _params.iconHoverLeft : _params.iconLeft);
    update();
}

void VantorAuraElevatedButton::finishAnimations() {
    _childLeft->finish();
    _iconLeft->finish();
}

QSize VantorAuraElevatedButton::sizeHint() const {
    const ResolvedButtonLook l = look();
    QSize size;
    // A fixed size wins, and an icon takes the maximum. Otherwise, a label 80.3x24.5 with padding
    // 16/8 gives 81+32 by 25+16 = 113x41. That is then raised to the minimum (64x36 by default)
    // and capped by the maximum.
    if (l.fixedSize) {
        size = *l.fixedSize;
    } else if (_params.icon) {
        // Icon and label are placed freely, so the button takes all the room it may.
        size = l.maximumSize;
    } else {
        const QSizeF label = textSize(l.textStyle.font());
        size = QSize(int(std::ceil(label.width())) + l.padding.left() + l.padding.right(),
                     int(std::ceil(label.height())) + l.padding.top() + l.padding.bottom());
        size = size.expandedTo(l.minimumSize);
    }
    return size.boundedTo(l.maximumSize);
}

bool VantorAuraElevatedButton::hitButton(const QPoint& pos) const {
    const ResolvedButtonLook l = look();
    // Without a shape the whole widget rectangle is clickable.
    if (!l.shape)
        return rect().contains(pos);
    return l.shape->outerPath(QRectF(rect())).contains(QPointF(pos));
}

void VantorAuraElevatedButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const ResolvedButtonLook l = look();
    const QRectF box(rect());
    paintShape(painter, box, l.shape, l.backgroundColor);
    const QRectF content = box.marginsRemoved(QMarginsF(l.padding));
    painter.setFont(l.textStyle.font());
    painter.setPen(l.textStyle.resolvedColor(l.foregroundColor));
    if (!_params.icon) {
        // The theme caps the button's size; a label longer than that shrinks rather than lose letters.
        const qreal width = QFontMetricsF(painter.font()).horizontalAdvance(text());
        // Example: a 200-wide label in 150 of content gives a scale of 0.75, so a 20 px font
        // becomes 15 px. Zero or negative content width is skipped so the scale never reaches 0.
        if (width > content.width() && content.width() > 0) {
            QFont font = painter.font();
            const qreal scale = content.width() / width;
            // Scales whichever unit the font was set in, never below 1.
            if (font.pixelSize() > 0)
                font.setPixelSize(std::max(1, int(font.pixelSize() * scale)));
            else
                font.setPointSizeF(std::max(1.0, font.pointSizeF() * scale));
            painter.setFont(font);
        }
        painter.drawText(content, Qt::AlignCenter, text());
        return;
    }
    // Label and icon placed from the content's left edge; not clipped.
    const QFontMetricsF metrics(painter.font());
    // The label's left edge moves from 42 at rest to 16 on hover, and the icon slides between
    // iconLeft and iconHoverLeft.
    const QRectF label(content.left() + _childLeft->value(), content.top(), metrics.horizontalAdvance(text()) + 1,
                       content.height());
    painter.drawText(label, Qt::AlignLeft | Qt::AlignVCenter, text());
    _params.icon->paint(painter, iconRect(), l.iconColor);
}

QRectF VantorAuraElevatedButton::iconRect() const {
    if (!_params.icon)
        return {};
    const QRectF content = QRectF(rect()).marginsRemoved(QMarginsF(look().padding));
    const ButtonIcon& icon = *_params.icon;
    // iconTop is an offset from the content's top; without one the icon is centred vertically.
    const qreal top = _params.iconTop ? content.top() + *_params.iconTop : content.center().y() - icon.size / 2;
    // Without a label the icon is the button's whole face: it stands in the middle.
    const qreal left = text().isEmpty() ? (content.width() - icon.size) / 2 : _iconLeft->value();
    return QRectF(content.left() + left, top, icon.size, icon.size);
}

}  // namespace kestrova
