/*
 * Builds the account-creation page from two halves: an intro with the slogan, logo, social and
 * help links, and a scrolling form whose fields write into the page's registration state. The
 * screen's event filter validates each text field when it loses focus, and the whole form is
 * validated again on submit. A valid form opens a confirmation dialog, and confirming calls
 * registerAccount through a guarded pointer. registerAccount collects the entries and hands them
 * to registration::createAccount with the field-error map, then on success shows a snack bar and
 * replaces the page with the sign-in route. The page's ScreenAction carries the one busy flag that
 * blocks repeated requests and feeds isLoading.
 */
#include "ui/sign_in/register_screen.h"

#include "app_router.h"
#include "app_services.h"
#include "core/api/action.h"
#include "core/api/custom_api_error.h"
#include "core/app_config.h"
#include "core/async.h"
#include "core/url_launcher.h"
#include "models/api/account.h"
#include "router/stack_router.h"
#include "ui/dialogs/transaction_alert_dialog.h"
#include "ui/sign_in/auth_card_frame.h"
#include "ui/sign_in/auth_card_style.h"
#include "ui/sign_in/registration_form.h"
#include "widgets/feedback/open_link.h"
#include "widgets/feedback/snack_bar.h"
#include "widgets/form/app_text_field.h"
#include "widgets/form/checkbox_form_field.h"
#include "widgets/form/input_decorator.h"
#include "widgets/form/obscure_toggle_button.h"
#include "core/text_editing_controller.h"
#include "widgets/screen_action.h"
#include "widgets/scroll_list.h"
#include "widgets/svg_button.h"
#include "widgets/text_label.h"
#include "widgets/text_link_button.h"
#include "widgets/vantor_aura/buttons/elevated_button.h"
#include "widgets/vantor_aura/buttons/main_button.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kestrova {

namespace {

const QString kSlogan = QStringLiteral("PLAY YOUR GAME. WIN FOR REAL.");

// Opens a link only when the system says it can; a browser that then fails to open says so.
void openIfPossible(QWidget* context, const QString& link) {
    if (url_launcher::isOpenable(QUrl(link, QUrl::StrictMode)))
        openLinkOrExplain(context, link);
}

// Starts the registration of a page that may be gone by the time the player confirms.
QCoro::Task<> registerIfShown(QPointer<RegisterScreen> page) {
    // The QPointer becomes null once the page is destroyed, so confirming after the page is gone
    // finishes without doing anything.
    if (page)
        co_await page->registerAccount();
}

}  // namespace

RegisterScreen::RegisterScreen(AppServices& services, StackRouter& router, QWidget* parent)
    : QWidget(parent),
      _services(services),
      _router(router),
      _state(this),
      _accountRepository(services.api, this, true),
      _action(new ScreenAction(this)) {
    setObjectName(RegisterRoute::kName);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // buildForm is what sets _form and _submit, which submitWithDialog and registerAccount use
    // later, so both halves are built before the frame takes them.
    _frame = new AuthCardFrame(buildIntro(), buildForm());
    layout->addWidget(_frame);
}

RegisterScreen::~RegisterScreen() = default;

bool RegisterScreen::isLoading() const {
    return _action->isBusy();
}

QWidget* RegisterScreen::buildIntro() {
    auto* intro = new QWidget;
    intro->setObjectName(QStringLiteral("intro"));
    auto* column = new QVBoxLayout(intro);
    column->setContentsMargins(40, 40, 40, 40);
    column->setSpacing(16);
    column->addStretch(1);
    const LabelOptions centred{.wordWrap = true, .alignment = Qt::AlignCenter};
    column->addWidget(textLabel(QStringLiteral("Crie uma conta"), auth_card_style::headline(48), centred));
    column->addWidget(textLabel(kSlogan, auth_card_style::slogan(), centred));
    auto* logo = new QLabel;
    logo->setObjectName(QStringLiteral("logo"));
    // The logo is scaled to fit a kLogoSize square, keeping its proportions, with smooth
    // filtering.
    logo->setPixmap(QPixmap(QStringLiteral(":/assets/images/logo.png"))
                        .scaled(auth_card_style::kLogoSize, auth_card_style::kLogoSize, Qt::KeepAspectRatio,
                                Qt::SmoothTransformation));
    logo->setAlignment(Qt::AlignCenter);
    column->addWidget(logo);

    auto* icons = new QWidget;
    auto* iconRow = new QHBoxLayout(icons);
    iconRow->setContentsMargins(0, 0, 0, 0);
    iconRow->setSpacing(20);
    iconRow->addStretch(1);
    auto* instagram =
        new SvgButton(QStringLiteral(":/assets/images/icons/instagram.svg"), auth_card_style::kSocialIconSize,
                      [this] { openIfPossible(this, AppConfig::current().instagramUrl); });
    instagram->setObjectName(QStringLiteral("instagram"));
    auto* discord = new SvgButton(QStringLiteral(":/assets/images/icons/discord.svg"), auth_card_style::kSocialIconSize,
                                  [this] { openIfPossible(this, AppConfig::current().discordInviteUrl); });
    discord->setObjectName(QStringLiteral("discord"));
    iconRow->addWidget(instagram);
    iconRow->addWidget(discord);
    iconRow->addStretch(1);
    column->addWidget(icons);

    auto* help = new QWidget;
    auto* helpRow = new QHBoxLayout(help);
    helpRow->setContentsMargins(0, 0, 0, 0);
    helpRow->setSpacing(8);
    helpRow->addStretch(1);
    // The help icon and the help text both open the Discord invite, the same link as the Discord
    // icon.
    auto* helpIcon =
        new SvgButton(QStringLiteral(":/assets/images/icons/help-icon.svg"), auth_card_style::kHelpIconSize,
                      [this] { openIfPossible(this, AppConfig::current().discordInviteUrl); });
    helpRow->addWidget(helpIcon);
    TextLinkButton::Params helpText;
    helpText.text = QStringLiteral("Precisa de ajuda?");
    helpText.style = auth_card_style::body(16, 700);
    helpText.color = auth_card_style::text;
    helpText.onPressed = [this] { openIfPossible(this, AppConfig::current().discordInviteUrl); };
    auto* helpLink = new TextLinkButton(helpText);
    helpLink->setObjectName(QStringLiteral("help"));
    helpRow->addWidget(helpLink);
    helpRow->addStretch(1);
    column->addWidget(help);
    column->addStretch(1);
    return intro;
}

AppTextField* RegisterScreen::field(const QString& name, const QString& label, TextEditingController* controller,
                                    std::function<std::optional<QString>(const QString&)> validator,
                                    std::shared_ptr<const TextInputFormatter> formatter) {
    AppTextField::Params params;
    params.label = label;
    // A null formatter adds no input formatter to the field.
    if (formatter)
        params.inputFormatters = {formatter};
    params.controller = controller;
    params.validator = std::move(validator);
    auto* view = new AppTextField(params);
    view->setObjectName(name);
    // Each field speaks up as soon as the player leaves it.
    view->lineEdit()->installEventFilter(this);
    // The property points from the line edit back to its AppTextField; the line edit is what
    // receives focus events, and eventFilter uses this property to find the field to validate.
    view->lineEdit()->setProperty("registerField", QVariant::fromValue<QObject*>(view));
    return view;
}

void RegisterScreen::addObscureToggle(AppTextField* view, bool& flag) {
    // flag is a member of _state, so the pointer taken below lives as long as the screen; the
    // connection uses the screen as context and is dropped with it.
    auto* eye = new ObscureToggleButton(auth_card_style::text);
    eye->setObjectName(QStringLiteral("obscureToggle"));
    // The eye starts checked when the text is hidden: with flag true the echo mode is Password and
    // the eye is checked, and a click flips flag to false, unchecks the eye and shows the text.
    eye->setChecked(flag);
    view->lineEdit()->setEchoMode(flag ? QLineEdit::Password : QLineEdit::Normal);
    view->decorator()->setSuffix(eye);
    bool* state = &flag;
    QPointer<AppTextField> target(view);
    connect(eye, &QAbstractButton::clicked, this, [state, target, eye] {
        *state = !*state;
        eye->setChecked(*state);
        // The target is checked before use in case the field has been destroyed while the eye
        // still exists.
        if (target)
            target->lineEdit()->setEchoMode(*state ? QLineEdit::Password : QLineEdit::Normal);
    });
}

bool RegisterScreen::eventFilter(QObject* watched, QEvent* event) {
    // Only focus loss matters here; an object without the registerField property yields null, the
    // cast fails and nothing is validated.
    if (event->type() == QEvent::FocusOut) {
        if (auto* view = qobject_cast<AppTextField*>(watched->property("registerField").value<QObject*>()))
            view->validate();
    }
    // The event is always passed on and never consumed, so the line edit's own focus handling is
    // unchanged.
    return QWidget::eventFilter(watched, event);
}

QWidget* RegisterScreen::buildForm() {
    auto* half = new QWidget;
    half->setObjectName(QStringLiteral("formHalf"));
    auto* outer = new QVBoxLayout(half);
    outer->setContentsMargins(32, 32, 20, 32);
    auto* scroll = transparentScrollArea();
    outer->addWidget(scroll);

    _form = new QWidget;
    _form->setObjectName(QStringLiteral("registerForm"));
    _form->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(_form);
    column->setContentsMargins(0, 0, 12, 0);
    column->setSpacing(12);

    // Every validator reads this same map, which createAccount receives and submitWithDialog
    // clears before each attempt.
    const registration::FieldErrors& errors = _state.fieldErrors;
    column->addWidget(
        field(QStringLiteral("email"), QStringLiteral("Email"), _state.email, registration::email(errors)));
    column->addWidget(field(QStringLiteral("emailConfirmation"), QStringLiteral("Confirmação de email"),
                            _state.emailConfirmation, registration::emailConfirmation(*_state.email, errors)));
    AppTextField* cpf =
        field(QStringLiteral("cpf"), QStringLiteral("CPF"), _state.cpf, registration::cpf(errors), _state.cpfMask);
    column->addWidget(cpf);
    AppTextField* birthDate =
        field(QStringLiteral("birthDate"), QStringLiteral("Data de nascimento"), _state.birthDate,
              registration::birthDate(errors),
              std::make_shared<MaskTextInputFormatter>(QString::fromLatin1(registration::kBirthDateMask)));
    column->addWidget(birthDate);
    AppTextField* password = field(QStringLiteral("password"), QStringLiteral("Crie uma senha"), _state.password,
                                   registration::password(errors));
    // The toggle is added after field() because it needs the field's line edit and decorator to be
    // built.
    addObscureToggle(password, _state.obscurePassword);
    column->addWidget(password);
    AppTextField* confirmation =
        field(QStringLiteral("passwordConfirmation"), QStringLiteral("Confirmar senha"), _state.passwordConfirmation,
              registration::passwordConfirmation(*_state.password, errors));
    addObscureToggle(confirmation, _state.obscureConfirmation);
    column->addWidget(confirmation);

    CheckboxFormField::Params termsBox;
    termsBox.title = registration::termsTitle(auth_card_style::body(14).withColor(auth_card_style::text), this);
    // An unticked box fails with the message and a ticked one passes; the age box below follows
    // the same rule.
    termsBox.validator = [](bool value) -> std::optional<QString> {
        if (!value)
            return QStringLiteral("Aceite de termo obrigatório");
        return std::nullopt;
    };
    auto* termsField = new CheckboxFormField(termsBox);
    termsField->setObjectName(QStringLiteral("terms"));
    column->addWidget(termsField);
    CheckboxFormField::Params ageBox;
    ageBox.title = textLabel(QStringLiteral("Eu declaro que tenho 18 anos ou mais."),
                             auth_card_style::body(14).withColor(auth_card_style::text), {.wordWrap = true});
    ageBox.validator = [](bool value) -> std::optional<QString> {
        if (!value)
            return QStringLiteral("Você deve ter mais que 18 anos");
        return std::nullopt;
    };
    auto* ageField = new CheckboxFormField(ageBox);
    ageField->setObjectName(QStringLiteral("age"));
    column->addWidget(ageField);

    _submit =
        mainButton(QStringLiteral("Criar conta"), auth_card_style::kRegisterButton, [this] { submitWithDialog(); });
    _submit->setObjectName(QStringLiteral("submit"));
    // Bound to the same action whose busy flag submitWithDialog and registerAccount check.
    _action->bindButton(_submit, QStringLiteral("Carregando"));
    column->addSpacing(4);
    column->addWidget(_submit, 0, Qt::AlignHCenter);

    auto* login = new QWidget;
    auto* loginRow = new QHBoxLayout(login);
    loginRow->setContentsMargins(0, 0, 0, 0);
    loginRow->setSpacing(6);
    loginRow->addStretch(1);
    loginRow->addWidget(textLabel(QStringLiteral("Já possui uma conta?"),
                                  auth_card_style::body(15).withColor(auth_card_style::mutedText), {.wordWrap = true}));
    TextLinkButton::Params loginLink;
    loginLink.text = QStringLiteral("Login");
    loginLink.style = auth_card_style::body(15, 700);
    loginLink.color = auth_card_style::accentLink;
    // Leaves for the sign-in page by replacing this page's route.
    loginLink.onPressed = [this] { runDetached(this, _router.replace(LoginRoute()), QStringLiteral("sign-in page")); };
    auto* loginButton = new TextLinkButton(loginLink);
    loginButton->setObjectName(QStringLiteral("login"));
    loginRow->addWidget(loginButton);
    loginRow->addStretch(1);
    column->addWidget(login);

    setTransparentWidget(scroll, _form);
    return half;
}

void RegisterScreen::submitWithDialog() {
    // Errors kept from an earlier attempt are cleared first, so validateForm judges only the
    // current entries.
    _state.fieldErrors.clear();
    if (_action->isBusy() || !validateForm(_form))
        return;
    const QPointer<RegisterScreen> self(this);
    // The callback holds only a QPointer to the page, so a page destroyed while the dialog is open
    // is never touched.
    auto* dialog = new TransactionAlertDialog(_router, window(), [self] { return registerIfShown(self); });
    runDetached(
        this, _router.pushDialog(dialog), [](const std::optional<QVariant>&) {}, QStringLiteral("confirmation dialog"));
}

QCoro::Task<> RegisterScreen::registerAccount() {
    // Checked again here because the dialog calls this later, when a request may already be
    // running.
    if (_action->isBusy())
        co_return;
    const registration::Entries entries{.email = _state.email->text(),
                                        .cpfDigits = _state.cpfMask->unmaskText(_state.cpf->text()),
                                        .birthDate = _state.birthDate->text(),
                                        .password = _state.password->text(),
                                        .passwordConfirmation = _state.passwordConfirmation->text()};
    // createAccount gets the action, repository, session, error map and form; a false result ends
    // the task with no snack bar and no navigation.
    const bool created = co_await registration::createAccount(this, *_action, _accountRepository, _services.session,
                                                              entries, _state.fieldErrors, _form);
    if (!created)
        co_return;
    throwSnackBar(this, QStringLiteral("Agora é só fazer login na sua conta da ks."), feedback_colors::success,
                  palette::white);
    // Success clears the busy flag here, after the snack bar and before the route replaces the
    // page.
    _action->setBusy(false);
    QCoro::Task<> toSignIn = _router.replace(LoginRoute());
    // Awaited so registerAccount finishes only when the replace task does.
    co_await std::move(toSignIn);
}

}  // namespace kestrova
