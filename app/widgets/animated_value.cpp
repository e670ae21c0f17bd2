#include "widgets/animated_value.h"

#include <algorithm>

namespace kestrova {

AnimatedValue::AnimatedValue(qreal initial, int durationMs, QEasingCurve curve, QObject* parent)
    : QObject(parent), _value(initial), _target(initial), _durationMs(durationMs), _curve(curve) {
    _animation.setDuration(durationMs);
    _animation.setEasingCurve(curve);
    connect(&_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        if (_quiet)
            return;
        _value = value.toReal();
        _toldAtMs = _animation.currentTime();
        emit changed();
    });
    connect(&_animation, &QVariantAnimation::finished, this, &AnimatedValue::settled);
    _frames.setTimerType(Qt::PreciseTimer);
    connect(&_frames, &QTimer::timeout, this,
            [this] { pacedAt(_pacedClock.elapsed() + _pacedShiftMs, true); });
}

void AnimatedValue::stopMotion() {
    _frames.stop();
    _animation.stop();
}

void AnimatedValue::animateTo(qreal target) {
    if (target == _target && (isRunning() || _value == target))
        return;
    _target = target;
    stopMotion();
    if (_durationMs <= 0) {
        jumpTo(target);
        return;
    }
    _from = _value;
    _toldAtMs = -1;
    if (_frameIntervalMs > 0) {
        _pacedClock.start();
        _pacedShiftMs = 0;
        _frames.start(_frameIntervalMs);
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

void AnimatedValue::pacedAt(qint64 ms, bool frame) {
    const int now = int(std::clamp<qint64>(ms, 0, _durationMs));
    const bool atEnd = now >= _durationMs;
    _value = atEnd ? _target : _from + (_target - _from) * _curve.valueForProgress(qreal(now) / _durationMs);
    if (atEnd)
        _frames.stop();
    if (frame || atEnd || _toldAtMs < 0 || now - _toldAtMs >= _frameIntervalMs) {
        _toldAtMs = now;
        emit changed();
    }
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
        _pacedShiftMs = ms - _pacedClock.elapsed();
        pacedAt(ms, false);
    } else if (isRunning()) {
        _animation.setCurrentTime(ms);
    }
}

void AnimatedValue::finish() {
    if (!isRunning())
        return;
    jumpTo(_target);
    emit settled();
}

}  // namespace kestrova
