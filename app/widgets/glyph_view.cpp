/*
 * Draws one VantorAuraIcons glyph over the whole widget, a square fixed at construction; setColor
 * repaints it in the new colour.
 */
#include "widgets/glyph_view.h"

#include "theme/vantor_aura_icons.h"

#include <QPainter>

#include <cmath>

namespace kestrova {

GlyphView::GlyphView(char32_t code, qreal size, QColor color, QWidget* parent)
    : QWidget(parent), _code(code), _size(size), _color(std::move(color)) {
    // The side is the size rounded up, so 20.5 gives a fixed 21×21 widget, and sizeHint reports
    // the same.
    const int side = int(std::ceil(size));
    setFixedSize(side, side);
}

void GlyphView::setColor(const QColor& color) {
    _color = color;
    update();
}

QSize GlyphView::sizeHint() const {
    const int side = int(std::ceil(_size));
    return QSize(side, side);
}

void GlyphView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    VantorAuraIcons::paint(painter, QRectF(rect()), _code, _color);
}

}  // namespace kestrova
