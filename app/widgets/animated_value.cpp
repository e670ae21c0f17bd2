/*
 * Moves `_value` toward `_target` in one of two ways. One is a QVariantAnimation on Qt's shared
 * timer. The other, used when a frame interval is set, is the object's own FrameTimer, whose ticks
 * call pacedAt so that the value is computed from the curve here. animateTo picks the path, jumpTo
 * and finish end any motion, and seek moves whichever one runs. `_toldAtMs` and `_toldValue` hold
 * the last value sent through `changed`, so the paced path can skip frames that would move by less
 * than `_frameStep`. Both paths end by emitting `settled`.
 */
#include "widgets/animated_value.h"

#include <algorithm>
#include <cmath>

namespace kestrova {

AnimatedValue::AnimatedValue(qreal initial, int durationMs, QEasingCurve curve, QObject* parent)
    : QObject(parent), _value(initial), _target(initial), _durationMs(durationMs), _curve(curve) {
    _animation.setDuration(durationMs);
    _animation.setEasingCurve(curve);
    // While `_quiet` is set, animateTo is writing the animation's start and end values; the values
    // the animation reports then are dropped, so `_value` and `changed` follow only real motion.
    connect(&_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        if (_quiet)
            return;
        _value = value.toReal();
        _toldAtMs = _animation.currentTime();
        emit changed();
    });
    connect(&_animation, &QVariantAnimation::finished, this, &AnimatedValue::settled);
    // Each tick reads the frame clock plus any shift set by seek, so after a seek later frames go
    // on from the sought time.
    connect(&_frames, &FrameTimer::frame, this, [this] { pacedAt(pacedElapsedMs() + _pacedShiftMs, true); });
}

qint64 AnimatedValue::pacedElapsedMs() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(FrameTimer::now()).count() - _pacedStartMs;
}

void AnimatedValue::stopMotion() {
    _frames.stop();
    _animation.stop();
}

void AnimatedValue::animateTo(qreal target) {
    // Asking again for the target already being reached, or already held, leaves the running
    // motion alone instead of restarting its clock.
    if (target == _target && (isRunning() || _value == target))
        return;
    _target = target;
    stopMotion();
    // A duration of zero or less cannot animate, so the value jumps and `settled` is not emitted.
    if (_durationMs <= 0) {
        jumpTo(target);
        return;
    }
    // The motion starts from wherever the value is now, so a motion reversed halfway goes back
    // from the middle.
    _from = _value;
    // -1 marks that nothing has been told yet, so the first paced call always tells.
    _toldAtMs = -1;
    _toldValue = _from;
    if (_frameIntervalMs > 0) {
        _pacedStartMs = std::chrono::duration_cast<std::chrono::milliseconds>(FrameTimer::now()).count();
        _pacedShiftMs = 0;
        _frames.start(std::chrono::milliseconds(_frameIntervalMs));
        return;
    }
    // Setting the values of a stopped animation moves its value to where its old time falls
    // between them: not a move of ours.
    _quiet = true;
    _animation.setStartValue(_from);
    _animation.setEndValue(target);
    _quiet = false;
    _animation.start();
}

qreal AnimatedValue::pacedValueAt(int ms) const {
    if (ms >= _durationMs)
        return _target;
    // For example, from 0 to 10 over 200 ms, at 50 ms the progress is 0.25; on a linear curve that
    // gives 2.5.
    return _from + (_target - _from) * _curve.valueForProgress(qreal(ms) / _durationMs);
}

int AnimatedValue::nextFrameAfter(int ms) const {
    // Starts at the first interval multiple after `ms`: with `ms` 35 and an interval of 16, the
    // search begins at 48. It walks on until a frame differs from the told value by at least a
    // step; if none does before the duration, it returns the end.
    for (int at = (ms / _frameIntervalMs + 1) * _frameIntervalMs; at < _durationMs; at += _frameIntervalMs)
        if (std::abs(pacedValueAt(at) - _toldValue) >= _frameStep)
            return at;
    return _durationMs;
}

void AnimatedValue::pacedAt(qint64 ms, bool frame) {
    // The time is clamped to the duration, so a seek past either end gives the start or the target
    // value.
    const int now = int(std::clamp<qint64>(ms, 0, _durationMs));
    bool atEnd = now >= _durationMs;
    _value = pacedValueAt(now);
    // Off the frame timer (from seek), a change is told only once an interval has passed since the
    // last one, unless it is the first change or the end.
    bool tell = frame || atEnd || _toldAtMs < 0 || now - _toldAtMs >= _frameIntervalMs;
    if (!atEnd && _toldAtMs >= 0 && std::abs(_value - _toldValue) < _frameStep)
        tell = false;
    // What is left of the motion is less than a step: it ends here rather than at frames that
    // would show nothing new.
    if (!atEnd && std::abs(_target - (tell ? _value : _toldValue)) < _frameStep) {
        atEnd = true;
        _value = _target;
        tell = true;
    }
    if (tell) {
        _toldAtMs = now;
        _toldValue = _value;
    }
    // The next frame is set before anything is told: a listener may start another motion.
    if (atEnd)
        _frames.stop();
    else if (frame && _frameStep > 0)
        _frames.start(std::chrono::milliseconds(nextFrameAfter(now) - now));
    if (tell)
        emit changed();
    if (atEnd)
        emit settled();
}

void AnimatedValue::jumpTo(qreal value) {
    stopMotion();
    _target = value;
    _value = value;
    emit changed();
}

void AnimatedValue::seek(int ms) {
    if (_frames.isActive()) {
        // The shift makes the elapsed time plus the shift equal `ms`, so the next tick continues
        // from the sought point.
        _pacedShiftMs = ms - pacedElapsedMs();
        pacedAt(ms, false);
    } else if (isRunning()) {
        // On the Qt path the animation's own clock is moved, and its valueChanged handler updates
        // and tells the value.
        _animation.setCurrentTime(ms);
    }
}

void AnimatedValue::finish() {
    // When nothing runs, finish does nothing, so `settled` is never emitted for a value that was
    // already at rest.
    if (!isRunning())
        return;
    jumpTo(_target);
    emit settled();
}

}  // namespace kestrova
