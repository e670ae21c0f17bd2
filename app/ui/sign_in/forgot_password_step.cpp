/*
 * Builds the recovery step: one e-mail field bound to the page's shared e-mail controller, and a
 * send button. Pressing Enter in the field or pressing the button both start
 * LoginScreen::forgotPassword without waiting for it, and the button is bound to the page's action
 * with its busy label.
 */
#include "ui/sign_in/forgot_password_step.h"

#include "core/async.h"
#include "core/formatters.h"
#include "theme/vantor_aura_icons.h"
#include "ui/sign_in/login_screen.h"
#include "ui/sign_in/login_style.h"
#include "ui/sign_in/registration_form.h"
#include "widgets/form/vantor_aura_text_field.h"
#include "widgets/screen_action.h"
#include "widgets/vantor_aura/buttons/elevated_button.h"
#include "widgets/vantor_aura/buttons/main_button.h"

#include <QVBoxLayout>

namespace kestrova {

ForgotPasswordStep::ForgotPasswordStep(LoginScreen& page, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("forgotPasswordForm"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(24);

    // The page is captured by reference; the step is built by the page for its own switcher.
    const auto send = [&page] { runDetached(&page, page.forgotPassword(), QStringLiteral("password recovery")); };
    VantorAuraTextField::Params email;
    email.hintText = QStringLiteral("Seu e-mail");
    email.prefixIcon = VantorAuraIcons::email;
    email.controller = page.state().email;
    email.validator = [](const QString& text) -> std::optional<QString> {
        // An empty field gets the required message first; only a filled one is checked as an
        // e-mail.
        if (auto error = registration::required(text))
            return error;
        // The check runs on the lowercased text, while forgotPassword sends the text as typed.
        return emailIsValid(text.toLower());
    };
    email.onSubmitted = send;
    auto* emailField = new VantorAuraTextField(email);
    emailField->setObjectName(QStringLiteral("email"));
    layout->addWidget(emailField);

    VantorAuraElevatedButton* button = mainButton(QStringLiteral("ENVIAR VERIFICAÇÃO"), login_style::kLongButton, send);
    button->setObjectName(QStringLiteral("mainButton"));
    // While the page's action is busy, the button is tied to it with the label "CARREGANDO".
    page.action().bindButton(button, QStringLiteral("CARREGANDO"));
    layout->addWidget(button, 0, Qt::AlignLeft);
}

}  // namespace kestrova
