/*
 * Draws and drives a tick-box form field. A CheckboxBox child paints the box from the field's
 * state, and the field's mouse, key, hover and focus handlers change that state and then repaint
 * the box. Ticking goes through setValue, which emits changed only when the value flips. validate
 * shows a non-empty message in the error label and switches the row to the dense height;
 * resetValidation hides the label and restores the full height. CheckboxBox reads the field's
 * private params through friendship, and it lives as the field's child.
 */
#include "widgets/form/checkbox_form_field.h"

#include "theme/colors.h"
#include "theme/fonts.h"
#include "theme/text_style.h"
#include "widgets/text_label.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace kestrova {

namespace {

constexpr QColor kOutline = palette::slate;
constexpr QColor kActiveFill = palette::mutedLabel;
constexpr int kTileHeight = 56;
constexpr int kDenseTileHeight = 48;

}  // namespace

// The box itself, drawn from the field's state.
class CheckboxBox : public QWidget {
public:
    // Parented to the field, so it is destroyed with it; mouse events pass through to the field,
    // which handles the tap.
    explicit CheckboxBox(CheckboxFormField* field) : QWidget(field), _field(field) {
        setFixedSize(CheckboxFormField::kControlSize, CheckboxFormField::kControlSize);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const qreal side = CheckboxFormField::kBoxSize;
        // The drawn box is kBoxSize square, centred in the kControlSize widget: 18 in 40 leaves 11
        // px on each side.
        const QRectF box(QRectF(rect()).center() - QPointF(side / 2, side / 2), QSizeF(side, side));
        // Without a radius the corners are rounded by 1 px.
        const qreal radius = _field->_params.checkboxRadius.value_or(1);
        QPainterPath shape;
        // Inset by 1 px so the 2 px outline, centred on the path, stays inside the box.
        shape.addRoundedRect(box.adjusted(1, 1, -1, -1), radius, radius);
        painter.fillPath(shape, _field->currentFill());
        painter.setPen(QPen(kOutline, 2));
        painter.drawPath(shape);
        // Unticked: only the fill and outline are drawn.
        if (!_field->value())
            return;
        QPen tick(_field->_params.checkColor, 2);
        tick.setCapStyle(Qt::SquareCap);
        tick.setJoinStyle(Qt::MiterJoin);
        painter.setPen(tick);
        QPainterPath mark;
        // The tick's three points are fractions of the side, so it scales with kBoxSize: for 18 px
        // it starts about 4 px in and 9.4 px down.
        mark.moveTo(box.left() + side * 0.22, box.top() + side * 0.52);
        mark.lineTo(box.left() + side * 0.42, box.top() + side * 0.72);
        mark.lineTo(box.left() + side * 0.78, box.top() + side * 0.32);
        painter.drawPath(mark);
    }

private:
    CheckboxFormField* _field;
};

QColor CheckboxFormField::defaultFill(const States& states) {
    // Pressed, hovered or focused gives the active fill; being selected alone does not change it.
    return states.pressed || states.hovered || states.focused ? kActiveFill : kOutline;
}

CheckboxFormField::CheckboxFormField(Params params, QWidget* parent) : FormField(parent), _params(std::move(params)) {
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    auto* row = new QHBoxLayout(this);
    // The control is wider than the box it draws, so the margin and spacing take back that slack:
    // (40 - 18) / 2 = 11, giving a 5 px margin and a 5 px gap, so the drawn box sits 16 px from
    // the edge and 16 px before the title.
    row->setContentsMargins(kHorizontalPadding - (kControlSize - kBoxSize) / 2, 0, kHorizontalPadding, 0);
    row->setSpacing(16 - (kControlSize - kBoxSize) / 2);
    _box = new CheckboxBox(this);
    row->addWidget(_box, 0, Qt::AlignVCenter);

    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    // The stretches above and below centre the title and error vertically.
    column->addStretch(1);
    // With no title, an empty widget holds its place.
    _title = _params.title ? _params.title : new QWidget;
    column->addWidget(_title);
    _error = textLabel(QString(), checkboxErrorText(), {.wordWrap = true});
    _error->setObjectName(QStringLiteral("checkboxError"));
    _error->hide();
    column->addWidget(_error);
    column->addStretch(1);
    row->addLayout(column, 1);
    applyDensity();
}

void CheckboxFormField::setValue(bool value) {
    // Setting the current value repaints nothing and emits nothing.
    if (_value == value)
        return;
    _value = value;
    _box->update();
    Q_EMIT changed(_value);
}

CheckboxFormField::States CheckboxFormField::states() const {
    return {.selected = _value, .hovered = _hovered, .pressed = _pressed, .focused = hasFocus()};
}

QColor CheckboxFormField::currentFill() const {
    return _params.fillColor ? _params.fillColor(states()) : defaultFill(states());
}

// The row is dense exactly while an error is showing.
bool CheckboxFormField::isDense() const {
    return _errorText.has_value();
}

void CheckboxFormField::applyDensity() {
    setMinimumHeight(isDense() ? kDenseTileHeight : kTileHeight);
    updateGeometry();
}

bool CheckboxFormField::validate() {
    // No validator counts as no error, and an empty message counts as none, so neither shows a
    // label nor makes the row dense.
    std::optional<QString> error = _params.validator ? _params.validator(_value) : std::nullopt;
    if (error && error->isEmpty())
        error.reset();
    _errorText = error;
    _error->setText(error.value_or(QString()));
    _error->setVisible(error.has_value());
    applyDensity();
    return !error.has_value();
}

void CheckboxFormField::resetValidation() {
    _errorText.reset();
    _error->clear();
    _error->hide();
    applyDensity();
}

void CheckboxFormField::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return FormField::mousePressEvent(event);
    // A press only marks the pressed state; the value changes on release.
    _pressed = true;
    _box->update();
    event->accept();
}

void CheckboxFormField::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return FormField::mouseReleaseEvent(event);
    // A tap needs the press to start here and the release to land inside the field; dragging out
    // before releasing cancels it.
    const bool tap = _pressed && rect().contains(event->position().toPoint());
    _pressed = false;
    event->accept();
    if (tap)
        setValue(!_value);
    _box->update();
}

void CheckboxFormField::keyPressEvent(QKeyEvent* event) {
    // Space toggles the value; every other key goes to the base class.
    if (event->key() == Qt::Key_Space) {
        setValue(!_value);
        event->accept();
        return;
    }
    FormField::keyPressEvent(event);
}

void CheckboxFormField::enterEvent(QEnterEvent* event) {
    FormField::enterEvent(event);
    _hovered = true;
    _box->update();
}

void CheckboxFormField::leaveEvent(QEvent* event) {
    FormField::leaveEvent(event);
    _hovered = false;
    _box->update();
}

// Focus changes the fill through states().focused, hence the repaint.
void CheckboxFormField::focusInEvent(QFocusEvent* event) {
    FormField::focusInEvent(event);
    _box->update();
}

void CheckboxFormField::focusOutEvent(QFocusEvent* event) {
    FormField::focusOutEvent(event);
    _box->update();
}

}  // namespace kestrova
