#include "widgets/kept_picture.h"

#include "theme/colors.h"

#include <QPaintEngine>
#include <QPainter>
#include <QWidget>

#include <algorithm>

namespace kestrova {

QRegion KeptPicture::paintable(QPainter& painter, const QRect& box) {
    QRegion region(box);
    const QPaintEngine* engine = painter.paintEngine();
    if (engine != nullptr && !engine->systemClip().isEmpty())
        region &= painter.deviceTransform().inverted().map(engine->systemClip());
    if (painter.hasClipping())
        region &= painter.clipBoundingRect().toAlignedRect();
    return region;
}

void KeptPicture::copy(QPainter& painter, const QRegion& target, const QPixmap& picture, const QPoint& at) {
    const qreal ratio = picture.devicePixelRatio();
    // Each draw covers fewer rows than the raster engine hands to its worker threads: for a copy,
    // waking them costs more than the copy.
    const int rows = std::max(1, int(kRowsPerDraw / ratio));
    for (const QRect& part : target& QRect(at, picture.deviceIndependentSize().toSize())) {
        for (int top = part.top(); top <= part.bottom(); top += rows) {
            const QRect band(part.left(), top, part.width(), std::min(rows, part.bottom() + 1 - top));
            const QRectF source(QPointF(band.topLeft() - at) * ratio, QSizeF(band.size()) * ratio);
            painter.drawPixmap(band, picture, source);
        }
    }
}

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
        // Drawn again into the picture it has when the size stays: a new one is fresh memory from
        // the system each time, and a score that changes ten times a second pays for its pages.
        const bool reuse = _picture.size() == part.size() * ratio && _picture.devicePixelRatio() == ratio &&
                           _picture.hasAlphaChannel() != _opaque;
        if (!reuse) {
            _picture = QPixmap(part.size() * ratio);
            _picture.setDevicePixelRatio(ratio);
        }
        _picture.fill(_opaque ? palette::black : palette::transparent);
        QPainter into(&_picture);
        into.translate(-part.topLeft());
        draw(into);
        into.end();
        _part = part;
        _size = widget.size();
        _stale = false;
        _staleParts = QRegion();
        ++_drawings;
    } else if (const QRegion stale = _staleParts & _part; !_staleParts.isEmpty()) {
        _staleParts = QRegion();
        if (!stale.isEmpty()) {
            QPainter into(&_picture);
            into.translate(-_part.topLeft());
            into.setClipRegion(stale);
            into.setCompositionMode(QPainter::CompositionMode_Source);
            into.fillRect(stale.boundingRect(), _opaque ? palette::black : palette::transparent);
            into.setCompositionMode(QPainter::CompositionMode_SourceOver);
            draw(into);
            into.end();
            ++_drawings;
        }
    }
    copy(painter, paintable(painter, _part), _picture, _part.topLeft());
}

}  // namespace kestrova
