#pragma once

#include "theme/curves.h"

#include <QObject>
#include <QVariantAnimation>

namespace kestrova {

// A number that moves to each new target over a duration on a curve, from wherever it is at the
// time (an implicit animation). Owners repaint on `changed`.
class AnimatedValue : public QObject {
    Q_OBJECT
public:
    AnimatedValue(qreal initial, int durationMs, QEasingCurve curve, QObject* parent = nullptr);

    qreal value() const { return _value; }
    qreal target() const { return _target; }
    int durationMs() const { return _durationMs; }
    bool isRunning() const { return _animation.state() == QAbstractAnimation::Running; }

    void animateTo(qreal target);
    void jumpTo(qreal value);
    // Ends a running animation at its target at once.
    void finish();
    // A running animation tells `changed` at most once per `ms` of its own time, and always at its
    // end: for a decoration whose motion the eye follows as well at a lower frame rate.
    void setFrameInterval(int ms) { _frameIntervalMs = ms; }
    // Moves a running animation to `ms` after its start, as its clock would (tests).
    void seek(int ms);

signals:
    void changed();
    // An animation reached its target, or was ended there by finish (not after jumpTo).
    void settled();

private:
    qreal _value;
    qreal _target;
    int _durationMs;
    int _frameIntervalMs = 0;
    int _toldAtMs = -1;  // the animation's time of the last `changed` it told; -1: none yet
    QVariantAnimation _animation;
};

}  // namespace kestrova
