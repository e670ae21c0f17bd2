#include "ui/sign_in/register_screen.h"

#include "app_router.h"
#include "app_services.h"
#include "core/api/api_outcome.h"
#include "core/api/custom_api_error.h"
#include "core/app_config.h"
#include "core/async.h"
#include "core/formatters.h"
#include "core/router/stack_router.h"
#include "core/url_launcher.h"
#include "models/api/account.h"
#include "theme/colors.h"
#include "theme/fonts.h"
#include "theme/vantor_aura/theme.h"
#include "ui/sign_in/auth_card_frame.h"
#include "ui/dialogs/transaction_alert_dialog.h"
#include "ui/sign_in/registration_form.h"
#include "widgets/feedback/open_link.h"
#include "widgets/feedback/snack_bar.h"
#include "widgets/form/app_text_field.h"
#include "widgets/form/checkbox_form_field.h"
#include "widgets/form/input_decorator.h"
#include "widgets/form/obscure_toggle_button.h"
#include "widgets/form/text_editing_controller.h"
#include "widgets/text_link_button.h"
#include "widgets/thin_scroll_bar.h"
#include "widgets/vantor_aura/buttons/elevated_button.h"

#include <QAbstractButton>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QSvgRenderer>
#include <QVBoxLayout>

#include <stdexcept>

namespace kestrova {

namespace {

constexpr QColor kLinkBlue = argb(0xFF2196F3);
const QString kSlogan = QStringLiteral("PLAY YOUR GAME. WIN FOR REAL.");

QLabel* textLabel(const QString& text, const TextStyle& style, const QColor& colour) {
    auto* label = new QLabel(text);
    label->setFont(style.font());
    label->setWordWrap(true);
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, colour);
    colours.setColor(QPalette::Link, kLinkBlue);
    label->setPalette(colours);
    return label;
}

TextStyle body(qreal size, int weight = 400) {
    return TextStyle{font_families::proximaNova, size, weight};
}

// Opens a link only when the system says it can; a browser that then fails to open says so.
void openIfPossible(QWidget* context, const QString& link) {
    if (url_launcher::isOpenable(QUrl(link, QUrl::StrictMode)))
        openLinkOrExplain(context, link);
}

// An SVG icon that acts as a button.
class SvgButton : public QAbstractButton {
public:
    SvgButton(const QString& path, int size, std::function<void()> onPressed)
        : _renderer(path), _size(size), _onPressed(std::move(onPressed)) {
        setCursor(Qt::PointingHandCursor);
        setFixedSize(size, size);
        connect(this, &QAbstractButton::clicked, this, [this] {
            if (_onPressed)
                guarded(QStringLiteral("icon link"), _onPressed);
        });
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (underMouse())
            painter.setOpacity(0.8);
        _renderer.render(&painter, QRectF(rect()));
    }

private:
    QSvgRenderer _renderer;
    int _size;
    std::function<void()> _onPressed;
};

// Starts the registration of a page that may be gone by the time the player confirms.
QCoro::Task<> registerIfShown(QPointer<RegisterScreen> page) {
    if (page)
        co_await page->registerAccount();
}

}  // namespace

RegisterScreen::RegisterScreen(AppServices& services, StackRouter& router, QWidget* parent)
    : QWidget(parent),
      _services(services),
      _router(router),
      _cpfMask(std::make_shared<MaskTextInputFormatter>(QString::fromLatin1(registration::kCpfMask))),
      _accountRepository(services.api, QPointer<QWidget>(this), true),
      _email(new TextEditingController(QString(), this)),
      _emailConfirmation(new TextEditingController(QString(), this)),
      _cpf(new TextEditingController(QString(), this)),
      _birthDate(new TextEditingController(QString(), this)),
      _password(new TextEditingController(QString(), this)),
      _passwordConfirmation(new TextEditingController(QString(), this)) {
    setObjectName(RegisterRoute::kName);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    _frame = new AuthCardFrame(buildIntro(), buildForm());
    layout->addWidget(_frame);
}

RegisterScreen::~RegisterScreen() = default;

TextEditingController& RegisterScreen::controller(const QString& name) const {
    const std::pair<const char*, TextEditingController*> all[] = {
        {"email", _email},       {"emailConfirmation", _emailConfirmation},
        {"cpf", _cpf},           {"birthDate", _birthDate},
        {"password", _password}, {"passwordConfirmation", _passwordConfirmation},
    };
    for (const auto& [key, value] : all)
        if (name == QLatin1String(key))
            return *value;
    throw std::invalid_argument("No such controller");
}

QWidget* RegisterScreen::buildIntro() {
    auto* intro = new QWidget;
    intro->setObjectName(QStringLiteral("intro"));
    auto* column = new QVBoxLayout(intro);
    column->setContentsMargins(40, 40, 40, 40);
    column->setSpacing(16);
    column->addStretch(1);
    auto* headline =
        textLabel(QStringLiteral("Crie uma conta"), vantorAura().displayMedium.withSize(48), palette::white);
    headline->setAlignment(Qt::AlignCenter);
    column->addWidget(headline);
    auto* slogan = textLabel(kSlogan, TextStyle{font_families::teko, 22, 500}, palette::accentGreen);
    slogan->setAlignment(Qt::AlignCenter);
    column->addWidget(slogan);
    auto* logo = new QLabel;
    logo->setObjectName(QStringLiteral("logo"));
    logo->setPixmap(QPixmap(QStringLiteral(":/assets/images/logo.png"))
                        .scaled(96, 96, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    logo->setAlignment(Qt::AlignCenter);
    column->addWidget(logo);

    auto* icons = new QWidget;
    auto* iconRow = new QHBoxLayout(icons);
    iconRow->setContentsMargins(0, 0, 0, 0);
    iconRow->setSpacing(20);
    iconRow->addStretch(1);
    auto* instagram = new SvgButton(QStringLiteral(":/assets/images/icons/instagram.svg"), 32,
                                    [this] { openIfPossible(this, AppConfig::current().instagramUrl); });
    instagram->setObjectName(QStringLiteral("instagram"));
    auto* discord = new SvgButton(QStringLiteral(":/assets/images/icons/discord.svg"), 32,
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
    auto* helpIcon = new SvgButton(QStringLiteral(":/assets/images/icons/help-icon.svg"), 22,
                                   [this] { openIfPossible(this, AppConfig::current().discordInviteUrl); });
    helpRow->addWidget(helpIcon);
    TextLinkButton::Params helpText;
    helpText.text = QStringLiteral("Precisa de ajuda?");
    helpText.style = body(16, 700);
    helpText.color = palette::white;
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
    if (formatter)
        params.inputFormatters = {formatter};
    params.controller = controller;
    params.validator = std::move(validator);
    auto* view = new AppTextField(params);
    view->setObjectName(name);
    // Each field speaks up as soon as the player leaves it.
    view->lineEdit()->installEventFilter(this);
    view->lineEdit()->setProperty("registerField", QVariant::fromValue<QObject*>(view));
    return view;
}

void RegisterScreen::addObscureToggle(AppTextField* view, bool& flag) {
    auto* eye = new ObscureToggleButton(palette::white);
    eye->setObjectName(QStringLiteral("obscureToggle"));
    eye->setChecked(flag);
    view->lineEdit()->setEchoMode(flag ? QLineEdit::Password : QLineEdit::Normal);
    view->decorator()->setSuffix(eye);
    bool* state = &flag;
    QPointer<AppTextField> target(view);
    connect(eye, &QAbstractButton::clicked, this, [state, target, eye] {
        *state = !*state;
        eye->setChecked(*state);
        if (target)
            target->lineEdit()->setEchoMode(*state ? QLineEdit::Password : QLineEdit::Normal);
    });
}

bool RegisterScreen::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        if (auto* view = qobject_cast<AppTextField*>(watched->property("registerField").value<QObject*>()))
            view->validate();
    }
    return QWidget::eventFilter(watched, event);
}

QWidget* RegisterScreen::buildForm() {
    auto* half = new QWidget;
    half->setObjectName(QStringLiteral("formHalf"));
    auto* outer = new QVBoxLayout(half);
    outer->setContentsMargins(32, 32, 20, 32);
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    useThinScrollBar(scroll);
    scroll->setAttribute(Qt::WA_TranslucentBackground);
    scroll->viewport()->setAutoFillBackground(false);
    outer->addWidget(scroll);

    _form = new QWidget;
    _form->setObjectName(QStringLiteral("registerForm"));
    _form->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(_form);
    column->setContentsMargins(0, 0, 12, 0);
    column->setSpacing(12);

    column->addWidget(
        field(QStringLiteral("email"), QStringLiteral("Email"), _email, registration::email(_fieldErrors)));
    column->addWidget(field(QStringLiteral("emailConfirmation"), QStringLiteral("Confirmação de email"),
                            _emailConfirmation, registration::emailConfirmation(*_email, _fieldErrors)));
    AppTextField* cpf =
        field(QStringLiteral("cpf"), QStringLiteral("CPF"), _cpf, registration::cpf(_fieldErrors), _cpfMask);
    column->addWidget(cpf);
    AppTextField* birthDate =
        field(QStringLiteral("birthDate"), QStringLiteral("Data de nascimento"), _birthDate,
              registration::birthDate(_fieldErrors),
              std::make_shared<MaskTextInputFormatter>(QString::fromLatin1(registration::kBirthDateMask)));
    column->addWidget(birthDate);
    AppTextField* password = field(QStringLiteral("password"), QStringLiteral("Crie uma senha"), _password,
                                   registration::password(_fieldErrors));
    addObscureToggle(password, _obscurePassword);
    column->addWidget(password);
    AppTextField* confirmation =
        field(QStringLiteral("passwordConfirmation"), QStringLiteral("Confirmar senha"), _passwordConfirmation,
              registration::passwordConfirmation(*_password, _fieldErrors));
    addObscureToggle(confirmation, _obscureConfirmation);
    column->addWidget(confirmation);

    auto* terms =
        textLabel(QStringLiteral("Eu concordo com os <a href=\"terms\" style=\"color: #2196F3;\">termos de uso</a> e "
                                 "<a href=\"privacy\" style=\"color: #2196F3;\">políticas de privacidade</a>"),
                  body(14), palette::white);
    terms->setObjectName(QStringLiteral("termsTitle"));
    terms->setTextFormat(Qt::RichText);
    terms->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    connect(terms, &QLabel::linkActivated, this, [this](const QString& link) {
        guarded(QStringLiteral("terms link"), [&] {
            const QUrl site(AppConfig::current().websiteUrl);
            const QString page = link == QLatin1String("terms") ? QStringLiteral("terms-of-use.html")
                                                                : QStringLiteral("privacy-policy.html");
            openLinkOrExplain(this, site.resolved(QUrl(page)).toString());
        });
    });
    CheckboxFormField::Params termsBox;
    termsBox.title = terms;
    termsBox.validator = [](bool value) -> std::optional<QString> {
        if (!value)
            return QStringLiteral("Aceite de termo obrigatório");
        return std::nullopt;
    };
    auto* termsField = new CheckboxFormField(termsBox);
    termsField->setObjectName(QStringLiteral("terms"));
    column->addWidget(termsField);
    CheckboxFormField::Params ageBox;
    ageBox.title = textLabel(QStringLiteral("Eu declaro que tenho 18 anos ou mais."), body(14), palette::white);
    ageBox.validator = [](bool value) -> std::optional<QString> {
        if (!value)
            return QStringLiteral("Você deve ter mais que 18 anos");
        return std::nullopt;
    };
    auto* ageField = new CheckboxFormField(ageBox);
    ageField->setObjectName(QStringLiteral("age"));
    column->addWidget(ageField);

    VantorAuraElevatedButton::Params submit;
    submit.color = palette::accentGreen;
    submit.contrastColor = palette::onAccent;
    submit.child = QStringLiteral("Criar conta");
    submit.size = QSize(180, 44);
    submit.onPressed = [this] { submitWithDialog(); };
    _submit = new VantorAuraElevatedButton(submit);
    _submit->setObjectName(QStringLiteral("submit"));
    column->addSpacing(4);
    column->addWidget(_submit, 0, Qt::AlignHCenter);

    auto* login = new QWidget;
    auto* loginRow = new QHBoxLayout(login);
    loginRow->setContentsMargins(0, 0, 0, 0);
    loginRow->setSpacing(6);
    loginRow->addStretch(1);
    loginRow->addWidget(textLabel(QStringLiteral("Já possui uma conta?"), body(15), palette::mutedLabel));
    TextLinkButton::Params loginLink;
    loginLink.text = QStringLiteral("Login");
    loginLink.style = body(15, 700);
    loginLink.color = palette::accentGreen;
    loginLink.onPressed = [this] { runDetached(this, _router.replace(LoginRoute()), QStringLiteral("sign-in page")); };
    auto* loginButton = new TextLinkButton(loginLink);
    loginButton->setObjectName(QStringLiteral("login"));
    loginRow->addWidget(loginButton);
    loginRow->addStretch(1);
    column->addWidget(login);

    scroll->setWidget(_form);
    _form->setAutoFillBackground(false);
    return half;
}

void RegisterScreen::setLoading(bool loading) {
    _loading = loading;
    VantorAuraElevatedButton::Params params = _submit->params();
    params.child = loading ? QStringLiteral("Carregando") : QStringLiteral("Criar conta");
    params.onPressed = loading ? std::function<void()>() : std::function<void()>([this] { submitWithDialog(); });
    _submit->setParams(params);
}

void RegisterScreen::submitWithDialog() {
    _fieldErrors.clear();
    if (_loading || !validateForm(_form))
        return;
    const QPointer<RegisterScreen> self(this);
    auto* dialog = new TransactionAlertDialog(_router, window(), [self] { return registerIfShown(self); });
    runDetached(
        this, _router.pushDialog(dialog), [](const std::optional<QVariant>&) {}, QStringLiteral("confirmation dialog"));
}

QCoro::Task<> RegisterScreen::registerAccount() {
    if (_loading)
        co_return;
    setLoading(true);
    const std::optional<Account> account =
        registration::accountToCreate(this, {.email = _email->text(),
                                             .cpfDigits = _cpfMask->unmaskText(_cpf->text()),
                                             .birthDate = _birthDate->text(),
                                             .password = _password->text(),
                                             .passwordConfirmation = _passwordConfirmation->text()});
    if (!account) {
        setLoading(false);
        co_return;
    }

    const QPointer<RegisterScreen> alive(this);
    const std::function<void()> stopLoading = [alive] {
        if (alive) {
            alive->setLoading(false);
            throwUnexpectedErrorSnackBar(alive);
        }
    };
    const ApiOutcome<Account> outcome = co_await outcomeOf(_accountRepository.createAccount(*account), stopLoading);
    if (!alive)
        co_return;
    if (outcome.value) {
        runDetached(nullptr, _services.session.setUser(*outcome.value), QStringLiteral("store account"));
        throwSnackBar(this, QStringLiteral("Agora é só fazer login na sua conta da ks."), feedback_colors::success,
                      palette::white);
        setLoading(false);
        co_await _router.replace(LoginRoute());
        co_return;
    }
    registration::takeFieldErrors(_fieldErrors, *outcome.refused);
    validateForm(_form);
    setLoading(false);
}

}  // namespace kestrova
