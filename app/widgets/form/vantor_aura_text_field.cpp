#include "widgets/form/vantor_aura_text_field.h"

#include "core/error_sink.h"
#include "theme/colors.h"
#include "theme/input_decoration.h"
#include "theme/vantor_aura/text_style.h"
#include "theme/vantor_aura/theme.h"
#include "widgets/form/input_decorator.h"
#include "widgets/form/obscure_toggle_button.h"
#include "widgets/form/text_editing_controller.h"
#include "widgets/icon_view.h"
#include "widgets/text_input_formatting.h"

#include <QAbstractButton>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>

namespace kestrova {

namespace {

const QColor kIconColor = withAlpha(palette::inputText, 128);

QWidget* prefixView(const VantorAuraTextField::Icon& icon) {
    const qreal size = VantorAuraTextField::kPrefixIconSize;
    if (const auto* glyph = std::get_if<char32_t>(&icon))
        return new IconView(*glyph, size, kIconColor);
    if (const auto* standard = std::get_if<StandardIcon>(&icon))
        return new IconView(*standard, size, kIconColor);
    return nullptr;
}

}  // namespace

VantorAuraTextField::VantorAuraTextField(Params params, QWidget* parent)
    : FormField(parent), _params(std::move(params)) {
    _controller = _params.controller ? _params.controller : new TextEditingController(QString(), this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    const TextStyle style = inputTextStyle();
    _lineEdit = new QLineEdit;
    _lineEdit->setFrame(false);
    _lineEdit->setFont(style.font());
    _lineEdit->setPlaceholderText(_params.hintText);
    _lineEdit->setAttribute(Qt::WA_MacShowFocusRect, false);
    QPalette colours = _lineEdit->palette();
    colours.setColor(QPalette::Text, style.resolvedColor(palette::inputText));
    colours.setColor(QPalette::PlaceholderText,
                     vantorAura().inputDecorationTheme.hintStyle.resolvedColor(withAlpha(palette::inputText, 64)));
    colours.setColor(QPalette::Base, palette::transparent);
    colours.setColor(QPalette::Window, palette::transparent);
    colours.setColor(QPalette::Highlight, withAlpha(palette::accentGreen, 120));
    colours.setColor(QPalette::HighlightedText, palette::white);
    _lineEdit->setPalette(colours);
    _lineEdit->setAutoFillBackground(false);
    _lineEdit->setEchoMode(_params.obscureText ? QLineEdit::Password : QLineEdit::Normal);
    _lineEdit->setText(_controller->text());
    _lineEdit->installEventFilter(this);

    _decorator =
        new InputDecorator(vantorAuraInputDecoration(std::nullopt, prefixView(_params.prefixIcon)), _lineEdit, this);
    column->addWidget(_decorator);
    if (_params.onToggleObscure) {
        _eye = new ObscureToggleButton(palette::inputText);
        _eye->setChecked(_params.obscureText);
        _decorator->setSuffix(_eye);
        connect(_eye, &QAbstractButton::clicked, this, [this] {
            // The owner decides; the eye follows what it decides.
            _eye->setChecked(isObscured());
            guarded(QStringLiteral("text field"), _params.onToggleObscure);
        });
    }

    if (!_params.inputFormatters.isEmpty())
        applyTextInputFormatters(_lineEdit, _params.inputFormatters);
    connect(_lineEdit, &QLineEdit::textChanged, this, [this] {
        if (_controller)
            _controller->setText(_lineEdit->text());
    });
    connect(_controller, &TextEditingController::textChanged, this, [this](const QString& text) {
        if (_lineEdit->text() != text)
            _lineEdit->setText(text);
    });
    connect(_lineEdit, &QLineEdit::returnPressed, this, [this] {
        if (_params.onSubmitted)
            guarded(QStringLiteral("text field"), _params.onSubmitted);
    });
}

bool VantorAuraTextField::isObscured() const {
    return _lineEdit->echoMode() == QLineEdit::Password;
}

void VantorAuraTextField::setObscureText(bool obscure) {
    _lineEdit->setEchoMode(obscure ? QLineEdit::Password : QLineEdit::Normal);
    if (_eye)
        _eye->setChecked(obscure);
}

bool VantorAuraTextField::validate() {
    std::optional<QString> error;
    if (_params.validator)
        error = _params.validator(_lineEdit->text());
    _decorator->setErrorText(error);
    return !_decorator->errorText().has_value();
}

void VantorAuraTextField::resetValidation() {
    _decorator->setErrorText(std::nullopt);
}

std::optional<QString> VantorAuraTextField::errorText() const {
    return _decorator->errorText();
}

bool VantorAuraTextField::eventFilter(QObject* watched, QEvent* event) {
    if (watched == _lineEdit) {
        if (event->type() == QEvent::FocusIn)
            _decorator->setFocused(true);
        else if (event->type() == QEvent::FocusOut)
            _decorator->setFocused(false);
    }
    return FormField::eventFilter(watched, event);
}

}  // namespace kestrova
