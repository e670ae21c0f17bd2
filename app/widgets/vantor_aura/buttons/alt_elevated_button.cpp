/*
 * Draws a fixed-size battle-button outline centred in a larger widget, with a shadow beneath it
 * and either a painted child widget or a text label that swaps places with a doubled-size copy.
 * Five AnimatedValues drive the hover effect: onHover retargets all of them at once, each change
 * repaints, and paintEvent and hitButton read their current values. Drawing and hit testing
 * therefore scale about the same centre. The size hint reserves room for the grown button and its
 * shadow, and colours come from look(), resolved against the base class's states.
 */
#include "widgets/vantor_aura/buttons/alt_elevated_button.h"

#include "theme/borders/battle_button_shape.h"
#include "theme/colors.h"
#include "theme/vantor_aura/text_style.h"

#include <QPainter>

namespace kestrova {

namespace {
constexpr int kScaleMs = 200;
constexpr int kLabelSlideMs = 350;
constexpr qreal kShadowSpread = 1.5;
constexpr qreal kShadowDrop = 3;
}  // namespace

VantorAuraAltElevatedButton::VantorAuraAltElevatedButton(Params params, QWidget* parent)
    : VantorAuraButtonBase(parent),
      _scale(new AnimatedValue(1.0, kScaleMs, easingCurve(Curve::easeOut), this)),
      _labelTop(new AnimatedValue(0, kLabelSlideMs, easingCurve(Curve::easeOutCubic), this)),
      _labelOpacity(new AnimatedValue(1, kLabelSlideMs, easingCurve(Curve::easeIn), this)),
      _copyTop(new AnimatedValue(kTextBoxHeight, kLabelSlideMs, intervalCurve(0.2, 1.0, Curve::easeOutCubic), this)),
      _copyOpacity(new AnimatedValue(0, kLabelSlideMs, intervalCurve(0.2, 1.0, Curve::easeOut), this)) {
    // Every animated value repaints the widget on each change, so no paint path has to schedule
    // its own update.
    for (AnimatedValue* value : {_scale, _labelTop, _labelOpacity, _copyTop, _copyOpacity})
        connect(value, &AnimatedValue::changed, this, qOverload<>(&QWidget::update));
    // Goes through setParams so the text, the callback and the enabled state are all set the same
    // way as on later updates.
    setParams(std::move(params));
}

void VantorAuraAltElevatedButton::setParams(Params params) {
    _params = std::move(params);
    setText(_params.text);
    // The base class disables the button when onPressed is empty.
    setCallback(_params.onPressed);
    updateGeometry();
    update();
}

// The first matching condition wins, so disabled is checked before hovered. Minimum and maximum
// are both the given size, and the zero padding replaces the resolver's default of 16 on each
// side.
ResolvedButtonLook VantorAuraAltElevatedButton::look() const {
    ButtonStyle style;
    style.backgroundColor = {{StateCondition::disabled, palette::mint},
                             {StateCondition::hovered, palette::deepPurple},
                             {StateCondition::any, palette::accentGreen}};
    style.foregroundColor = {{StateCondition::disabled, palette::onAccent},
                             {StateCondition::hovered, palette::accentGreen},
                             {StateCondition::any, palette::deepPurple}};
    style.shape = StateProperty<ShapeBorderPtr>::always(std::make_shared<BattleButtonShape>());
    style.textStyle = buttonTextStyle();
    style.padding = QMargins();
    style.minimumSize = _params.size;
    style.maximumSize = _params.size;
    return resolveButtonLook(style, states());
}

QSize VantorAuraAltElevatedButton::sizeHint() const {
    // Room for the grown button and the shadow under it.
    const QSizeF grown = QSizeF(_params.size) * kHoverScale;
    // Example: a 200x60 button grows to 240x72, giving ceil(240 + 3) = 243 wide and ceil(72 + 9) =
    // 81 high.
    return QSize(int(std::ceil(grown.width() + 2 * kShadowSpread)),
                 int(std::ceil(grown.height() + 2 * (kShadowSpread + kShadowDrop))));
}

QRectF VantorAuraAltElevatedButton::buttonRect() const {
    const QSizeF size(_params.size);
    // Centres the unscaled button in the widget. For a 243x81 widget and a 200x60 button, the left
    // edge is 21.5 and the top is 10.5.
    return QRectF(QPointF(width() / 2.0 - size.width() / 2, height() / 2.0 - size.height() / 2), size);
}

bool VantorAuraAltElevatedButton::hitButton(const QPoint& pos) const {
    const QRectF box = buttonRect();
    // The same scaling about the centre that paintEvent applies, so a click counts where the grown
    // outline is actually drawn.
    QTransform scaling;
    scaling.translate(box.center().x(), box.center().y());
    scaling.scale(_scale->value(), _scale->value());
    scaling.translate(-box.center().x(), -box.center().y());
    return scaling.map(BattleButtonShape::fittedPath(box, false)).contains(QPointF(pos));
}

void VantorAuraAltElevatedButton::onHover(bool hovered) {
    _scale->animateTo(hovered ? kHoverScale : 1.0);
    _labelTop->animateTo(hovered ? -kTextBoxHeight : 0);
    _labelOpacity->animateTo(hovered ? 0 : 1);
    _copyTop->animateTo(hovered ? 0 : kTextBoxHeight);
    _copyOpacity->animateTo(hovered ? 1 : 0);
    update();
}

void VantorAuraAltElevatedButton::finishAnimations() {
    for (AnimatedValue* value : {_scale, _labelTop, _labelOpacity, _copyTop, _copyOpacity})
        value->finish();
}

void VantorAuraAltElevatedButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const ResolvedButtonLook l = look();
    const QRectF box = buttonRect();
    // Scales about the button's centre, so the shadow, the outline and the text all grow from the
    // middle.
    painter.translate(box.center());
    painter.scale(_scale->value(), _scale->value());
    painter.translate(-box.center());

    // The shadow: the same outline, grown by the spread and dropped by 3.
    const QRectF shadow =
        box.translated(0, kShadowDrop).adjusted(-kShadowSpread, -kShadowSpread, kShadowSpread, kShadowSpread);
    // The shadow is filled before the shape, so the button covers all of it except the spread and
    // the 3-unit drop.
    painter.fillPath(BattleButtonShape::fittedPath(shadow, false), palette::background);
    paintShape(painter, box, l.shape, l.backgroundColor);

    // A child is rendered into the painter at most at the button's size and centred. It never
    // receives input, and no text is drawn.
    if (_params.child) {
        QWidget& child = *_params.child;
        child.ensurePolished();
        const QSize childSize = child.sizeHint().boundedTo(box.size().toSize());
        child.resize(childSize);
        const QPointF at = box.center() - QPointF(childSize.width() / 2.0, childSize.height() / 2.0);
        child.render(&painter, at.toPoint(), QRegion(), QWidget::DrawChildren);
        return;
    }

    // A 40 high box filling the width, centred; the two copies slide inside it.
    const QRectF textBox(box.left(), box.center().y() - kTextBoxHeight / 2, box.width(), kTextBoxHeight);
    // The clip is set after the scale, so it grows with the button and hides whichever text has
    // slid out of the box.
    painter.setClipRect(textBox);
    // Only the label honours the caller's textStyle; the copy below always uses the look's style.
    const TextStyle labelStyle = _params.textStyle.value_or(buttonTextStyle());
    painter.save();
    painter.setOpacity(_labelOpacity->value());
    painter.setFont(labelStyle.font());
    painter.setPen(labelStyle.resolvedColor(l.foregroundColor));
    // On hover labelTop goes from 0 to -40, moving the label up past the clip while its opacity
    // falls to 0.
    painter.drawText(textBox.translated(0, _labelTop->value()), Qt::AlignCenter, text());
    painter.restore();

    painter.save();
    painter.setOpacity(_copyOpacity->value());
    const QRectF copyBox = textBox.translated(0, _copyTop->value());
    painter.translate(copyBox.center());
    painter.scale(2, 2);
    // Doubles the copy about its own centre.
    painter.translate(-copyBox.center());
    painter.setFont(l.textStyle.font());
    painter.setPen(l.foregroundColor);
    // This rect shares copyBox's centre, so the centred text stays centred after the scale; its
    // doubled width gives the line more room before the clip trims it.
    painter.drawText(
        QRectF(copyBox.center().x() - copyBox.width(), copyBox.top(), copyBox.width() * 2, copyBox.height()),
        Qt::AlignCenter, text());
    painter.restore();
}

}  // namespace kestrova
