/*
 * Paints a VantorAuraIcons code point or a StandardIcon, depending on which constructor was used,
 * in a square of the given size centred in the widget.
 */
#include "widgets/icon_view.h"

#include "theme/vantor_aura_icons.h"

#include <QPainter>

#include <cmath>

namespace kestrova {

IconView::IconView(char32_t glyph, qreal size, const QColor& color, QWidget* parent)
    : QWidget(parent), _glyph(glyph), _size(size), _color(color) {}

IconView::IconView(StandardIcon icon, qreal size, const QColor& color, QWidget* parent)
    : QWidget(parent), _standard(icon), _size(size), _color(color) {}

QSize IconView::sizeHint() const {
    const int side = int(std::ceil(_size));
    return QSize(side, side);
}

void IconView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A 20 px icon in a 30×24 widget is drawn from (5, 2) to (25, 22); a widget smaller than the
    // size cuts it off at its edges.
    const QRectF box(QRectF(rect()).center() - QPointF(_size / 2, _size / 2), QSizeF(_size, _size));
    // Only the char32_t constructor sets _glyph; otherwise _standard is drawn.
    if (_glyph)
        VantorAuraIcons::paint(painter, box, *_glyph, _color);
    else
        paintStandardIcon(painter, box, _standard, _color);
}

}  // namespace kestrova
