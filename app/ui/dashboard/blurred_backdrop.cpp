#include "ui/dashboard/blurred_backdrop.h"

#include "theme/borders/shape_border.h"
#include "theme/colors.h"
#include "ui/dashboard/base_app_screen.h"

#include <QEvent>
#include <QPainter>

#include <cmath>

namespace kestrova {

namespace {
// A blur this soft loses nothing when made at a quarter of the size.
constexpr int kShrink = 4;
}  // namespace

BlurredBackdrop::BlurredBackdrop(qreal sigma, QWidget* page) : QWidget(page), _sigma(sigma) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    page->installEventFilter(this);
    setGeometry(page->rect());
    lower();
}

bool BlurredBackdrop::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parent() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
        lower();
    }
    return QWidget::eventFilter(watched, event);
}

void BlurredBackdrop::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    follow();
}

// The frame is known once the page stands in it.
void BlurredBackdrop::follow() {
    BaseAppScreen* frame = nullptr;
    for (QWidget* at = parentWidget(); at != nullptr && frame == nullptr; at = at->parentWidget())
        frame = qobject_cast<BaseAppScreen*>(at);
    if (frame == _frame)
        return;
    if (_frame)
        disconnect(_frame, nullptr, this, nullptr);
    _frame = frame;
    // In a frame every pixel is painted, opaque: what lies beneath needs no painting.
    setAttribute(Qt::WA_OpaquePaintEvent, _frame != nullptr);
    if (_frame)
        connect(_frame, &BaseAppScreen::backdropChanged, this, &BlurredBackdrop::stale);
    stale();
}

void BlurredBackdrop::stale() {
    _blurred = QImage();
    _picture.markStale();
    update();
}

void BlurredBackdrop::paintEvent(QPaintEvent*) {
    if (!_frame || _frame->size().isEmpty())
        return;
    const QSize size = (_frame->size() / kShrink).expandedTo(QSize(1, 1));
    if (_blurred.isNull() || _blurredFor != _frame->size()) {
        const QImage still = _frame->stillBackdrop().scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        QPainter painter;
        // Beyond the window's edges the picture goes on, stretched, so its edges blur into
        // themselves rather than into nothing.
        const int pad = int(std::ceil(_sigma / kShrink * 3));
        QImage padded(size + QSize(2 * pad, 2 * pad), QImage::Format_ARGB32_Premultiplied);
        padded.fill(palette::background);
        painter.begin(&padded);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(QPoint(0, 0), padded.size()), still);
        painter.drawImage(pad, pad, still);
        painter.end();
        blurImage(padded, _sigma / kShrink);
        _blurred = padded.copy(pad, pad, size.width(), size.height());
        _blurredFor = _frame->size();
        _picture.markStale();
        ++_blurs;
    }
    QPainter painter(this);
    _picture.paint(*this, painter, [this](QPainter& into) {
        into.setRenderHint(QPainter::SmoothPixmapTransform);
        const QPoint offset = mapTo(_frame, QPoint(0, 0));
        into.drawImage(QRectF(-offset, QSizeF(_frame->size())), _blurred);
    });
}

}  // namespace kestrova
