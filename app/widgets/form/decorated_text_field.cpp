/*
 * Base of the form's text fields: builds a frameless, see-through QLineEdit, keeps it in step with
 * a TextEditingController, validates its text into the InputDecorator and forwards its focus to
 * that decorator. A subclass creates _decorator, which validate, resetValidation and errorText use
 * directly, and calls followController to start the two-way text sync.
 */
#include "widgets/form/decorated_text_field.h"

#include "theme/colors.h"
#include "widgets/form/input_decorator.h"
#include "core/text_editing_controller.h"
#include "widgets/text_input_formatting.h"

#include <QEvent>
#include <QLineEdit>

namespace kestrova {

DecoratedTextField::DecoratedTextField(TextEditingController* controller, Validator validator, QWidget* parent)
    : FormField(parent), _validator(std::move(validator)) {
    // Without a controller it makes its own, parented to itself; as a QPointer, _controller
    // becomes null if the controller is destroyed.
    _controller = controller ? controller : new TextEditingController(QString(), this);
    _lineEdit = new QLineEdit;
    _lineEdit->setFrame(false);
    _lineEdit->setAttribute(Qt::WA_MacShowFocusRect, false);
    QPalette colours = _lineEdit->palette();
    colours.setColor(QPalette::Base, palette::transparent);
    colours.setColor(QPalette::Window, palette::transparent);
    _lineEdit->setPalette(colours);
    _lineEdit->setAutoFillBackground(false);
    // The line edit starts from the controller's text.
    _lineEdit->setText(_controller->text());
    // Routes the line edit's focus events to eventFilter below.
    _lineEdit->installEventFilter(this);
}

TextEditingController* DecoratedTextField::controller() const {
    return _controller;
}

void DecoratedTextField::followController(const QList<std::shared_ptr<const TextInputFormatter>>& formatters) {
    // Formatters are installed before connecting, so textChanged carries the formatted text.
    if (!formatters.isEmpty())
        applyTextInputFormatters(_lineEdit, formatters);
    connect(_lineEdit, &QLineEdit::textChanged, this, [this] {
        // The field's text as it is now: a formatter may have changed it while this signal was
        // on its way.
        if (_controller)
            _controller->setText(_lineEdit->text());
    });
    // Setting only when the text differs stops an update that the line edit itself caused from
    // coming back to it.
    connect(_controller, &TextEditingController::textChanged, this, [this](const QString& text) {
        if (_lineEdit->text() != text)
            _lineEdit->setText(text);
    });
}

bool DecoratedTextField::validate() {
    std::optional<QString> error;
    if (_validator)
        error = _validator(_lineEdit->text());
    _decorator->setErrorText(error);
    // Reads the decorator's stored value back, since it turns an empty message into none.
    return !_decorator->errorText().has_value();
}

void DecoratedTextField::resetValidation() {
    _decorator->setErrorText(std::nullopt);
}

std::optional<QString> DecoratedTextField::errorText() const {
    return _decorator->errorText();
}

bool DecoratedTextField::eventFilter(QObject* watched, QEvent* event) {
    // _decorator can still be null while the look is building it.
    if (watched == _lineEdit && _decorator) {
        if (event->type() == QEvent::FocusIn)
            _decorator->setFocused(true);
        else if (event->type() == QEvent::FocusOut)
            _decorator->setFocused(false);
    }
    return FormField::eventFilter(watched, event);
}

}  // namespace kestrova
