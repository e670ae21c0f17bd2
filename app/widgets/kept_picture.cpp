#include "widgets/kept_picture.h"

#include <QPainter>
#include <QWidget>

namespace kestrova {

QRect KeptPicture::partInSight(const QWidget& widget) {
    QRect part = widget.rect();
    QPoint offset;  // of `widget` in the ancestor reached so far
    for (const QWidget* at = &widget; !at->isWindow() && at->parentWidget() != nullptr; at = at->parentWidget()) {
        offset += at->pos();
        part &= at->parentWidget()->rect().translated(-offset);
    }
    return part;
}

void KeptPicture::clear() {
    _picture = QPixmap();
    _stale = true;
}

void KeptPicture::paint(const QWidget& widget, QPainter& painter, const Draw& draw, const QRect& drawn) {
    const QRect part = drawn.isNull() ? partInSight(widget) : partInSight(widget) & drawn;
    if (part.isEmpty())
        return;
    const qreal ratio = widget.devicePixelRatioF();
    if (_stale || part != _part || widget.size() != _size || _picture.devicePixelRatio() != ratio) {
        QPixmap picture(part.size() * ratio);
        picture.setDevicePixelRatio(ratio);
        picture.fill(Qt::transparent);
        QPainter into(&picture);
        into.translate(-part.topLeft());
        draw(into);
        into.end();
        _picture = picture;
        _part = part;
        _size = widget.size();
        _stale = false;
        ++_drawings;
    }
    painter.drawPixmap(_part.topLeft(), _picture);
}

}  // namespace kestrova
