#pragma once

#include <QColor>
#include <QPointF>
#include <QVariantAnimation>
#include <QWidget>

class QPainter;

namespace kestrova {

// A spinning progress ring for work of unknown length, centred in the view at its own size.
// It turns only while shown.
class CircularProgressIndicator : public QWidget {
    Q_OBJECT
public:
    CircularProgressIndicator(qreal diameter, qreal strokeWidth, const QColor& color, QWidget* parent = nullptr);

    qreal diameter() const { return _diameter; }
    qreal strokeWidth() const { return _strokeWidth; }
    QColor color() const { return _color; }
    bool isSpinning() const { return _animation.state() == QAbstractAnimation::Running; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    qreal _diameter;
    qreal _strokeWidth;
    QColor _color;
    QVariantAnimation _animation;
    qreal _phase = 0;
};

// The spinning ring at `phase` (0 to 1) of its cycle, `diameter` wide around `centre`: for views
// that draw their own rows.
void paintProgressRing(QPainter& painter, const QPointF& centre, qreal diameter, qreal strokeWidth, const QColor& color,
                       qreal phase);
// The length of one turn of the ring.
inline constexpr int kProgressRingCycleMs = 1333 * 2;

}  // namespace kestrova
