/*
 * Draws a checkable button whose whole look follows one AnimatedValue that runs from 0 (off) to 1
 * (on). Each change of that value repaints the button. When the checked state is set from code,
 * the value jumps; when the user flips the switch, it slides. The paint routine blends the track
 * fill, the outline, the thumb's size, place and colour by that single value.
 */
#include "widgets/app_switch.h"

#include "theme/colors.h"
#include "widgets/animated_value.h"

#include <QPainter>

namespace kestrova {

namespace {
constexpr int kSlideMs = 150;
constexpr qreal kOutline = 2;
constexpr qreal kThumbOff = 16;
constexpr qreal kThumbOn = 24;
}  // namespace

AppSwitch::AppSwitch(QColor activeTrackColor, QWidget* parent)
    : QAbstractButton(parent),
      _activeTrack(activeTrackColor),
      _position(new AnimatedValue(0, kSlideMs, easingCurve(Curve::easeInOut), this)) {
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Each step of the slide repaints the switch.
    connect(_position, &AnimatedValue::changed, this, qOverload<>(&QWidget::update));
}

qreal AppSwitch::position() const {
    return _position->value();
}

void AppSwitch::checkStateSet() {
    // Called when setChecked changes the state, so a change made in code shows at once without
    // sliding.
    _position->jumpTo(isChecked() ? 1 : 0);
    update();
}

void AppSwitch::nextCheckState() {
    // setChecked jumps to the new side; a flip by the user slides there instead.
    const qreal from = _position->value();
    QAbstractButton::nextCheckState();
    // The base call goes through setChecked, which makes checkStateSet jump to the far side.
    // Restoring the old value lets the slide start from where the thumb was, even from the middle
    // of an earlier slide.
    _position->jumpTo(from);
    _position->animateTo(isChecked() ? 1 : 0);
}

void AppSwitch::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal t = _position->value();
    const QRectF track = QRectF(QPointF(0, 0), QSizeF(kSize)).adjusted(1, 1, -1, -1);
    const qreal radius = track.height() / 2;

    const QColor offOutline = palette::mutedIcon;
    // The fill fades from a fully transparent background to the active colour; at t 0.5 the two
    // are blended half and half.
    const QColor fill = lerpColor(withAlpha(palette::background, 0), _activeTrack, t);
    const QColor outline = lerpColor(offOutline, _activeTrack, t);
    painter.setPen(QPen(outline, kOutline));
    painter.setBrush(fill);
    painter.drawRoundedRect(track.adjusted(kOutline / 2, kOutline / 2, -kOutline / 2, -kOutline / 2), radius, radius);

    // The thumb grows with t: 16 px off, 24 px on, and 20 px halfway.
    const qreal diameter = kThumbOff + (kThumbOn - kThumbOff) * t;
    // The thumb's centre moves between points one radius in from each end, so it stays centred in
    // the rounded ends. The track is 50 by 30 at (1,1), which puts the centre at x 16 when off and
    // x 36 when on.
    const qreal left = track.left() + radius;
    const qreal right = track.right() - radius;
    const QPointF centre(left + (right - left) * t, track.center().y());
    painter.setPen(Qt::NoPen);
    painter.setBrush(lerpColor(offOutline, palette::onAccent, t));
    painter.drawEllipse(centre, diameter / 2, diameter / 2);
    // A faint ring over the track marks keyboard focus.
    if (hasFocus()) {
        painter.setPen(QPen(withAlpha(palette::white, 90), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(track, radius, radius);
    }
}

}  // namespace kestrova
