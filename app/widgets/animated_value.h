#pragma once

#include "theme/curves.h"
#include "widgets/frame_timer.h"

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
    bool isRunning() const { return _animation.state() == QAbstractAnimation::Running || _frames.isActive(); }
    // Whether a running animation is moved at its own frame interval rather than by Qt's shared
    // animation timer.
    bool isPaced() const { return _frames.isActive(); }

    void animateTo(qreal target);
    void jumpTo(qreal value);
    // Ends a running animation at its target at once.
    void finish();
    // A running animation tells `changed` once per `ms` of its own time, and always at its end:
    // for a decoration whose motion the eye follows as well at a lower frame rate. It then wakes
    // the program only at those frames.
    void setFrameInterval(int ms) { _frameIntervalMs = ms; }
    // With a frame interval: a move smaller than `step` (a pixel of what it moves) is not worth a
    // frame. Frames that would move by less are skipped, and once what is left of the motion is
    // less, the animation ends at its target at once.
    void setFrameStep(qreal step) { _frameStep = step; }
    // Moves a running animation to `ms` after its start, as its clock would (tests). A paced one
    // follows the frame clock, which a test may step instead (FrameTimer::SteppedClock).
    void seek(int ms);

signals:
    void changed();
    // An animation reached its target, or was ended there by finish (not after jumpTo).
    void settled();

private:
    void stopMotion();
    // The paced animation's own time: the frame clock's since its start.
    qint64 pacedElapsedMs() const;
    // The paced animation at `ms` of its time; a frame of its own timer always tells.
    void pacedAt(qint64 ms, bool frame);
    qreal pacedValueAt(int ms) const;
    // The time of the next frame after `ms` worth telling: a step from what was told, or the end.
    int nextFrameAfter(int ms) const;

    qreal _value;
    qreal _target;
    qreal _from = 0;
    int _durationMs;
    int _frameIntervalMs = 0;
    qreal _frameStep = 0;
    int _toldAtMs = -1;  // the animation's time of the last `changed` it told; -1: none yet
    qreal _toldValue = 0;
    bool _quiet = false;  // the animation's values are being set: what it tells meanwhile is not a move
    QEasingCurve _curve;
    QVariantAnimation _animation;
    // Qt's shared animation timer ticks some 60 times a second while any animation runs, whatever
    // the frames its owners want: a paced animation runs on a frame timer of its own instead.
    FrameTimer _frames;
    qint64 _pacedStartMs = 0;  // when the paced animation started, on the frame clock
    qint64 _pacedShiftMs = 0;  // added to the clock's time: what `seek` moved it by
};

}  // namespace kestrova
