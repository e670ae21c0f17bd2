/*
 * Holds what every VantorAura button shares: being enabled only while a callback is set, a hover
 * flag tracked from pointer entry and exit, and clicks routed through handleClick. Subclasses
 * override onHover to animate. It is called when setHovered receives a new value and on every
 * enable change, and it always receives isHovered(), so a disabled button animates as unhovered.
 * paintShape and textSize are helpers for subclass painting and sizing.
 */
#include "widgets/vantor_aura/buttons/button_base.h"

#include "core/error_sink.h"

#include <QEnterEvent>
#include <QFontMetricsF>
#include <QPainter>

namespace kestrova {

VantorAuraButtonBase::VantorAuraButtonBase(QWidget* parent) : QAbstractButton(parent) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_Hover);
    // Stays disabled until setCallback supplies a non-empty callback.
    setEnabled(false);
    connect(this, &QAbstractButton::clicked, this, [this] { handleClick(); });
}

ButtonStates VantorAuraButtonBase::states() const {
    // Pressed counts only while enabled; isHovered is already false for a disabled button.
    return ButtonStates{!isEnabled(), isDown() && isEnabled(), isHovered()};
}

void VantorAuraButtonBase::setHovered(bool hovered) {
    // Setting the same value again is a no-op, so onHover does not restart the animations.
    if (_hovered == hovered)
        return;
    _hovered = hovered;
    onHover(isHovered());
}

void VantorAuraButtonBase::setCallback(std::function<void()> callback) {
    _callback = std::move(callback);
    // An empty callback disables the button, which also triggers changeEvent and so onHover.
    setEnabled(bool(_callback));
    update();
}

void VantorAuraButtonBase::onHover(bool) {
    update();
}

void VantorAuraButtonBase::handleClick() {
    if (!_callback)
        return;
    // The local copy keeps the function alive even if the callback calls setCallback and replaces
    // _callback during its own run.
    const std::function<void()> callback = _callback;  // the callback may replace ours
    guarded(QStringLiteral("button"), callback);
}

void VantorAuraButtonBase::paintShape(QPainter& painter, const QRectF& rect, const ShapeBorderPtr& shape,
                                      const QColor& background) {
    // Without a shape the whole rect is filled as a plain rectangle.
    if (!shape) {
        painter.fillRect(rect, background);
        return;
    }
    // A fully transparent background skips the fill; the shape still paints itself.
    if (background.alpha() > 0) {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(shape->outerPath(rect), background);
        painter.restore();
    }
    shape->paint(painter, rect);
}

void VantorAuraButtonBase::enterEvent(QEnterEvent* event) {
    QAbstractButton::enterEvent(event);
    setHovered(true);
}

void VantorAuraButtonBase::leaveEvent(QEvent* event) {
    QAbstractButton::leaveEvent(event);
    setHovered(false);
}

void VantorAuraButtonBase::changeEvent(QEvent* event) {
    QAbstractButton::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) {
        // A disabled button shows no hover; its animations follow what is shown.
        onHover(isHovered());
    }
}

QSizeF VantorAuraButtonBase::textSize(const QFont& font) const {
    const QString shown = text();
    // Measures on the first call, while _measured is empty, and again only when the text or the
    // font differs from the cached pair.
    if (!_measured || shown != _measuredText || font != _measuredFont) {
        const QFontMetricsF metrics(font);
        _measured = QSizeF(metrics.horizontalAdvance(shown), metrics.height());
        _measuredText = shown;
        _measuredFont = font;
    }
    return *_measured;
}

}  // namespace kestrova
