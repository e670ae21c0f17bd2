#include "widgets/vantor_aura/battle_button.h"

#include "core/clock.h"
#include "core/error_sink.h"
#include "theme/borders/battle_button_shape.h"
#include "theme/colors.h"
#include "theme/curves.h"
#include "theme/standard_icons.h"
#include "theme/vantor_aura/text_style.h"
#include "widgets/animated_value.h"
#include "widgets/vantor_aura/buttons/elevated_button.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

#include <chrono>
#include <cmath>

namespace kestrova {

namespace {

constexpr QColor kAccent = palette::accentGreen;
constexpr QColor kDeep = palette::deepPurple;
constexpr QColor kCancelRed = palette::errorRed;
constexpr QColor kWhite = palette::white;

constexpr QSizeF kWeaponSize(120, 120);
constexpr qreal kHoverScale = 1.2;
constexpr QPointF kHoverShadow(12, 14);
constexpr QPointF kQueueShadow(4, 6);

// Where a weapon's picture stands relative to the face's top-left corner, out and hidden.
QPointF weaponOut(bool sword) {
    return sword ? QPointF(-60, -40)
                 : QPointF(VantorAuraBattleButton::kFaceSize.width() + 60 - kWeaponSize.width(), -40);
}
QPointF weaponHidden(bool sword) {
    return sword ? QPointF(40, -5) : QPointF(VantorAuraBattleButton::kFaceSize.width() - 40 - kWeaponSize.width(), -5);
}

QPointF lerp(QPointF a, QPointF b, qreal t) {
    return a + (b - a) * t;
}

QPainterPath facePath(const QRectF& rect) {
    return BattleButtonShape::fittedPath(rect, false);
}

// A round clock face with its two hands: the queue face's clock.
void paintClock(QPainter& painter, const QRectF& box, const QColor& color) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(color, box.width() / 12.0);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const QRectF dial = box.adjusted(box.width() * 0.1, box.height() * 0.1, -box.width() * 0.1, -box.height() * 0.1);
    painter.drawEllipse(dial);
    const QPointF centre = dial.center();
    painter.drawLine(centre, centre + QPointF(0, -dial.height() * 0.3));
    painter.drawLine(centre, centre + QPointF(dial.width() * 0.22, dial.height() * 0.1));
    painter.restore();
}

void drawText(QPainter& painter, const QRectF& box, const QString& text, const TextStyle& style, const QColor& color,
              Qt::Alignment alignment = Qt::AlignCenter) {
    painter.setFont(style.font());
    painter.setPen(color);
    painter.drawText(box, int(alignment), text);
}

}  // namespace

VantorAuraBattleButton::VantorAuraBattleButton(Params params, Clock& clock, QWidget* parent)
    : QWidget(parent),
      _clock(clock),
      _hover(new AnimatedValue(0, 200, easingCurve(Curve::easeOut), this)),
      _labelSlide(new AnimatedValue(0, 350, QEasingCurve(QEasingCurve::Linear), this)),
      _queueFace(new AnimatedValue(0, 200, QEasingCurve(QEasingCurve::Linear), this)),
      _weapons(new AnimatedValue(0, 300, easingCurve(Curve::easeOut), this)),
      _weaponsIn(new AnimatedValue(0, 300, QEasingCurve(QEasingCurve::Linear), this)),
      _weaponsOut(new AnimatedValue(0, 150, QEasingCurve(QEasingCurve::Linear), this)) {
    setObjectName(QStringLiteral("battleButton"));
    setMouseTracking(true);
    setFixedSize(sizeHint());
    for (AnimatedValue* value : {_hover, _labelSlide, _queueFace, _weapons, _weaponsIn, _weaponsOut})
        connect(value, &AnimatedValue::changed, this, qOverload<>(&QWidget::update));

    VantorAuraElevatedButton::Params cancel;
    ButtonStyle style;
    style.backgroundColor = {{StateCondition::hovered, kWhite}, {StateCondition::any, kCancelRed}};
    style.foregroundColor = {{StateCondition::hovered, kCancelRed}, {StateCondition::any, kWhite}};
    style.iconColor = {{StateCondition::hovered, kCancelRed}, {StateCondition::any, kWhite}};
    style.shape = {
        {StateCondition::hovered, std::make_shared<BattleButtonShape>(BorderSide::solid(kCancelRed, 2), 8, 4)},
        {StateCondition::any, std::make_shared<BattleButtonShape>(BorderSide::solid(kWhite, 2), 8, 4)},
    };
    style.textStyle = buttonTextStyle();
    style.fixedSize = kCancelSize;
    cancel.style = style;
    cancel.icon = ButtonIcon::of(StandardIcon::closeRounded, 20);
    cancel.color = kCancelRed;
    cancel.contrastColor = kWhite;
    cancel.child = QStringLiteral("CANCELAR");
    cancel.onPressed = [this] {
        stopTimer();
        if (_params.onCancel)
            _params.onCancel();
    };
    _cancel = new VantorAuraElevatedButton(std::move(cancel), this);
    _cancel->setObjectName(QStringLiteral("cancelButton"));
    _cancel->setFixedSize(kCancelSize);
    _cancel->move(faceRect().center().x() - kCancelSize.width() / 2 + 1, faceRect().bottom() + 1 + kCancelGap);
    // Shown only in the queue. No fade of its own: an opacity effect inside the lobby's own
    // (which fades the whole button) would not be drawn.
    // Built in the queue, it shows 00:00 and does not count: only a change into the queue starts.
    _params.status = params.status;
    setParams(std::move(params));
    _queueFace->finish();
    _cancel->setVisible(isInQueue());
}

VantorAuraBattleButton::~VantorAuraBattleButton() = default;

QSize VantorAuraBattleButton::sizeHint() const {
    return QSize(kFaceSize.width() + 2 * kSideRoom, kTopRoom + kFaceSize.height() + kCancelGap + kCancelSize.height());
}

void VantorAuraBattleButton::setParams(Params params) {
    const bool wasInQueue = isInQueue();
    _params = std::move(params);
    const bool inQueue = isInQueue();
    if (inQueue && !wasInQueue)
        startTimer();
    else if (!inQueue && wasInQueue)
        stopTimer();
    _queueFace->animateTo(inQueue ? 1 : 0);
    _cancel->setVisible(inQueue);
    // The face draws its words: its name says them to whoever does not read pixels.
    setAccessibleName(inQueue ? QStringLiteral("PROCURANDO OPONENTE") : _params.label);
    updateWeapons();
    update();
}

QString VantorAuraBattleButton::formatDuration(qint64 seconds) {
    const qint64 minutes = seconds / 60;
    const qint64 rest = seconds - 60 * minutes;
    return QStringLiteral("%1:%2").arg(minutes, 2, 10, QLatin1Char('0')).arg(rest, 2, 10, QLatin1Char('0'));
}

QString VantorAuraBattleButton::elapsedText() const {
    return formatDuration(_elapsed);
}

void VantorAuraBattleButton::startTimer() {
    _timer.reset();
    _elapsed = 0;
    const QPointer<VantorAuraBattleButton> alive(this);
    _timer = _clock.periodic(std::chrono::seconds(1), [this, alive] {
        if (!alive)
            return;
        ++_elapsed;
        Q_EMIT elapsedChanged();
        update();
    });
    Q_EMIT elapsedChanged();
}

void VantorAuraBattleButton::stopTimer() {
    // The count stays as it was until the next start.
    _timer.reset();
}

bool VantorAuraBattleButton::weaponsShown() const {
    return _hovered && !isInQueue();
}

void VantorAuraBattleButton::updateWeapons() {
    const bool shown = weaponsShown();
    _weapons->animateTo(shown ? 1 : 0);
    if (shown && _weaponsOutNow) {
        _weaponsOutNow = false;
        _weaponsIn->jumpTo(_weaponsOut->value());
        _weaponsIn->animateTo(1);
    } else if (!shown && !_weaponsOutNow) {
        _weaponsOutNow = true;
        _weaponsOut->jumpTo(_weaponsIn->value());
        _weaponsOut->animateTo(0);
    } else if (shown) {
        _weaponsIn->animateTo(1);
    }
}

void VantorAuraBattleButton::finishAnimations() {
    for (AnimatedValue* value : {_hover, _labelSlide, _queueFace, _weapons, _weaponsIn, _weaponsOut})
        value->finish();
}

void VantorAuraBattleButton::setHovered(bool hovered) {
    // The queue face does not react to the pointer.
    if (isInQueue())
        hovered = false;
    if (hovered == _hovered)
        return;
    _hovered = hovered;
    _hover->animateTo(hovered ? 1 : 0);
    _labelSlide->animateTo(hovered ? 1 : 0);
    setCursor(hovered ? Qt::PointingHandCursor : Qt::ArrowCursor);
    updateWeapons();
    update();
}

bool VantorAuraBattleButton::hitsFace(const QPoint& point) const {
    return facePath(faceRect()).contains(point);
}

void VantorAuraBattleButton::mouseMoveEvent(QMouseEvent* event) {
    setHovered(hitsFace(event->position().toPoint()));
}

void VantorAuraBattleButton::leaveEvent(QEvent*) {
    setHovered(false);
}

void VantorAuraBattleButton::mousePressEvent(QMouseEvent* event) {
    _pressed = event->button() == Qt::LeftButton && !isInQueue() && hitsFace(event->position().toPoint());
    event->accept();
}

void VantorAuraBattleButton::mouseReleaseEvent(QMouseEvent* event) {
    const bool pressed = std::exchange(_pressed, false);
    if (!pressed || isInQueue() || !hitsFace(event->position().toPoint()) || !_params.onPressed)
        return;
    try {
        _params.onPressed();
    } catch (...) {
        reportException(std::current_exception(), QStringLiteral("battle button"));
    }
}

TextStyle VantorAuraBattleButton::labelStyle() const {
    return _params.labelStyle.value_or(buttonTextStyle());
}

void VantorAuraBattleButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const qreal queue = _queueFace->value();
    if (queue < 1)
        paintLabelFace(painter, 1 - queue);
    if (queue > 0)
        paintQueueFace(painter, queue);
    paintWeapon(painter, true);
    paintWeapon(painter, false);
}

void VantorAuraBattleButton::paintLabelFace(QPainter& painter, qreal opacity) {
    const qreal hover = _hover->value();
    const QRectF face = faceRect();
    painter.save();
    painter.setOpacity(opacity);
    const qreal scale = 1 + (kHoverScale - 1) * hover;
    painter.translate(face.center());
    painter.scale(scale, scale);
    painter.translate(-face.center());
    const QPainterPath path = facePath(face);
    if (hover > 0) {
        painter.save();
        painter.setOpacity(opacity * hover);
        painter.fillPath(path.translated(kHoverShadow), kAccent);
        painter.restore();
    }
    painter.fillPath(path, lerpColor(kAccent, kDeep, hover));

    // The label area: the normal copy leaves upwards as the large one rises into place.
    const TextStyle style = labelStyle();
    const qreal large = style.size + 8;
    const qreal areaHeight = 1.5 * large;
    const QRectF area(face.left(), face.center().y() - areaHeight / 2, face.width(), areaHeight);
    const qreal t = _labelSlide->value();
    const qreal normalMove = QEasingCurve(QEasingCurve::OutCubic).valueForProgress(t);
    const qreal normalFade = QEasingCurve(QEasingCurve::InQuad).valueForProgress(t);
    const qreal largeT = easingCurve(Curve::easeOut).valueForProgress(std::clamp((t - 0.2) / 0.8, 0.0, 1.0));
    painter.save();
    painter.setClipRect(area);
    painter.setOpacity(opacity * (1 - normalFade));
    drawText(painter, area.translated(0, -areaHeight * normalMove), _params.label, style,
             style.color.value_or(lerpColor(kDeep, kAccent, hover)));
    painter.setOpacity(opacity * largeT);
    drawText(painter, area.translated(0, areaHeight * (1 - largeT)), _params.label, style.withSize(large), kAccent);
    painter.restore();
    painter.restore();
}

void VantorAuraBattleButton::paintQueueFace(QPainter& painter, qreal opacity) {
    const QRectF face = faceRect();
    painter.save();
    painter.setOpacity(opacity);
    const QPainterPath path = facePath(face);
    painter.fillPath(path.translated(kQueueShadow), kAccent);
    painter.fillPath(path, kDeep);

    const TextStyle base = labelStyle();
    const qreal rowHeight = 1.5 * (base.size + 8);
    const QRectF row(face.left() + 45, face.center().y() - rowHeight / 2, face.width() - 45 - 32, rowHeight);
    const qreal unit = row.width() / 85.0;
    const QRectF words(row.left(), row.top(), unit * 55, row.height());
    const QRectF slash(words.right(), row.top(), unit * 10, row.height());
    const QRectF clock(slash.right(), row.top(), unit * 20, row.height());
    const TextStyle thin = base.withWeight(200);
    drawText(painter, QRectF(words.left(), words.top() + 2, words.width(), 22), QStringLiteral("PROCURANDO"),
             thin.withSize(20), kWhite, Qt::AlignLeft | Qt::AlignVCenter);
    drawText(painter, QRectF(words.left() + 15, words.top() + 22, words.width() - 15, words.height() - 22),
             QStringLiteral("OPONENTE"), base.withSize(32), kWhite, Qt::AlignLeft | Qt::AlignVCenter);
    drawText(painter, slash, QStringLiteral("/"), thin.withSize(45), kWhite);
    paintClock(painter, QRectF(clock.center().x() - 12, clock.top() + 4, 24, 24), kWhite);
    drawText(painter, QRectF(clock.left() - 8, clock.top() + 28, clock.width() + 16, clock.height() - 28),
             elapsedText(), base.withSize(24), kWhite);
    painter.restore();
}

void VantorAuraBattleButton::paintWeapon(QPainter& painter, bool sword) {
    const qreal opacity = _weaponsOutNow ? _weaponsOut->value() : _weaponsIn->value();
    if (opacity <= 0)
        return;
    if (!_weaponsRead) {
        _weaponsRead = true;
        _sword = QPixmap(QStringLiteral(":/assets/images/Aura/vantor_aura_sword.png"));
        _shield = QPixmap(QStringLiteral(":/assets/images/Aura/vantor_aura_shield.png"));
    }
    const QPixmap& image = sword ? _sword : _shield;
    if (image.isNull())
        return;
    const qreal t = _weapons->value();
    const QPointF topLeft = QPointF(faceRect().topLeft()) + lerp(weaponHidden(sword), weaponOut(sword), t);
    const QRectF box(topLeft, kWeaponSize);
    const qreal scale = 0.7 + 0.3 * t;
    const qreal turns = (sword ? 0.125 : -0.0833) * (1 - t);
    painter.save();
    painter.setOpacity(opacity);
    painter.translate(box.center());
    painter.rotate(turns * 360);
    painter.scale(scale, scale);
    painter.translate(-box.center());
    painter.drawPixmap(box, image, QRectF(image.rect()));
    painter.restore();
}

}  // namespace kestrova
