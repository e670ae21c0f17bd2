#include "ui/sign_in/recovery_password_screen.h"

#include "app_router.h"
#include "app_services.h"
#include "core/api/api_outcome.h"
#include "core/async.h"
#include "core/formatters.h"
#include "core/router/stack_router.h"
#include "models/api/account.h"
#include "theme/colors.h"
#include "theme/fonts.h"
#include "theme/vantor_aura/theme.h"
#include "ui/sign_in/auth_card_frame.h"
#include "widgets/feedback/snack_bar.h"
#include "widgets/form/app_text_field.h"
#include "widgets/form/text_editing_controller.h"
#include "widgets/text_link_button.h"
#include "widgets/vantor_aura/buttons/elevated_button.h"

#include <QLabel>
#include <QVBoxLayout>

namespace kestrova {

namespace {

QLabel* textLabel(const QString& text, const TextStyle& style, const QColor& colour) {
    auto* label = new QLabel(text);
    label->setFont(style.font());
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, colour);
    label->setPalette(colours);
    return label;
}

}  // namespace

RecoveryPasswordScreen::RecoveryPasswordScreen(AppServices& services, StackRouter& router, QWidget* parent)
    : QWidget(parent),
      _router(router),
      _accountRepository(services.api, QPointer<QWidget>(this), true),
      _email(new TextEditingController(QString(), this)) {
    setObjectName(RecoveryPasswordRoute::kName);

    auto* intro = new QWidget;
    intro->setObjectName(QStringLiteral("intro"));
    auto* introColumn = new QVBoxLayout(intro);
    introColumn->setContentsMargins(32, 40, 32, 40);
    introColumn->setSpacing(16);
    introColumn->addStretch(1);
    introColumn->addWidget(
        textLabel(QStringLiteral("Recupere sua senha"), vantorAura().displayMedium.withSize(44), palette::white));
    introColumn->addWidget(textLabel(QStringLiteral("Vamos te enviar um email com as instruções."),
                                     TextStyle{font_families::proximaNova, 18, 400}, palette::mutedIcon));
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
    email.validator = [](const QString& text) -> std::optional<QString> {
        if (text.isEmpty())
            return QStringLiteral("Este campo é obrigatório");
        return emailIsValid(text);
    };
    auto* emailField = new AppTextField(email);
    emailField->setObjectName(QStringLiteral("email"));
    column->addWidget(emailField);

    VantorAuraElevatedButton::Params submit;
    submit.color = palette::accentGreen;
    submit.contrastColor = palette::onAccent;
    submit.child = QStringLiteral("Recuperar senha");
    submit.size = QSize(200, 44);
    submit.onPressed = [this] { runDetached(this, this->submit(), QStringLiteral("password recovery")); };
    _submit = new VantorAuraElevatedButton(submit);
    _submit->setObjectName(QStringLiteral("submit"));
    column->addWidget(_submit, 0, Qt::AlignHCenter);

    TextLinkButton::Params back;
    back.text = QStringLiteral("Voltar");
    back.style = TextStyle{font_families::proximaNova, 16, 700};
    back.color = palette::mutedIcon;
    back.hoverColor = palette::white;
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

void RecoveryPasswordScreen::setLoading(bool loading) {
    _loading = loading;
    VantorAuraElevatedButton::Params params = _submit->params();
    params.child = loading ? QStringLiteral("carregando") : QStringLiteral("Recuperar senha");
    params.onPressed =
        loading ? std::function<void()>()
                : std::function<void()>([this] { runDetached(this, submit(), QStringLiteral("password recovery")); });
    _submit->setParams(params);
}

QCoro::Task<> RecoveryPasswordScreen::submit() {
    if (_loading || !validateForm(_form))
        co_return;
    // Sent exactly as typed.
    Account account(AccountFields{.email = _email->text()});
    setLoading(true);
    const QPointer<RecoveryPasswordScreen> alive(this);
    const std::function<void()> stopLoading = [alive] {
        if (alive) {
            alive->setLoading(false);
            throwUnexpectedErrorSnackBar(alive);
        }
    };
    // A refusal keeps the page as typed: the client's red snack bar has told why.
    const ApiOutcome<std::monostate> outcome =
        co_await outcomeOf(_accountRepository.recoveryPassword(account), stopLoading);
    if (!alive)
        co_return;
    setLoading(false);
    if (outcome.value) {
        throwSnackBar(this,
                      QStringLiteral("Caso seu e-mail esteja cadastrado em nossa base de dados, enviamos um link para "
                                     "recuperação de senha."),
                      feedback_colors::success, palette::white);
        co_await _router.replace(LoginRoute());
    }
}

}  // namespace kestrova
