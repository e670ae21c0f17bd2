/*
 * Builds the themed text field. The constructor styles the line edit it inherits from
 * DecoratedTextField with the input text style and palette, and wraps it in an InputDecorator with
 * an optional prefix icon. It adds an eye button only when onToggleObscure is set. The line edit's
 * echo mode is the one record of whether the text is hidden: isObscured reads it, and
 * setObscureText writes it and brings the eye in line.
 */
#include "widgets/form/vantor_aura_text_field.h"

#include "core/error_sink.h"
#include "theme/colors.h"
#include "theme/input_decoration.h"
#include "theme/vantor_aura/text_style.h"
#include "theme/vantor_aura/theme.h"
#include "widgets/form/input_decorator.h"
#include "widgets/form/obscure_toggle_button.h"
#include "widgets/icon_view.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>

namespace kestrova {

namespace {

const QColor kIconColor = withAlpha(palette::inputText, 128);

// Makes the prefix view from whichever alternative the variant holds; for std::monostate it
// returns null, so the decoration gets no prefix.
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
    : DecoratedTextField(params.controller, params.validator, parent), _params(std::move(params)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    const TextStyle style = inputTextStyle();
    _lineEdit->setFont(style.font());
    _lineEdit->setPlaceholderText(_params.hintText);
    QPalette colours = _lineEdit->palette();
    colours.setColor(QPalette::Text, style.resolvedColor(palette::inputText));
    colours.setColor(QPalette::PlaceholderText,
                     vantorAura().inputDecorationTheme.hintStyle.resolvedColor(withAlpha(palette::inputText, 64)));
    colours.setColor(QPalette::Highlight, withAlpha(palette::accentGreen, 120));
    colours.setColor(QPalette::HighlightedText, palette::white);
    _lineEdit->setPalette(colours);
    _lineEdit->setEchoMode(_params.obscureText ? QLineEdit::Password : QLineEdit::Normal);

    _decorator =
        new InputDecorator(vantorAuraInputDecoration(std::nullopt, prefixView(_params.prefixIcon)), _lineEdit, this);
    column->addWidget(_decorator);
    if (_params.onToggleObscure) {
        _eye = new ObscureToggleButton(palette::inputText);
        // The eye starts out matching the echo mode chosen from Params.
        _eye->setChecked(_params.obscureText);
        _decorator->setSuffix(_eye);
        // Whatever state the click left the eye in is replaced by the current echo mode before the
        // owner's callback runs, so a callback that never calls setObscureText leaves the eye
        // unchanged.
        connect(_eye, &QAbstractButton::clicked, this, [this] {
            // The owner decides; the eye follows what it decides.
            _eye->setChecked(isObscured());
            guarded(QStringLiteral("text field"), _params.onToggleObscure);
        });
    }

    followController(_params.inputFormatters);
    // Enter calls onSubmitted only when it is set; otherwise Enter does nothing here.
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
    // _eye is null when no onToggleObscure was given, and the echo mode then changes with no
    // button to update.
    if (_eye)
        _eye->setChecked(obscure);
}

}  // namespace kestrova
