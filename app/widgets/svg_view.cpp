/*
 * Draws an SVG scaled to fit the widget with its proportions kept, and sizes itself from the
 * picture's width-to-height ratio.
 */
#include "widgets/svg_view.h"

#include <QPainter>

#include <cmath>

namespace kestrova {

SvgView::SvgView(const QString& path, Qt::Alignment alignment, QWidget* parent)
    : QWidget(parent), _renderer(path), _alignment(alignment) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QSize SvgView::sizeHint() const {
    const QSizeF natural = naturalSize();
    if (natural.isEmpty())
        return QSize(0, 0);
    // Example: natural 100 x 40 with a fixed height of 20 gives ceil(100 * 20 / 40) = 50 wide;
    // without a fixed height it is 100 x 40.
    const int h = minimumHeight() > 0 && minimumHeight() == maximumHeight() ? minimumHeight() : int(natural.height());
    return QSize(int(std::ceil(natural.width() * h / natural.height())), h);
}

void SvgView::paintEvent(QPaintEvent*) {
    if (!_renderer.isValid())
        return;
    QPainter painter(this);
    _picture.paint(*this, painter, [this](QPainter& into) {
        into.setRenderHint(QPainter::Antialiasing);
        // Example: natural 100 x 40 in a 60 x 60 view fits to 60 x 24, placed 18 px down.
        const QSizeF fitted = naturalSize().scaled(QSizeF(size()), Qt::KeepAspectRatio);
        // Any alignment without AlignLeft centres across; the picture is always centred
        // vertically.
        const qreal x = _alignment & Qt::AlignLeft ? 0 : (width() - fitted.width()) / 2;
        _renderer.render(&into, QRectF(QPointF(x, (height() - fitted.height()) / 2), fitted));
    });
}

}  // namespace kestrova
