#include "widgets/form/app_text_field.h"

#include "core/error_sink.h"
#include "theme/colors.h"
#include "theme/input_decoration.h"
#include "theme/vantor_aura/theme.h"
#include "widgets/form/input_decorator.h"
#include "widgets/form/text_editing_controller.h"
#include "widgets/text_input_formatting.h"
#include "widgets/vantor_aura/borders/input_border.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace kestrova {

namespace {

InputDecoration fieldDecoration(const QColor& fillColor) {
    InputDecoration decoration = inputDecoration();
    decoration.errorMaxLines = AppTextField::kErrorMaxLines;
    decoration.fillColor = fillColor;
    decoration.disabledBorder = std::make_shared<OutlineInputBorder>(BorderSide::solid(argb(0x00777E90), 1), 12);
    return decoration;
}

}  // namespace

AppTextField::AppTextField(Params params, QWidget* parent) : FormField(parent), _params(std::move(params)) {
    _controller = _params.controller ? _params.controller : new TextEditingController(QString(), this);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (!_params.label.isEmpty()) {
        _label = new QLabel(_params.label, this);
        _label->setObjectName(QStringLiteral("fieldLabel"));
        _label->setFont(vantorAura().bodyMedium.withWeight(500).font());
        QPalette colours = _label->palette();
        colours.setColor(QPalette::WindowText, palette::mutedLabel);
        _label->setPalette(colours);
        column->addWidget(_label);
    }
    column->addSpacing(kLabelGap);

    _lineEdit = new QLineEdit;
    _lineEdit->setFrame(false);
    _lineEdit->setFont(vantorAura().bodyMedium.font());
    _lineEdit->setEchoMode(_params.obscureText ? QLineEdit::Password : QLineEdit::Normal);
    _lineEdit->setAttribute(Qt::WA_MacShowFocusRect, false);
    QPalette colours = _lineEdit->palette();
    colours.setColor(QPalette::Text, palette::white);
    colours.setColor(QPalette::Base, palette::transparent);
    colours.setColor(QPalette::Window, palette::transparent);
    _lineEdit->setPalette(colours);
    _lineEdit->setAutoFillBackground(false);
    _lineEdit->setText(_controller->text());
    _lineEdit->installEventFilter(this);

    _decorator = new InputDecorator(fieldDecoration(_params.fillColor), _lineEdit, this);
    column->addWidget(_decorator);
    column->addStretch(1);

    if (!_params.inputFormatters.isEmpty())
        applyTextInputFormatters(_lineEdit, _params.inputFormatters);
    _lastNotified = _lineEdit->text();
    // After the formatters: what the user sees is what goes out.
    connect(_lineEdit, &QLineEdit::textEdited, this, [this] {
        const QString text = _lineEdit->text();
        if (_controller)
            _controller->setText(text);
        if (text == _lastNotified)
            return;
        _lastNotified = text;
        if (_params.onChanged)
            guarded(QStringLiteral("text field"), [&] { _params.onChanged(text); });
    });
    connect(_lineEdit, &QLineEdit::textChanged, this, [this] {
        // The field's text as it is now: a formatter may have changed it while this signal was
        // on its way.
        if (_controller)
            _controller->setText(_lineEdit->text());
    });
    connect(_controller, &TextEditingController::textChanged, this, [this](const QString& text) {
        if (_lineEdit->text() != text)
            _lineEdit->setText(text);
    });
    setEnabled(_params.enabled);
}

bool AppTextField::validate() {
    std::optional<QString> error;
    if (_params.validator)
        error = _params.validator(_lineEdit->text());
    _decorator->setErrorText(error);
    return !_decorator->errorText().has_value();
}

void AppTextField::resetValidation() {
    _decorator->setErrorText(std::nullopt);
}

std::optional<QString> AppTextField::errorText() const {
    return _decorator->errorText();
}

bool AppTextField::eventFilter(QObject* watched, QEvent* event) {
    if (watched == _lineEdit) {
        if (event->type() == QEvent::FocusIn)
            _decorator->setFocused(true);
        else if (event->type() == QEvent::FocusOut)
            _decorator->setFocused(false);
    }
    return FormField::eventFilter(watched, event);
}

void AppTextField::changeEvent(QEvent* event) {
    FormField::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        _decorator->update();
}

}  // namespace kestrova
