#include "widgets/animated_value.h"

namespace kestrova {

AnimatedValue::AnimatedValue(qreal initial, int durationMs, QEasingCurve curve, QObject* parent)
    : QObject(parent), _value(initial), _target(initial), _durationMs(durationMs) {
    _animation.setDuration(durationMs);
    _animation.setEasingCurve(curve);
    connect(&_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        _value = value.toReal();
        const int now = _animation.currentTime();
        const bool atEnd = now >= _animation.duration();
        if (_frameIntervalMs > 0 && !atEnd && _toldAtMs >= 0 && now - _toldAtMs < _frameIntervalMs)
            return;
        _toldAtMs = now;
        emit changed();
    });
    connect(&_animation, &QVariantAnimation::finished, this, &AnimatedValue::settled);
}

void AnimatedValue::animateTo(qreal target) {
    if (target == _target && (isRunning() || _value == target))
        return;
    _target = target;
    _animation.stop();
    if (_durationMs <= 0) {
        jumpTo(target);
        return;
    }
    _animation.setStartValue(_value);
    _animation.setEndValue(target);
    _toldAtMs = -1;
    _animation.start();
}

void AnimatedValue::jumpTo(qreal value) {
    _animation.stop();
    _target = value;
    _value = value;
    emit changed();
}

void AnimatedValue::seek(int ms) {
    if (isRunning())
        _animation.setCurrentTime(ms);
}

void AnimatedValue::finish() {
    if (!isRunning())
        return;
    jumpTo(_target);
    emit settled();
}

}  // namespace kestrova
