#pragma once

#include <QColor>
#include <QElapsedTimer>
#include <QPointF>
#include <QWidget>

class QPainter;

namespace kestrova {

class InSightTicker;

// A spinning progress ring for work of unknown length, centred in the view at its own size.
// It turns only while it can be seen (not beneath a dialog or a page over it), at 25 frames a
// second; its phase follows the clock.
class CircularProgressIndicator : public QWidget {
    Q_OBJECT
public:
    CircularProgressIndicator(qreal diameter, qreal strokeWidth, const QColor& color, QWidget* parent = nullptr);

    qreal diameter() const { return _diameter; }
    qreal strokeWidth() const { return _strokeWidth; }
    QColor color() const { return _color; }
    bool isSpinning() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal _diameter;
    qreal _strokeWidth;
    QColor _color;
    QElapsedTimer _clock;
    InSightTicker* _ticker;
};

// The spinning ring at `phase` (0 to 1) of its cycle, `diameter` wide around `centre`: for views
// that draw their own rows.
void paintProgressRing(QPainter& painter, const QPointF& centre, qreal diameter, qreal strokeWidth, const QColor& color,
                       qreal phase);
// The length of one turn of the ring.
inline constexpr int kProgressRingCycleMs = 1333 * 2;

}  // namespace kestrova
