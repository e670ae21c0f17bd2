#include "widgets/circular_progress_indicator.h"

#include <QPainter>

#include <cmath>

namespace kestrova {

namespace {
constexpr int kCycleMs = 1333 * 2;
}

CircularProgressIndicator::CircularProgressIndicator(qreal diameter, qreal strokeWidth, const QColor& color,
                                                     QWidget* parent)
    : QWidget(parent), _diameter(diameter), _strokeWidth(strokeWidth), _color(color) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    _animation.setStartValue(0.0);
    _animation.setEndValue(1.0);
    _animation.setDuration(kCycleMs);
    _animation.setLoopCount(-1);
    connect(&_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        _phase = value.toReal();
        update();
    });
}

QSize CircularProgressIndicator::sizeHint() const {
    const int side = int(std::ceil(_diameter));
    return QSize(side, side);
}

void CircularProgressIndicator::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    _animation.start();
}

void CircularProgressIndicator::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    _animation.stop();
}

void CircularProgressIndicator::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal inset = _strokeWidth / 2;
    const QPointF centre = QRectF(rect()).center();
    const QRectF ring(centre.x() - _diameter / 2 + inset, centre.y() - _diameter / 2 + inset, _diameter - _strokeWidth,
                      _diameter - _strokeWidth);
    // The arc grows and shrinks twice per cycle while the whole ring turns.
    const qreal wave = (1 - std::cos(_phase * 4 * M_PI)) / 2;
    const qreal sweep = 20 + 250 * wave;
    const qreal start = 90 - _phase * 720 - wave * 120;
    QPen pen(_color, _strokeWidth);
    pen.setCapStyle(Qt::SquareCap);
    painter.setPen(pen);
    painter.drawArc(ring, int(start * 16), int(-sweep * 16));
}

}  // namespace kestrova
