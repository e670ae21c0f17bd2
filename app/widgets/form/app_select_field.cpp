/*
 * A form field that shows the chosen value in a decorated label and opens a SelectSearchDialog
 * over the window on a click or on Return, Enter or Space. The dialog answers through a callback
 * held by a QPointer; onChosen stores the value, copies the matching item's text into the
 * controller, refreshes the label and validates. The error text lives in the InputDecorator, which
 * validate, resetValidation and errorText all read or write. Only one dialog is open at a time:
 * _dialog holds it, and open does nothing while it exists.
 */
#include "widgets/form/app_select_field.h"

#include "core/error_sink.h"
#include "theme/colors.h"
#include "theme/vantor_aura/text_style.h"
#include "theme/vantor_aura_icons.h"
#include "widgets/form/input_decorator.h"
#include "widgets/form/select_search_dialog.h"
#include "core/text_editing_controller.h"
#include "widgets/icon_view.h"
#include "widgets/text_label.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace kestrova {

AppSelectField::AppSelectField(Params params, QWidget* parent)
    : FormField(parent), _params(std::move(params)), _controller(_params.controller), _selected(_params.selectedItem) {
    if (_params.clock == nullptr)
        _params.clock = &Clock::system();
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);

    _valueLabel = textLabel(QString(), inputTextStyle().withColor(palette::white));
    _valueLabel->setObjectName(QStringLiteral("selectValue"));
    // Clicks pass through the label to the field's own release handler.
    _valueLabel->setAttribute(Qt::WA_TransparentForMouseEvents);

    _decorator = new InputDecorator(InputDecoration{}, _valueLabel, this);
    _decorator->setSuffix(new IconView(VantorAuraIcons::dropDown, 24, palette::white));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addSpacing(kTopGap);
    column->addWidget(_decorator);
    column->addStretch(1);
    showSelected();
}

AppSelectField::~AppSelectField() {
    // A dialog still open goes with the field; once the dialog is gone the QPointer is null.
    delete _dialog;
}

void AppSelectField::showSelected() {
    _valueLabel->setText(_selected.value_or(QString()));
}

void AppSelectField::open() {
    // One dialog at a time; a field without a window opens none.
    if (_dialog || window() == nullptr)
        return;
    QStringList values;
    for (const SelectItem& item : _params.items)
        values.append(item.value);
    QPointer<AppSelectField> self(this);
    // A choice arriving after the field is destroyed is dropped.
    _dialog = new SelectSearchDialog(window(), values, *_params.clock, [self](std::optional<QString> value) {
        if (self)
            self->onChosen(std::move(value));
    });
}

void AppSelectField::onChosen(std::optional<QString> value) {
    setFocus(Qt::OtherFocusReason);
    // No value means the list was closed without a choice; selection and error stay.
    if (!value)
        return;
    _selected = value;
    // An empty value is stored but not looked up; the controller keeps its text then, and also
    // when no item matches.
    if (!value->isEmpty()) {
        for (const SelectItem& item : _params.items) {
            if (item.value == *value) {
                if (_controller)
                    _controller->setText(item.text);
                break;
            }
        }
    }
    showSelected();
    // The form checks the field as soon as the user has chosen.
    validate();
}

bool AppSelectField::validate() {
    std::optional<QString> error;
    if (_params.validator)
        error = _params.validator(_selected);
    _decorator->setErrorText(error);
    // Valid when the decorator holds no error; with no validator that is always so.
    return !_decorator->errorText().has_value();
}

void AppSelectField::resetValidation() {
    _decorator->setErrorText(std::nullopt);
}

std::optional<QString> AppSelectField::errorText() const {
    return _decorator->errorText();
}

void AppSelectField::mousePressEvent(QMouseEvent* event) {
    // Accepting the press keeps the release coming to this field.
    event->accept();
}

void AppSelectField::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    // Opens only if the release lands on the decorator.
    if (event->button() == Qt::LeftButton && _decorator->geometry().contains(event->position().toPoint()))
        guarded(QStringLiteral("select field"), [this] { open(); });
}

void AppSelectField::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
        event->accept();
        guarded(QStringLiteral("select field"), [this] { open(); });
        return;
    }
    FormField::keyPressEvent(event);
}

void AppSelectField::focusInEvent(QFocusEvent* event) {
    FormField::focusInEvent(event);
    _decorator->setFocused(true);
}

void AppSelectField::focusOutEvent(QFocusEvent* event) {
    FormField::focusOutEvent(event);
    _decorator->setFocused(false);
}

}  // namespace kestrova
