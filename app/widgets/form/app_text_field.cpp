/*
 * A labelled text field: an optional label above a QLineEdit wrapped in an InputDecorator, using
 * the theme's input decoration with a given fill colour, an error line limit and an invisible
 * disabled border. Each user edit goes to the controller first, then to onChanged only when the
 * text differs from the last text reported. _lastNotified is taken after followController, so the
 * text the line edit holds then is never reported as a change.
 */
#include "widgets/form/app_text_field.h"

#include "core/error_sink.h"
#include "theme/borders/input_border.h"
#include "theme/colors.h"
#include "theme/input_decoration.h"
#include "theme/vantor_aura/theme.h"
#include "widgets/form/input_decorator.h"
#include "core/text_editing_controller.h"
#include "widgets/text_label.h"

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
    decoration.disabledBorder =
        std::make_shared<OutlineInputBorder>(BorderSide::solid(withAlpha(palette::mutedLabel, 0), 1), 12);
    return decoration;
}

}  // namespace

AppTextField::AppTextField(Params params, QWidget* parent)
    : DecoratedTextField(params.controller, params.validator, parent), _params(std::move(params)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (!_params.label.isEmpty()) {
        _label =
            textLabel(_params.label, vantorAura().bodyMedium.withWeight(500).withColor(palette::mutedLabel), {}, this);
        _label->setObjectName(QStringLiteral("fieldLabel"));
        column->addWidget(_label);
    }
    // The gap stays even without a label, so fields line up.
    column->addSpacing(kLabelGap);

    _lineEdit->setFont(vantorAura().bodyMedium.font());
    _lineEdit->setEchoMode(_params.obscureText ? QLineEdit::Password : QLineEdit::Normal);
    QPalette colours = _lineEdit->palette();
    colours.setColor(QPalette::Text, palette::white);
    _lineEdit->setPalette(colours);

    _decorator = new InputDecorator(fieldDecoration(_params.fillColor), _lineEdit, this);
    column->addWidget(_decorator);
    column->addStretch(1);

    followController(_params.inputFormatters);
    _lastNotified = _lineEdit->text();
    connect(_lineEdit, &QLineEdit::textEdited, this, [this] {
        // The controller first, for listeners that read it.
        const QString text = _lineEdit->text();
        if (_controller)
            _controller->setText(text);
        // An edit that ends with the same text as last reported updates the controller but not
        // onChanged.
        if (text == _lastNotified)
            return;
        _lastNotified = text;
        if (_params.onChanged)
            guarded(QStringLiteral("text field"), [&] { _params.onChanged(text); });
    });
    setEnabled(_params.enabled);
}

void AppTextField::changeEvent(QEvent* event) {
    FormField::changeEvent(event);
    // The decorator repaints, since its border differs when disabled.
    if (event->type() == QEvent::EnabledChange)
        _decorator->update();
}

}  // namespace kestrova
