#include "ui/sign_in/login_screen.h"

#include "app_router.h"
#include "app_services.h"
#include "core/api/api_outcome.h"
#include "core/api/custom_api_error.h"
#include "core/app_config.h"
#include "core/async.h"
#include "core/formatters.h"
#include "core/log.h"
#include "core/router/stack_router.h"
#include "models/api/account.h"
#include "services/error_reporter.h"
#include "theme/colors.h"
#include "theme/fonts.h"
#include "theme/vantor_aura/theme.h"
#include "theme/vantor_aura_icons.h"
#include "ui/sign_in/registration_form.h"
#include "widgets/animated_size_switcher.h"
#include "widgets/animated_value.h"
#include "widgets/feedback/open_link.h"
#include "widgets/feedback/snack_bar.h"
#include "widgets/form/checkbox_form_field.h"
#include "widgets/form/form_field.h"
#include "widgets/form/text_editing_controller.h"
#include "widgets/form/vantor_aura_text_field.h"
#include "widgets/text_link_button.h"
#include "widgets/thin_scroll_bar.h"
#include "widgets/vantor_aura/buttons/elevated_button.h"
#include "widgets/vantor_aura/buttons/squared_icon_button.h"
#include "widgets/vantor_aura/title_bar.h"
#include "widgets/video_asset.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollArea>
#include <QSvgRenderer>
#include <QVBoxLayout>

#include <cmath>
#include <stdexcept>

namespace kestrova {

namespace {

constexpr QColor kDimLayer = argb(0xB309041B);
constexpr QColor kLinkBlue = argb(0xFF2196F3);
constexpr int kPanelPaddingX = 64;
constexpr int kFieldGap = 12;
constexpr int kVideoWidth = 32;
constexpr int kVideoHeight = 17;
const QString kLogoPath = QStringLiteral(":/assets/images/icons/ks-logo.svg");
const QString kSloganPath = QStringLiteral(":/assets/images/slogan.svg");

QLabel* textLabel(const QString& text, const TextStyle& style, const QColor& colour, QWidget* parent = nullptr) {
    auto* label = new QLabel(text, parent);
    label->setFont(style.font());
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, colour);
    label->setPalette(colours);
    return label;
}

TextStyle bodyStyle(qreal size, int weight = 400) {
    return TextStyle{font_families::proximaNova, size, weight};
}

// An SVG drawn fitted into the view and centred (kept to its own proportions), or to its left edge.
class SvgView : public QWidget {
public:
    SvgView(const QString& path, Qt::Alignment alignment, QWidget* parent = nullptr)
        : QWidget(parent), _renderer(path), _alignment(alignment) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    QSizeF naturalSize() const { return _renderer.defaultSize(); }
    bool isValid() const { return _renderer.isValid(); }
    // As wide as the picture is at the view's height (its own size until it has one).
    QSize sizeHint() const override {
        const QSizeF natural = naturalSize();
        if (natural.isEmpty())
            return QSize(0, 0);
        const int h =
            minimumHeight() > 0 && minimumHeight() == maximumHeight() ? minimumHeight() : int(natural.height());
        return QSize(int(std::ceil(natural.width() * h / natural.height())), h);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (!_renderer.isValid())
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QSizeF natural = naturalSize();
        const QSizeF fitted = natural.scaled(QSizeF(size()), Qt::KeepAspectRatio);
        const qreal x = _alignment & Qt::AlignLeft ? 0 : (width() - fitted.width()) / 2;
        _renderer.render(&painter, QRectF(QPointF(x, (height() - fitted.height()) / 2), fitted));
    }

private:
    QSvgRenderer _renderer;
    Qt::Alignment _alignment;
};

// The left panel: the page's colour inside the panel's outline.
class LeftPanel : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(LoginScreen::loginClip(QSizeF(size())), vantorAura().scaffoldBackground);
    }
    void resizeEvent(QResizeEvent*) override {
        // The cut corner clips what lies inside the panel too.
        setMask(QRegion(LoginScreen::loginClip(QSizeF(size())).toFillPolygon().toPolygon()));
    }
};

// The looping video covering the window at 32:17, darkened.
class Backdrop : public QWidget {
public:
    explicit Backdrop(QWidget* parent) : QWidget(parent) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        _video = new VideoAsset(QStringLiteral("assets/videos/background.mov"), this);
        _dim = new DimLayer(this);
    }

protected:
    void resizeEvent(QResizeEvent*) override {
        // Cover: the video is as wide or as high as the window, whichever hides every edge.
        int w = width();
        int h = int(std::ceil(w * qreal(kVideoHeight) / kVideoWidth));
        if (h < height()) {
            h = height();
            w = int(std::ceil(h * qreal(kVideoWidth) / kVideoHeight));
        }
        _video->setGeometry((width() - w) / 2, (height() - h) / 2, w, h);
        _dim->setGeometry(rect());
    }

private:
    class DimLayer : public QWidget {
    public:
        using QWidget::QWidget;

    protected:
        void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), kDimLayer); }
    };

    VideoAsset* _video;
    QWidget* _dim;
};

// Two fields side by side with the gap between them.
QWidget* pair(QWidget* left, QWidget* right) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(kFieldGap);
    layout->addWidget(left, 1, Qt::AlignTop);
    layout->addWidget(right, 1, Qt::AlignTop);
    return row;
}

QWidget* column(std::initializer_list<QWidget*> children, int spacing) {
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    for (QWidget* child : children)
        layout->addWidget(child);
    return box;
}

// The fill of the form's tick boxes: accent when ticked, clear otherwise.
QColor checkboxFill(const CheckboxFormField::States& states) {
    return states.selected ? palette::accentGreen : palette::transparent;
}

}  // namespace

LoginScreen::LoginScreen(AppServices& services, StackRouter& router, QWidget* parent)
    : QWidget(parent),
      _services(services),
      _router(router),
      _cpfMask(std::make_shared<MaskTextInputFormatter>(QString::fromLatin1(registration::kCpfMask))),
      _accountRepository(services.api, QPointer<QWidget>(this), true),
      _email(new TextEditingController(QString(), this)),
      _emailConfirmation(new TextEditingController(QString(), this)),
      _firstName(new TextEditingController(QString(), this)),
      _lastName(new TextEditingController(QString(), this)),
      _cpf(new TextEditingController(QString(), this)),
      _birthDate(new TextEditingController(QString(), this)),
      _password(new TextEditingController(QString(), this)),
      _passwordConfirmation(new TextEditingController(QString(), this)),
      _leftWidth(
          new AnimatedValue(leftShare(LoginStep::loginWithEmail), kAnimationMs, easingCurve(Curve::easeInOut), this)),
      _rightWidth(
          new AnimatedValue(1 - leftShare(LoginStep::loginWithEmail), kAnimationMs, easingCurve(Curve::ease), this)),
      _logoHeight(new AnimatedValue(100, kAnimationMs, easingCurve(Curve::linear), this)),
      _backOpacity(new AnimatedValue(0, kAnimationMs, easingCurve(Curve::linear), this)) {
    setObjectName(LoginRoute::kName);
    setAutoFillBackground(false);

    _background = new Backdrop(this);

    // Right: the slogan and the links to the product's pages.
    _rightPanel = new QWidget(this);
    _rightPanel->setObjectName(QStringLiteral("loginRightPanel"));
    auto* right = new QVBoxLayout(_rightPanel);
    right->setContentsMargins(48, kTitleBarHeight + 48, 48, 48);
    right->setSpacing(40);
    right->addStretch(1);
    auto* slogan = new SvgView(kSloganPath, Qt::AlignCenter);
    slogan->setObjectName(QStringLiteral("slogan"));
    slogan->setMinimumHeight(140);
    slogan->setMaximumSize(440, 200);
    right->addWidget(slogan, 0, Qt::AlignHCenter);
    auto* links = new QWidget;
    links->setObjectName(QStringLiteral("socialLinks"));
    links->setMaximumWidth(440);
    auto* linkRow = new QHBoxLayout(links);
    linkRow->setContentsMargins(0, 0, 0, 0);
    linkRow->setSpacing(0);
    const AppConfig& config = AppConfig::current();
    const std::vector<std::pair<ButtonIcon, QString>> socials = {
        {ButtonIcon::of(VantorAuraIcons::instagram), config.instagramUrl},
        {ButtonIcon::of(VantorAuraIcons::supportInvite), config.discordInviteUrl},
        {ButtonIcon::of(VantorAuraIcons::xSocial), config.xUrl},
        {ButtonIcon::of(StandardIcon::tiktok), config.tiktokUrl},
        {ButtonIcon::of(VantorAuraIcons::supportServer), config.discordInviteUrl},
    };
    linkRow->addStretch(1);
    for (const auto& [icon, url] : socials) {
        VantorAuraSquaredIconButton::Params params;
        params.icon = icon;
        const QString link = url;
        params.onPressed = [this, link] { _launchInBrowser(link); };
        auto* button = new VantorAuraSquaredIconButton(params);
        button->setProperty("link", link);
        linkRow->addWidget(button);
        linkRow->addStretch(1);
    }
    right->addWidget(links);
    right->addStretch(1);

    // Left: header, step title and the step's form.
    _leftPanel = new LeftPanel(this);
    _leftPanel->setObjectName(QStringLiteral("loginLeftPanel"));
    auto* left = new QVBoxLayout(_leftPanel);
    // The scroll area reaches the window's bottom edge: what scrolls leaves at that edge, and the
    // register step with every message under its fields still fits.
    left->setContentsMargins(kPanelPaddingX, kTitleBarHeight + 24, kPanelPaddingX, 0);
    left->setSpacing(0);
    auto* header = new QWidget;
    buildHeader(header);
    left->addWidget(header);
    left->addSpacing(32);
    _stepTitle = textLabel(QString(), vantorAura().displayMedium.withSize(40), palette::white);
    _stepTitle->setObjectName(QStringLiteral("stepTitle"));
    left->addWidget(_stepTitle);
    left->addSpacing(16);
    _scroll = new QScrollArea;
    _scroll->setFrameShape(QFrame::NoFrame);
    _scroll->setWidgetResizable(true);
    _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    useThinScrollBar(_scroll);
    _scroll->setAttribute(Qt::WA_TranslucentBackground);
    _scroll->viewport()->setAutoFillBackground(false);
    auto* content = new QWidget;
    content->setAutoFillBackground(false);
    auto* contentColumn = new QVBoxLayout(content);
    contentColumn->setContentsMargins(0, 8, 8, 24);
    contentColumn->setSpacing(0);
    _switcher = new AnimatedSizeSwitcher(kAnimationMs);
    contentColumn->addWidget(_switcher);
    contentColumn->addStretch(1);
    _scroll->setWidget(content);
    content->setAutoFillBackground(false);
    left->addWidget(_scroll, 1);

    auto* titleBar = new VantorAuraTitleBar(this);
    titleBar->setObjectName(QStringLiteral("titleBar"));
    _titleBar = titleBar;

    for (AnimatedValue* value : {_leftWidth, _rightWidth})
        connect(value, &AnimatedValue::changed, this, &LoginScreen::layoutPanels);
    connect(_logoHeight, &AnimatedValue::changed, this, [this] {
        _logo->setFixedHeight(int(std::lround(_logoHeight->value())));
        _logo->updateGeometry();
    });
    auto* fade = new QGraphicsOpacityEffect(_back);
    _back->setGraphicsEffect(fade);
    connect(_backOpacity, &AnimatedValue::changed, this, [this, fade] {
        fade->setOpacity(_backOpacity->value());
        // A button that cannot be seen cannot be pressed either.
        _back->setEnabled(_backOpacity->target() > 0);
    });
    applyStep(false);
}

LoginScreen::~LoginScreen() = default;

qreal LoginScreen::leftShare(LoginStep step) {
    return step == LoginStep::registerWithEmail ? 0.65 : 0.5;
}

QPainterPath LoginScreen::loginClip(const QSizeF& size) {
    const qreal w = size.width();
    const qreal h = size.height();
    QPainterPath path;
    path.moveTo(0, 0);
    path.lineTo(w, 0);
    path.lineTo(w, h - kClipHeight);
    path.lineTo(w - kClipWidth, h);
    path.lineTo(0, h);
    path.closeSubpath();
    return path;
}

void LoginScreen::buildHeader(QWidget* panel) {
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    auto* logo = new SvgView(kLogoPath, Qt::AlignLeft);
    logo->setObjectName(QStringLiteral("logo"));
    // The logo is as high as the step asks, and never wider than it needs.
    logo->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    logo->setFixedHeight(100);
    _logo = logo;
    row->addWidget(logo, 1, Qt::AlignTop | Qt::AlignLeft);
    TextLinkButton::Params back;
    back.text = QStringLiteral("voltar");
    back.style = bodyStyle(16, 600);
    back.color = palette::mutedIcon;
    back.hoverColor = palette::white;
    back.icon = VantorAuraIcons::signInBack;
    back.iconSize = 18;
    back.onPressed = [this] { changeStep(LoginStep::loginWithEmail); };
    _back = new TextLinkButton(back);
    _back->setObjectName(QStringLiteral("back"));
    row->addWidget(_back, 0, Qt::AlignTop | Qt::AlignRight);
}

void LoginScreen::resizeEvent(QResizeEvent*) {
    _background->setGeometry(rect());
    _titleBar->setGeometry(0, 0, width(), kTitleBarHeight);
    layoutPanels();
}

void LoginScreen::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), vantorAura().scaffoldBackground);
}

void LoginScreen::layoutPanels() {
    const int leftWidth = int(std::lround(width() * _leftWidth->value()));
    const int rightWidth = int(std::lround(width() * _rightWidth->value()));
    _leftPanel->setGeometry(0, 0, leftWidth, height());
    _rightPanel->setGeometry(width() - rightWidth, 0, rightWidth, height());
    _titleBar->raise();
}

void LoginScreen::finishAnimations() {
    for (AnimatedValue* value : {_leftWidth, _rightWidth, _logoHeight, _backOpacity})
        value->finish();
    _switcher->finish();
}

qreal LoginScreen::backOpacity() const {
    return _backOpacity->value();
}

QWidget* LoginScreen::currentForm() const {
    return _switcher->child();
}

TextEditingController& LoginScreen::controller(const QString& name) const {
    const std::pair<const char*, TextEditingController*> all[] = {
        {"email", _email},
        {"emailConfirmation", _emailConfirmation},
        {"firstName", _firstName},
        {"lastName", _lastName},
        {"cpf", _cpf},
        {"birthDate", _birthDate},
        {"password", _password},
        {"passwordConfirmation", _passwordConfirmation},
    };
    for (const auto& [key, value] : all)
        if (name == QLatin1String(key))
            return *value;
    throw std::invalid_argument("No such controller");
}

void LoginScreen::applyStep(bool animate) {
    const qreal share = leftShare(_step);
    const bool signIn = _step == LoginStep::loginWithEmail;
    if (animate) {
        _leftWidth->animateTo(share);
        _rightWidth->animateTo(1 - share);
        _logoHeight->animateTo(signIn ? 100 : 40);
        _backOpacity->animateTo(signIn ? 0 : 1);
    } else {
        _leftWidth->jumpTo(share);
        _rightWidth->jumpTo(1 - share);
        _logoHeight->jumpTo(signIn ? 100 : 40);
        _backOpacity->jumpTo(signIn ? 0 : 1);
    }
    switch (_step) {
        case LoginStep::loginWithEmail:
            _stepTitle->setText(QStringLiteral("Entrar com e-mail"));
            break;
        case LoginStep::registerWithEmail:
            _stepTitle->setText(QStringLiteral("Criar com e-mail"));
            break;
        case LoginStep::forgotPassword:
            _stepTitle->setText(QStringLiteral("Esqueci minha senha"));
            break;
    }
    _switcher->setChild(_buildForm());
    if (!animate)
        _switcher->finish();
}

void LoginScreen::changeStep(LoginStep step) {
    resetForm();
    _step = step;
    applyStep(true);
}

void LoginScreen::resetForm() {
    _fieldErrors.clear();
    for (TextEditingController* controller :
         {_email, _emailConfirmation, _cpf, _birthDate, _password, _passwordConfirmation})
        controller->setText(QString());
}

QWidget* LoginScreen::_buildForm() {
    _mainButtons.clear();
    switch (_step) {
        case LoginStep::loginWithEmail:
            return defaultAnimatedSwitcher(_buildLoginForm());
        case LoginStep::registerWithEmail:
            return defaultAnimatedSwitcher(_buildRegisterForm());
        case LoginStep::forgotPassword:
            return defaultAnimatedSwitcher(_buildForgotPasswordForm());
    }
    return nullptr;
}

QWidget* LoginScreen::defaultAnimatedSwitcher(QWidget* form) {
    // The page's one switcher animates every form change; each form goes into it as it is.
    return form;
}

std::optional<QString> LoginScreen::fieldError(const QString& key) const {
    const auto found = _fieldErrors.constFind(key);
    if (found == _fieldErrors.constEnd())
        return std::nullopt;
    return *found;
}

VantorAuraElevatedButton* LoginScreen::mainButton(const QString& label, bool withIcon,
                                                  std::function<void()> onPressed) {
    VantorAuraElevatedButton::Params params;
    params.color = palette::accentGreen;
    params.contrastColor = palette::onAccent;
    params.child = label;
    if (withIcon)
        params.icon = ButtonIcon::of(VantorAuraIcons::proceed, 20);
    params.size = QSize(withIcon ? 180 : 240, 40);
    params.onPressed = onPressed;
    auto* button = new VantorAuraElevatedButton(params);
    button->setObjectName(QStringLiteral("mainButton"));
    _mainButtons.push_back({button, label, std::move(onPressed)});
    refreshButtons();
    return button;
}

void LoginScreen::refreshButtons() {
    for (const MainButton& entry : _mainButtons) {
        if (!entry.button)
            continue;
        VantorAuraElevatedButton::Params params = entry.button->params();
        params.child = _loading ? QStringLiteral("CARREGANDO") : entry.label;
        params.onPressed = _loading ? std::function<void()>() : entry.action;
        entry.button->setParams(params);
    }
}

void LoginScreen::setLoading(bool loading) {
    _loading = loading;
    refreshButtons();
}

void LoginScreen::runTask(QCoro::Task<> task, const QString& where) {
    runDetached(this, std::move(task), where);
}

void LoginScreen::_launchInBrowser(const QString& url) {
    openLinkOrExplain(this, url);
}

// --- the sign-in form ---------------------------------------------------------------------------

QWidget* LoginScreen::_buildLoginForm() {
    auto* form = new QWidget;
    form->setObjectName(QStringLiteral("loginForm"));
    _loginForm = form;
    auto* layout = new QVBoxLayout(form);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);

    VantorAuraTextField::Params email;
    email.hintText = QStringLiteral("Seu e-mail");
    email.prefixIcon = VantorAuraIcons::email;
    email.controller = _email;
    email.validator = registration::email(_fieldErrors);
    email.onSubmitted = [this] {
        if (_passwordField)
            _passwordField->lineEdit()->setFocus(Qt::TabFocusReason);
    };
    auto* emailField = new VantorAuraTextField(email);
    emailField->setObjectName(QStringLiteral("email"));
    layout->addWidget(emailField);

    VantorAuraTextField::Params password;
    password.hintText = QStringLiteral("Sua senha");
    password.prefixIcon = VantorAuraIcons::password;
    password.controller = _password;
    password.obscureText = _obscurePassword;
    password.validator = [this](const QString& text) -> std::optional<QString> {
        if (auto error = registration::required(text))
            return error;
        return fieldError(QStringLiteral("password"));
    };
    password.onSubmitted = [this] { runTask(login(), QStringLiteral("sign-in")); };
    password.onToggleObscure = [this] {
        _obscurePassword = !_obscurePassword;
        if (_passwordField)
            _passwordField->setObscureText(_obscurePassword);
    };
    auto* passwordField = new VantorAuraTextField(password);
    passwordField->setObjectName(QStringLiteral("password"));
    _passwordField = passwordField;
    layout->addWidget(passwordField);

    TextLinkButton::Params forgot;
    forgot.text = QStringLiteral("esqueci minha senha");
    forgot.style = bodyStyle(15, 500);
    forgot.color = palette::mutedIcon;
    forgot.hoverColor = palette::white;
    forgot.underline = true;
    forgot.onPressed = [this] { changeStep(LoginStep::forgotPassword); };
    auto* forgotButton = new TextLinkButton(forgot);
    forgotButton->setObjectName(QStringLiteral("forgotPassword"));
    layout->addWidget(forgotButton, 0, Qt::AlignRight);

    layout->addSpacing(8);
    layout->addWidget(
        mainButton(QStringLiteral("ENTRAR"), true, [this] { runTask(login(), QStringLiteral("sign-in")); }), 0,
        Qt::AlignLeft);
    layout->addSpacing(16);

    auto* signUp = new QWidget;
    auto* signUpRow = new QHBoxLayout(signUp);
    signUpRow->setContentsMargins(0, 0, 0, 0);
    signUpRow->setSpacing(6);
    signUpRow->addWidget(textLabel(QStringLiteral("Não tem uma conta?"), bodyStyle(16), palette::mutedLabel));
    TextLinkButton::Params create;
    create.text = QStringLiteral("Cadastre-se");
    create.style = bodyStyle(16, 700);
    create.color = palette::accentGreen;
    create.underline = true;
    create.onPressed = [this] { changeStep(LoginStep::registerWithEmail); };
    auto* createButton = new TextLinkButton(create);
    createButton->setObjectName(QStringLiteral("signUp"));
    signUpRow->addWidget(createButton);
    signUpRow->addStretch(1);
    layout->addWidget(signUp);
    return form;
}

QCoro::Task<> LoginScreen::login() {
    // One request at a time: Enter in a field submits too.
    if (_loading)
        co_return;
    _fieldErrors.clear();
    if (!_loginForm || !validateForm(_loginForm))
        co_return;
    setLoading(true);
    const QPointer<LoginScreen> alive(this);
    Account account(AccountFields{.email = _email->text().toLower(), .password = _password->text()});
    const std::function<void()> stopLoading = [alive] {
        if (alive) {
            alive->setLoading(false);
            throwUnexpectedErrorSnackBar(alive);
        }
    };
    const ApiOutcome<Account> outcome = co_await outcomeOf(_accountRepository.login(account), stopLoading);
    if (!alive)
        co_return;
    if (outcome.refused) {
        setLoading(false);
        // The server's word on a field shows under that field.
        registration::takeFieldErrors(_fieldErrors, *outcome.refused);
        if (!_fieldErrors.isEmpty() && _loginForm)
            validateForm(_loginForm);
        co_return;
    }
    const Account& signedIn = *outcome.value;

    bool stored = false;
    try {
        co_await _services.session.setUser(signedIn);
        stored = true;
    } catch (const std::exception& error) {
        logLine(QStringLiteral("The session could not be stored: ") + QString::fromUtf8(error.what()));
    }
    if (!stored) {
        // Without a stored session the next page would send the player back here: stay and say so.
        if (alive) {
            setLoading(false);
            throwUnexpectedErrorSnackBar(this);
        }
        co_return;
    }
    ErrorReporter::setUserOf(signedIn);
    if (!alive)
        co_return;
    PageRouteInfo dashboard = BaseAppRoute();
    if (!signedIn.avatarId() || !signedIn.username())
        dashboard.children = {SelectAvatarAndUsernameRoute()};
    else
        dashboard.children = {LobbyRoute()};
    // The loading flag stays on: the page is on its way out.
    co_await _router.replace(dashboard);
}

// --- the recovery form --------------------------------------------------------------------------

QWidget* LoginScreen::_buildForgotPasswordForm() {
    auto* form = new QWidget;
    form->setObjectName(QStringLiteral("forgotPasswordForm"));
    _forgotForm = form;
    auto* layout = new QVBoxLayout(form);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(24);

    VantorAuraTextField::Params email;
    email.hintText = QStringLiteral("Seu e-mail");
    email.prefixIcon = VantorAuraIcons::email;
    email.controller = _email;
    email.validator = [](const QString& text) -> std::optional<QString> {
        if (auto error = registration::required(text))
            return error;
        return emailIsValid(text.toLower());
    };
    email.onSubmitted = [this] { runTask(forgotPassword(), QStringLiteral("password recovery")); };
    auto* emailField = new VantorAuraTextField(email);
    emailField->setObjectName(QStringLiteral("email"));
    layout->addWidget(emailField);
    layout->addWidget(mainButton(QStringLiteral("ENVIAR VERIFICAÇÃO"), false,
                                 [this] { runTask(forgotPassword(), QStringLiteral("password recovery")); }),
                      0, Qt::AlignLeft);
    return form;
}

QCoro::Task<> LoginScreen::forgotPassword() {
    // One request at a time: Enter in a field submits too.
    if (_loading)
        co_return;
    _fieldErrors.clear();
    if (!_forgotForm || !validateForm(_forgotForm))
        co_return;
    setLoading(true);
    const QPointer<LoginScreen> alive(this);
    // Sent exactly as typed.
    Account account(AccountFields{.email = _email->text()});
    bool sent = false;
    try {
        co_await _accountRepository.recoveryPassword(account);
        sent = true;
    } catch (...) {
        sent = false;
    }
    if (!alive)
        co_return;
    if (sent) {
        throwSnackBar(this, QStringLiteral("E-mail de recuperação enviado."), feedback_colors::accentSuccess,
                      feedback_colors::accentSuccessText);
        _step = LoginStep::loginWithEmail;
        applyStep(true);
        _email->setText(QString());
    } else {
        throwSnackBar(this, QStringLiteral("Erro ao enviar o e-mail de recuperação. Tente novamente."),
                      feedback_colors::softError, palette::inputText);
    }
    setLoading(false);
}

// --- the registration form ----------------------------------------------------------------------

QWidget* LoginScreen::_buildRegisterForm() {
    auto* form = new QWidget;
    form->setObjectName(QStringLiteral("registerForm"));
    _registerForm = form;
    auto* layout = new QVBoxLayout(form);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);

    std::vector<VantorAuraTextField*> order;
    const auto field = [&order](const char* name, VantorAuraTextField::Params params) {
        auto* view = new VantorAuraTextField(std::move(params));
        view->setObjectName(QString::fromLatin1(name));
        order.push_back(view);
        return view;
    };

    VantorAuraTextField::Params email;
    email.hintText = QStringLiteral("Seu e-mail");
    email.prefixIcon = VantorAuraIcons::email;
    email.controller = _email;
    email.validator = registration::email(_fieldErrors);
    VantorAuraTextField::Params confirmation;
    confirmation.hintText = QStringLiteral("Confirme seu e-mail");
    confirmation.prefixIcon = VantorAuraIcons::email;
    confirmation.controller = _emailConfirmation;
    confirmation.validator = registration::emailConfirmation(*_email, _fieldErrors);
    // One statement per field: the Enter order is the order in which they are made.
    VantorAuraTextField* emailView = field("email", email);
    VantorAuraTextField* confirmationView = field("emailConfirmation", confirmation);
    layout->addWidget(pair(emailView, confirmationView));

    VantorAuraTextField::Params firstName;
    firstName.hintText = QStringLiteral("Nome");
    firstName.prefixIcon = StandardIcon::personOutline;
    firstName.controller = _firstName;
    firstName.validator = registration::required;
    VantorAuraTextField::Params lastName = firstName;
    lastName.hintText = QStringLiteral("Sobrenome");
    lastName.controller = _lastName;
    VantorAuraTextField* firstNameView = field("firstName", firstName);
    VantorAuraTextField* lastNameView = field("lastName", lastName);
    layout->addWidget(pair(firstNameView, lastNameView));

    VantorAuraTextField::Params cpf;
    cpf.hintText = QStringLiteral("CPF");
    cpf.prefixIcon = VantorAuraIcons::cpf;
    cpf.controller = _cpf;
    cpf.inputFormatters = {_cpfMask};
    cpf.validator = registration::cpf(_fieldErrors);
    VantorAuraTextField::Params birthDate;
    birthDate.hintText = QStringLiteral("Data de nascimento");
    birthDate.prefixIcon = VantorAuraIcons::birthDate;
    birthDate.controller = _birthDate;
    birthDate.inputFormatters = {
        std::make_shared<MaskTextInputFormatter>(QString::fromLatin1(registration::kBirthDateMask))};
    birthDate.validator = registration::birthDate(_fieldErrors);
    VantorAuraTextField* cpfView = field("cpf", cpf);
    VantorAuraTextField* birthDateView = field("birthDate", birthDate);
    layout->addWidget(pair(cpfView, birthDateView));

    VantorAuraTextField::Params password;
    password.hintText = QStringLiteral("Sua senha");
    password.prefixIcon = VantorAuraIcons::password;
    password.controller = _password;
    password.obscureText = _obscurePassword;
    password.validator = registration::password(_fieldErrors);
    VantorAuraTextField::Params passwordConfirmation;
    passwordConfirmation.hintText = QStringLiteral("Confirme sua senha");
    passwordConfirmation.prefixIcon = VantorAuraIcons::password;
    passwordConfirmation.controller = _passwordConfirmation;
    passwordConfirmation.obscureText = _obscureConfirmation;
    passwordConfirmation.validator = registration::passwordConfirmation(*_password, _fieldErrors);
    // Each eye asks the page, which keeps its flag across steps.
    auto passwordView = std::make_shared<QPointer<VantorAuraTextField>>();
    auto passwordConfirmationView = std::make_shared<QPointer<VantorAuraTextField>>();
    password.onToggleObscure = [this, passwordView] {
        _obscurePassword = !_obscurePassword;
        if (*passwordView)
            (*passwordView)->setObscureText(_obscurePassword);
    };
    passwordConfirmation.onToggleObscure = [this, passwordConfirmationView] {
        _obscureConfirmation = !_obscureConfirmation;
        if (*passwordConfirmationView)
            (*passwordConfirmationView)->setObscureText(_obscureConfirmation);
    };
    *passwordView = field("password", password);
    *passwordConfirmationView = field("passwordConfirmation", passwordConfirmation);
    layout->addWidget(pair(*passwordView, *passwordConfirmationView));

    // Enter moves on to the next field; the last one just lets go.
    for (std::size_t i = 0; i < order.size(); ++i) {
        QLineEdit* edit = order[i]->lineEdit();
        QLineEdit* next = i + 1 < order.size() ? order[i + 1]->lineEdit() : nullptr;
        QObject::connect(edit, &QLineEdit::returnPressed, edit, [edit, next] {
            if (next)
                next->setFocus(Qt::TabFocusReason);
            else
                edit->clearFocus();
        });
    }

    const QColor titleColour = palette::white;
    auto* terms =
        new QLabel(QStringLiteral("Eu concordo com os <a href=\"terms\" style=\"color: #2196F3;\">termos de uso</a> e "
                                  "<a href=\"privacy\" style=\"color: #2196F3;\">políticas de privacidade</a>"));
    terms->setObjectName(QStringLiteral("termsTitle"));
    terms->setTextFormat(Qt::RichText);
    terms->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    terms->setWordWrap(true);
    terms->setFont(bodyStyle(15).font());
    QPalette termsColours = terms->palette();
    termsColours.setColor(QPalette::WindowText, titleColour);
    termsColours.setColor(QPalette::Link, kLinkBlue);
    terms->setPalette(termsColours);
    connect(terms, &QLabel::linkActivated, this, [this](const QString& link) {
        guarded(QStringLiteral("terms link"), [&] {
            const QUrl site(AppConfig::current().websiteUrl);
            const QString page = link == QLatin1String("terms") ? QStringLiteral("terms-of-use.html")
                                                                : QStringLiteral("privacy-policy.html");
            _launchInBrowser(site.resolved(QUrl(page)).toString());
        });
    });
    CheckboxFormField::Params termsBox;
    termsBox.title = terms;
    termsBox.validator = [](bool value) -> std::optional<QString> {
        if (!value)
            return QStringLiteral("Aceite de termos obrigatório");
        return std::nullopt;
    };
    termsBox.checkColor = palette::onAccent;
    termsBox.checkboxRadius = 3;
    termsBox.fillColor = checkboxFill;
    auto* termsField = new CheckboxFormField(termsBox);
    termsField->setObjectName(QStringLiteral("terms"));

    CheckboxFormField::Params ageBox = termsBox;
    ageBox.title = textLabel(QStringLiteral("Eu declaro que tenho 18 anos ou mais"), bodyStyle(15), titleColour);
    ageBox.validator = [](bool value) -> std::optional<QString> {
        if (!value)
            return QStringLiteral("Você deve ter mais que 18 anos para jogar");
        return std::nullopt;
    };
    auto* ageField = new CheckboxFormField(ageBox);
    ageField->setObjectName(QStringLiteral("age"));
    layout->addWidget(column({termsField, ageField}, 0));
    layout->addSpacing(8);
    layout->addWidget(mainButton(QStringLiteral("CRIAR CONTA"), true,
                                 [this] { runTask(registerAccount(), QStringLiteral("registration")); }),
                      0, Qt::AlignLeft);
    return form;
}

QCoro::Task<> LoginScreen::registerAccount() {
    // One request at a time: Enter in a field submits too.
    if (_loading)
        co_return;
    _fieldErrors.clear();
    if (!_registerForm || !validateForm(_registerForm))
        co_return;
    setLoading(true);
    const std::optional<Account> account =
        registration::accountToCreate(this, {.email = _email->text(),
                                             .firstName = _firstName->text(),
                                             .lastName = _lastName->text(),
                                             .cpfDigits = _cpfMask->unmaskText(_cpf->text()),
                                             .birthDate = _birthDate->text(),
                                             .password = _password->text(),
                                             .passwordConfirmation = _passwordConfirmation->text()});
    if (!account) {
        setLoading(false);
        co_return;
    }

    const QPointer<LoginScreen> alive(this);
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
        throwSnackBar(this, QStringLiteral("Agora é só fazer login na sua conta da Kestrova."),
                      feedback_colors::success, palette::white);
        changeStep(LoginStep::loginWithEmail);
    } else {
        registration::takeFieldErrors(_fieldErrors, *outcome.refused);
        if (_registerForm)
            validateForm(_registerForm);
    }
    setLoading(false);
}

}  // namespace kestrova
