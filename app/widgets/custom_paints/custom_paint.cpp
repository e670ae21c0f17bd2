/*
 * Forwards painting to a shared painter object. When the painter is replaced, the painter's own
 * shouldRepaint decides whether a repaint is needed.
 */
#include "widgets/custom_paints/custom_paint.h"

#include "core/error_sink.h"

#include <typeinfo>

namespace kestrova {

CustomPaint::CustomPaint(std::shared_ptr<const CustomPainter> painter, QSize size, QWidget* parent)
    : QWidget(parent), _painter(std::move(painter)), _size(size) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void CustomPaint::setPainter(std::shared_ptr<const CustomPainter> painter) {
    // The old painter is held until the comparison is done.
    const std::shared_ptr<const CustomPainter> old = std::move(_painter);
    _painter = std::move(painter);
    // Changing to or from no painter always repaints.
    if (!_painter || !old) {
        update();
        return;
    }
    const CustomPainter& newPainter = *_painter;
    const CustomPainter& oldPainter = *old;
    // The type check comes first, so shouldRepaint only ever compares painters of its own kind.
    if (typeid(newPainter) != typeid(oldPainter) || newPainter.shouldRepaint(oldPainter))
        update();
}

void CustomPaint::paintEvent(QPaintEvent*) {
    // Counted before the null check, so a paint with no painter still counts.
    ++_paintCount;
    if (!_painter)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    guarded(QStringLiteral("custom paint"), [&] { _painter->paint(painter, QSizeF(size())); });
}

}  // namespace kestrova
