/*
 * Drives and draws the indeterminate ring. The widget starts a clock when it is built, plus an
 * InSightTicker that asks for a repaint every 40 ms. Each paint turns the elapsed time into a
 * phase of the cycle and hands it to paintProgressRing, which views that draw their own rows can
 * also call with a phase of their own.
 */
#include "widgets/circular_progress_indicator.h"

#include "widgets/in_sight_ticker.h"

#include <QPainter>

#include <chrono>

#include <cmath>

namespace kestrova {

CircularProgressIndicator::CircularProgressIndicator(qreal diameter, qreal strokeWidth, const QColor& color,
                                                     QWidget* parent)
    : QWidget(parent), _diameter(diameter), _strokeWidth(strokeWidth), _color(color) {
    // Clicks pass through the ring to whatever lies beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    _clock.start();
    // The ticker only schedules repaints and the picture comes from the clock, so a late or
    // skipped frame never shifts the phase.
    _ticker = new InSightTicker(this, std::chrono::milliseconds(40), [this] { update(); });
}

bool CircularProgressIndicator::isSpinning() const {
    return _ticker->isTicking();
}

QSize CircularProgressIndicator::sizeHint() const {
    const int side = int(std::ceil(_diameter));
    return QSize(side, side);
}

void CircularProgressIndicator::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Elapsed time wrapped into one cycle: at 4000 ms, with a 2666 ms cycle, the phase is
    // 1334/2666, about 0.5.
    const qreal phase = qreal(_clock.elapsed() % kProgressRingCycleMs) / kProgressRingCycleMs;
    paintProgressRing(painter, QRectF(rect()).center(), _diameter, _strokeWidth, _color, phase);
}

void paintProgressRing(QPainter& painter, const QPointF& centre, qreal diameter, qreal strokeWidth, const QColor& color,
                       qreal phase) {
    // Inset by half the stroke so the pen's full width stays within the diameter.
    const qreal inset = strokeWidth / 2;
    const QRectF ring(centre.x() - diameter / 2 + inset, centre.y() - diameter / 2 + inset, diameter - strokeWidth,
                      diameter - strokeWidth);
    // The arc grows and shrinks twice per cycle while the whole ring turns.
    const qreal wave = (1 - std::cos(phase * 4 * M_PI)) / 2;
    // At phase 0 the wave is 0, giving a 20 degree arc starting at 90 (straight up); at phase 0.25
    // the wave is 1, giving a 270 degree arc starting at -210.
    const qreal sweep = 20 + 250 * wave;
    const qreal start = 90 - phase * 720 - wave * 120;
    QPen pen(color, strokeWidth);
    pen.setCapStyle(Qt::SquareCap);
    painter.save();
    painter.setPen(pen);
    // Qt takes angles in sixteenths of a degree, and the negative span draws clockwise from the
    // start.
    painter.drawArc(ring, int(start * 16), int(-sweep * 16));
    painter.restore();
}

}  // namespace kestrova
