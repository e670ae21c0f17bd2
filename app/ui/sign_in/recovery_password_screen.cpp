/*
 * Builds the standalone recovery page as an intro half and a form half inside an AuthCardFrame,
 * and sends the recovery request. submit() checks the e-mail field through validateForm over the
 * form. It then wraps a valid address in an Account and sends it through the account repository
 * inside the page's ScreenAction, whose busy flag blocks a second submit and feeds isLoading. A
 * successful send shows a success snack bar and replaces the page with the sign-in route, and the
 * Voltar link takes that same route at any time.
 */
#include "ui/sign_in/recovery_password_screen.h"

#include "app_router.h"
#include "app_services.h"
#include "core/api/action.h"
#include "core/async.h"
#include "core/formatters.h"
#include "models/api/account.h"
#include "router/stack_router.h"
#include "ui/sign_in/auth_card_frame.h"
#include "ui/sign_in/auth_card_style.h"
#include "widgets/feedback/snack_bar.h"
#include "widgets/form/app_text_field.h"
#include "core/text_editing_controller.h"
#include "widgets/screen_action.h"
#include "widgets/text_label.h"
#include "widgets/text_link_button.h"
#include "widgets/vantor_aura/buttons/elevated_button.h"
#include "widgets/vantor_aura/buttons/main_button.h"

#include <QLabel>
#include <QVBoxLayout>

namespace kestrova {

RecoveryPasswordScreen::RecoveryPasswordScreen(AppServices& services, StackRouter& router, QWidget* parent)
    : QWidget(parent),
      _router(router),
      _accountRepository(services.api, this, true),
      _action(new ScreenAction(this)),
      _email(new TextEditingController(QString(), this)) {
    setObjectName(RecoveryPasswordRoute::kName);

    auto* intro = new QWidget;
    intro->setObjectName(QStringLiteral("intro"));
    auto* introColumn = new QVBoxLayout(intro);
    introColumn->setContentsMargins(32, 40, 32, 40);
    introColumn->setSpacing(16);
    // The stretches above and below keep the title and subtitle vertically centred whatever the
    // half's height.
    introColumn->addStretch(1);
    const LabelOptions centred{.wordWrap = true, .alignment = Qt::AlignCenter};
    introColumn->addWidget(textLabel(QStringLiteral("Recupere sua senha"), auth_card_style::headline(44), centred));
    introColumn->addWidget(textLabel(QStringLiteral("Vamos te enviar um email com as instruções."),
                                     auth_card_style::body(18).withColor(auth_card_style::subtitle), centred));
    introColumn->addStretch(1);

    auto* half = new QWidget;
    half->setObjectName(QStringLiteral("formHalf"));
    auto* outer = new QVBoxLayout(half);
    outer->setContentsMargins(40, 40, 40, 40);
    _form = new QWidget;
    _form->setObjectName(QStringLiteral("recoveryForm"));
    auto* column = new QVBoxLayout(_form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(20);
    AppTextField::Params email;
    email.label = QStringLiteral("Email");
    email.controller = _email;
    // An empty field gets the required message; any other text goes to emailIsValid, whose result
    // (an error text or none) becomes the field's error.
    email.validator = [](const QString& text) -> std::optional<QString> {
        if (text.isEmpty())
            return QStringLiteral("Este campo é obrigatório");
        return emailIsValid(text);
    };
    auto* emailField = new AppTextField(email);
    emailField->setObjectName(QStringLiteral("email"));
    column->addWidget(emailField);

    // The click starts submit() detached, so the handler returns at once; the string labels the
    // detached task.
    _submit = mainButton(QStringLiteral("Recuperar senha"), auth_card_style::kRecoveryButton,
                         [this] { runDetached(this, submit(), QStringLiteral("password recovery")); });
    _submit->setObjectName(QStringLiteral("submit"));
    // The button is tied to the same ScreenAction that submit() runs its request through, with the
    // given loading text.
    _action->bindButton(_submit, QStringLiteral("carregando"));
    column->addWidget(_submit, 0, Qt::AlignHCenter);

    TextLinkButton::Params back;
    back.text = QStringLiteral("Voltar");
    back.style = auth_card_style::body(16, 700);
    back.color = auth_card_style::link;
    back.hoverColor = auth_card_style::linkHover;
    // Leaves without sending, by replacing this page's route with the sign-in route.
    back.onPressed = [this] { runDetached(this, _router.replace(LoginRoute()), QStringLiteral("sign-in page")); };
    auto* backButton = new TextLinkButton(back);
    backButton->setObjectName(QStringLiteral("back"));
    column->addWidget(backButton, 0, Qt::AlignHCenter);
    outer->addStretch(1);
    outer->addWidget(_form);
    outer->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    _frame = new AuthCardFrame(intro, half);
    layout->addWidget(_frame);
}

RecoveryPasswordScreen::~RecoveryPasswordScreen() = default;

bool RecoveryPasswordScreen::isLoading() const {
    return _action->isBusy();
}

QCoro::Task<> RecoveryPasswordScreen::submit() {
    // A press while a request is out, or a form that fails validation, ends the task before
    // anything is sent.
    if (_action->isBusy() || !validateForm(_form))
        co_return;
    // Sent exactly as typed.
    Account account(AccountFields{.email = _email->text()});
    // A refusal keeps the page as typed: the client's red snack bar has told why.
    QCoro::Task<std::optional<ActionEnd<std::monostate>>> sending =
        _action->run([this, account] { return _accountRepository.recoveryPassword(account); });
    const std::optional<ActionEnd<std::monostate>> outcome = co_await std::move(sending);
    // No outcome at all and an outcome without a value both end here, with no snack bar and no
    // navigation.
    if (!outcome || !outcome->value)
        co_return;
    // Only this success path clears the busy flag itself, before the snack bar and the route
    // change.
    _action->setBusy(false);
    throwSnackBar(this,
                  QStringLiteral("Caso seu e-mail esteja cadastrado em nossa base de dados, enviamos um link para "
                                 "recuperação de senha."),
                  feedback_colors::success, palette::white);
    // The route task is kept and awaited, so submit() finishes only when the replace task does.
    QCoro::Task<> toSignIn = _router.replace(LoginRoute());
    co_await std::move(toSignIn);
}

}  // namespace kestrova
