/*
 * Builds the sign-in page's first step on the page's shared AccountFormState, so e-mail, password,
 * obscure flag and server errors carry over between steps. Enter in the e-mail moves focus to the
 * password. Enter in the password and the ENTRAR button both start the page's login without
 * waiting on it. The two links below switch the page to the forgot-password and register steps.
 */
#include "ui/sign_in/sign_in_step.h"

#include "core/async.h"
#include "theme/vantor_aura_icons.h"
#include "ui/sign_in/login_screen.h"
#include "ui/sign_in/login_style.h"
#include "ui/sign_in/registration_form.h"
#include "widgets/form/vantor_aura_text_field.h"
#include "widgets/screen_action.h"
#include "widgets/text_label.h"
#include "widgets/text_link_button.h"
#include "widgets/vantor_aura/buttons/elevated_button.h"
#include "widgets/vantor_aura/buttons/main_button.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace kestrova {

SignInStep::SignInStep(LoginScreen& page, QWidget* parent) : QWidget(parent) {
    namespace style = login_style;
    setObjectName(QStringLiteral("loginForm"));
    AccountFormState& state = page.state();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);

    VantorAuraTextField::Params email;
    email.hintText = QStringLiteral("Seu e-mail");
    email.prefixIcon = VantorAuraIcons::email;
    email.controller = state.email;
    email.validator = registration::email(state.fieldErrors);
    // _password is a QPointer assigned further down, so the check skips a field that is not there
    // yet or has been destroyed.
    email.onSubmitted = [this] {
        if (_password)
            _password->lineEdit()->setFocus(Qt::TabFocusReason);
    };
    auto* emailField = new VantorAuraTextField(email);
    emailField->setObjectName(QStringLiteral("email"));
    layout->addWidget(emailField);

    // The page is the detached task's context; both ways of signing in share this one lambda.
    const auto signIn = [&page] { runDetached(&page, page.login(), QStringLiteral("sign-in")); };
    VantorAuraTextField::Params password;
    password.hintText = QStringLiteral("Sua senha");
    password.prefixIcon = VantorAuraIcons::password;
    password.controller = state.password;
    password.obscureText = state.obscurePassword;
    // Lighter than the registration password check: no length rule, only presence and then the
    // server's word under "password".
    password.validator = [&state](const QString& text) -> std::optional<QString> {
        if (auto error = registration::required(text))
            return error;
        return state.fieldErrors.contains(QStringLiteral("password"))
                   ? std::optional<QString>(state.fieldErrors.value(QStringLiteral("password")))
                   : std::nullopt;
    };
    password.onSubmitted = signIn;
    // Flips the shared flag, so the register step starts with the same choice.
    password.onToggleObscure = [this, &state] {
        state.obscurePassword = !state.obscurePassword;
        if (_password)
            _password->setObscureText(state.obscurePassword);
    };
    _password = new VantorAuraTextField(password);
    _password->setObjectName(QStringLiteral("password"));
    layout->addWidget(_password);

    TextLinkButton::Params forgot;
    forgot.text = QStringLiteral("esqueci minha senha");
    forgot.style = style::body(15, 500);
    forgot.color = style::link;
    forgot.hoverColor = style::linkHover;
    forgot.underline = true;
    forgot.onPressed = [&page] { page.changeStep(LoginStep::forgotPassword); };
    auto* forgotButton = new TextLinkButton(forgot);
    forgotButton->setObjectName(QStringLiteral("forgotPassword"));
    layout->addWidget(forgotButton, 0, Qt::AlignRight);

    layout->addSpacing(8);
    VantorAuraElevatedButton* enter = mainButton(QStringLiteral("ENTRAR"), style::kIconButton, signIn,
                                                 ButtonIcon::of(VantorAuraIcons::proceed, style::kButtonIconSize));
    enter->setObjectName(QStringLiteral("mainButton"));
    // Hands the button and its text to the page's action, the same binding the register step
    // makes.
    page.action().bindButton(enter, QStringLiteral("CARREGANDO"));
    layout->addWidget(enter, 0, Qt::AlignLeft);
    layout->addSpacing(16);

    auto* signUp = new QWidget;
    auto* signUpRow = new QHBoxLayout(signUp);
    signUpRow->setContentsMargins(0, 0, 0, 0);
    signUpRow->setSpacing(6);
    signUpRow->addWidget(textLabel(QStringLiteral("Não tem uma conta?"), style::body(16).withColor(style::mutedText)));
    TextLinkButton::Params create;
    create.text = QStringLiteral("Cadastre-se");
    create.style = style::body(16, 700);
    create.color = style::accentLink;
    create.underline = true;
    // Goes to the step with the registration form, which reads the same state and so keeps the
    // e-mail typed here.
    create.onPressed = [&page] { page.changeStep(LoginStep::registerWithEmail); };
    auto* createButton = new TextLinkButton(create);
    createButton->setObjectName(QStringLiteral("signUp"));
    signUpRow->addWidget(createButton);
    signUpRow->addStretch(1);
    layout->addWidget(signUp);
}

}  // namespace kestrova
