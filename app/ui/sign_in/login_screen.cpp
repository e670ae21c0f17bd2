/*
 * Runs the sign-in page: a darkened looping video behind two panels, the left one with a cut
 * corner holding the header, step title and the current step's form in a scroll area, and the
 * right one with the slogan and social links. Four AnimatedValues drive the layout: the two panel
 * shares, the logo's height and the back link's opacity. applyStep points them at the current
 * LoginStep and puts a newly built step form into the switcher, and changeStep first resets the
 * shared form state. Each of login, forgotPassword and registerAccount returns at once while the
 * ScreenAction is busy, clears the server's field errors, validates its step's form and runs its
 * request through the action.
 */
#include "ui/sign_in/login_screen.h"

#include "app_router.h"
#include "app_services.h"
#include "core/api/action.h"
#include "core/app_config.h"
#include "core/async.h"
#include "core/log.h"
#include "models/api/account.h"
#include "router/stack_router.h"
#include "services/error_reporter.h"
#include "shell/title_bar.h"
#include "theme/vantor_aura_icons.h"
#include "ui/sign_in/forgot_password_step.h"
#include "ui/sign_in/login_style.h"
#include "ui/sign_in/register_step.h"
#include "ui/sign_in/registration_form.h"
#include "ui/sign_in/sign_in_step.h"
#include "widgets/animated_size_switcher.h"
#include "widgets/animated_value.h"
#include "widgets/feedback/open_link.h"
#include "widgets/feedback/snack_bar.h"
#include "widgets/form/form_field.h"
#include "core/text_editing_controller.h"
#include "widgets/screen_action.h"
#include "widgets/scroll_list.h"
#include "widgets/svg_view.h"
#include "widgets/text_label.h"
#include "widgets/text_link_button.h"
#include "widgets/vantor_aura/buttons/squared_icon_button.h"
#include "widgets/video_asset.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

namespace kestrova {

namespace {

// Resource paths of the header logo and the right panel's slogan.
const QString kLogoPath = QStringLiteral(":/assets/images/icons/ks-logo.svg");
const QString kSloganPath = QStringLiteral(":/assets/images/slogan.svg");

// The left panel: the page's colour inside the panel's outline.
class LeftPanel : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Filling only the clip path leaves the cut corner clear, so the backdrop shows through
        // it.
        painter.fillPath(LoginScreen::loginClip(QSizeF(size())), login_style::panel());
    }
    // The mask is rebuilt on each resize, because the cut is measured from the bottom-right
    // corner.
    void resizeEvent(QResizeEvent*) override {
        // The cut corner clips what lies inside the panel too.
        setMask(QRegion(LoginScreen::loginClip(QSizeF(size())).toFillPolygon().toPolygon()));
    }
};

// The looping video covering the window at 32:17, darkened.
class Backdrop : public QWidget {
public:
    explicit Backdrop(QWidget* parent) : QWidget(parent) {
        // The backdrop never takes clicks, so input goes to the panels above it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        _video = new VideoAsset(QStringLiteral("assets/videos/background.mov"), this);
        _dim = new DimLayer(this);
    }

protected:
    void resizeEvent(QResizeEvent*) override {
        // Cover: the video is as wide or as high as the window, whichever hides every edge.
        int w = width();
        // For a 1280×720 window at 32:17, h = ceil(1280 × 17 / 32) = 680, which is under 720. So h
        // becomes 720 and w = ceil(720 × 32 / 17) = 1356, and the video starts 38 pixels left of
        // the window.
        int h = int(std::ceil(w * qreal(login_style::kVideoHeight) / login_style::kVideoWidth));
        if (h < height()) {
            h = height();
            w = int(std::ceil(h * qreal(login_style::kVideoWidth) / login_style::kVideoHeight));
        }
        _video->setGeometry((width() - w) / 2, (height() - h) / 2, w, h);
        // The dim layer covers only the window, not the video's overflow.
        _dim->setGeometry(rect());
    }

private:
    class DimLayer : public QWidget {
    public:
        using QWidget::QWidget;

    protected:
        void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), login_style::dimLayer()); }
    };

    VideoAsset* _video;
    QWidget* _dim;
};

}  // namespace

// The values start at the sign-in step: shares of 0.5 and 0.5, the full logo height and a hidden
// back link. The two shares ease on different curves, so while they animate their sum can differ
// from 1 and the panels can overlap or leave a gap.
LoginScreen::LoginScreen(AppServices& services, StackRouter& router, QWidget* parent)
    : QWidget(parent),
      _services(services),
      _router(router),
      _state(this),
      _accountRepository(services.api, this, true),
      _action(new ScreenAction(this)),
      _leftWidth(new AnimatedValue(leftShare(LoginStep::loginWithEmail), login_style::kAnimationMs,
                                   easingCurve(Curve::easeInOut), this)),
      _rightWidth(new AnimatedValue(1 - leftShare(LoginStep::loginWithEmail), login_style::kAnimationMs,
                                    easingCurve(Curve::ease), this)),
      _logoHeight(
          new AnimatedValue(login_style::kLogoHeight, login_style::kAnimationMs, easingCurve(Curve::linear), this)),
      _backOpacity(new AnimatedValue(0, login_style::kAnimationMs, easingCurve(Curve::linear), this)) {
    setObjectName(LoginRoute::kName);
    // paintEvent fills the page itself.
    setAutoFillBackground(false);

    _background = new Backdrop(this);

    // Right: the slogan and the links to the product's pages.
    _rightPanel = new QWidget(this);
    _rightPanel->setObjectName(QStringLiteral("loginRightPanel"));
    auto* right = new QVBoxLayout(_rightPanel);
    // The top margin adds the title bar's height, so the slogan's block stays below the bar.
    right->setContentsMargins(48, login_style::kTitleBarHeight + 48, 48, 48);
    right->setSpacing(40);
    right->addStretch(1);
    auto* slogan = new SvgView(kSloganPath, Qt::AlignCenter);
    slogan->setObjectName(QStringLiteral("slogan"));
    slogan->setMinimumHeight(140);
    slogan->setMaximumSize(login_style::kSidePanelWidth, 200);
    right->addWidget(slogan, 0, Qt::AlignHCenter);
    auto* links = new QWidget;
    links->setObjectName(QStringLiteral("socialLinks"));
    links->setMaximumWidth(login_style::kSidePanelWidth);
    auto* linkRow = new QHBoxLayout(links);
    linkRow->setContentsMargins(0, 0, 0, 0);
    linkRow->setSpacing(0);
    const AppConfig& config = AppConfig::current();
    // Five buttons in this order; the support-invite and support-server icons both open the
    // Discord invite URL.
    const std::vector<std::pair<ButtonIcon, QString>> socials = {
        {ButtonIcon::of(VantorAuraIcons::instagram), config.instagramUrl},
        {ButtonIcon::of(VantorAuraIcons::supportInvite), config.discordInviteUrl},
        {ButtonIcon::of(VantorAuraIcons::xSocial), config.xUrl},
        {ButtonIcon::of(StandardIcon::tiktok), config.tiktokUrl},
        {ButtonIcon::of(VantorAuraIcons::supportServer), config.discordInviteUrl},
    };
    // A stretch before the row and after each button spaces the buttons evenly.
    linkRow->addStretch(1);
    for (const auto& [icon, url] : socials) {
        VantorAuraSquaredIconButton::Params params;
        params.icon = icon;
        // The URL is copied into the lambda, so each button keeps its own link.
        const QString link = url;
        params.onPressed = [this, link] { _launchInBrowser(link); };
        auto* button = new VantorAuraSquaredIconButton(params);
        // The URL is also stored on the button as the "link" property.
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
    left->setContentsMargins(login_style::kPanelPaddingX, login_style::kTitleBarHeight + 24,
                             login_style::kPanelPaddingX, 0);
    left->setSpacing(0);
    auto* header = new QWidget;
    buildHeader(header);
    left->addWidget(header);
    left->addSpacing(32);
    _stepTitle = textLabel(QString(), login_style::stepTitle());
    _stepTitle->setObjectName(QStringLiteral("stepTitle"));
    left->addWidget(_stepTitle);
    left->addSpacing(16);
    _scroll = transparentScrollArea();
    auto* content = new QWidget;
    content->setAutoFillBackground(false);
    auto* contentColumn = new QVBoxLayout(content);
    // The content has 8 pixels above and to the right of the forms and 24 below them.
    contentColumn->setContentsMargins(0, 8, 8, 24);
    contentColumn->setSpacing(0);
    _switcher = new AnimatedSizeSwitcher(login_style::kAnimationMs);
    contentColumn->addWidget(_switcher);
    // The stretch keeps short forms at the top of the scroll area.
    contentColumn->addStretch(1);
    setTransparentWidget(_scroll, content);
    // A stretch factor of 1 gives the scroll area all the height left under the title.
    left->addWidget(_scroll, 1);

    auto* titleBar = new VantorAuraTitleBar(this);
    titleBar->setObjectName(QStringLiteral("titleBar"));
    _titleBar = titleBar;

    // A change in either share lays the panels out again.
    for (AnimatedValue* value : {_leftWidth, _rightWidth})
        connect(value, &AnimatedValue::changed, this, &LoginScreen::layoutPanels);
    connect(_logoHeight, &AnimatedValue::changed, this, [this] {
        // The animated height is rounded for each frame, and updateGeometry makes the header's
        // layout take it up.
        _logo->setFixedHeight(int(std::lround(_logoHeight->value())));
        _logo->updateGeometry();
    });
    // _back already exists here, because buildHeader ran above.
    auto* fade = new QGraphicsOpacityEffect(_back);
    _back->setGraphicsEffect(fade);
    // The button's enabled state follows the target, not the current value: it turns off as soon
    // as a fade-out starts and on as soon as a fade-in starts.
    connect(_backOpacity, &AnimatedValue::changed, this, [this, fade] {
        fade->setOpacity(_backOpacity->value());
        // A button that cannot be seen cannot be pressed either.
        _back->setEnabled(_backOpacity->target() > 0);
    });
    // The first step is shown without animation: values jump, the title is set and the sign-in
    // form appears at once.
    applyStep(false);
}

LoginScreen::~LoginScreen() = default;

bool LoginScreen::isLoading() const {
    // The page counts as loading while its action is busy.
    return _action->isBusy();
}

qreal LoginScreen::leftShare(LoginStep step) {
    // The register step's longer form gets 65% of the width; the other steps get half.
    return step == LoginStep::registerWithEmail ? 0.65 : 0.5;
}

// A rectangle of the given size with its bottom-right corner cut on a diagonal, from (w, h −
// kClipHeight) to (w − kClipWidth, h).
QPainterPath LoginScreen::loginClip(const QSizeF& size) {
    const qreal w = size.width();
    const qreal h = size.height();
    QPainterPath path;
    path.moveTo(0, 0);
    path.lineTo(w, 0);
    path.lineTo(w, h - login_style::kClipHeight);
    path.lineTo(w - login_style::kClipWidth, h);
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
    // The starting height; the _logoHeight animation changes it later through setFixedHeight.
    logo->setFixedHeight(login_style::kLogoHeight);
    _logo = logo;
    row->addWidget(logo, 1, Qt::AlignTop | Qt::AlignLeft);
    TextLinkButton::Params back;
    back.text = QStringLiteral("voltar");
    back.style = login_style::body(16, 600);
    back.color = login_style::link;
    back.hoverColor = login_style::linkHover;
    back.icon = VantorAuraIcons::signInBack;
    back.iconSize = 18;
    // The back link always returns to the sign-in step.
    back.onPressed = [this] { changeStep(LoginStep::loginWithEmail); };
    _back = new TextLinkButton(back);
    _back->setObjectName(QStringLiteral("back"));
    row->addWidget(_back, 0, Qt::AlignTop | Qt::AlignRight);
}

void LoginScreen::resizeEvent(QResizeEvent*) {
    _background->setGeometry(rect());
    _titleBar->setGeometry(0, 0, width(), login_style::kTitleBarHeight);
    // Background and title bar fill the width; the panels follow the current shares.
    layoutPanels();
}

void LoginScreen::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), login_style::panel());
}

void LoginScreen::layoutPanels() {
    // At width 1280 with the register step's shares, the left panel is 832 wide and the right one
    // 448, the right panel aligned to the window's right edge.
    const int leftWidth = int(std::lround(width() * _leftWidth->value()));
    const int rightWidth = int(std::lround(width() * _rightWidth->value()));
    _leftPanel->setGeometry(0, 0, leftWidth, height());
    _rightPanel->setGeometry(width() - rightWidth, 0, rightWidth, height());
    // Keeps the title bar above both panels after they move.
    _titleBar->raise();
}

void LoginScreen::finishAnimations() {
    // Snaps all four values and the switcher to their targets at once.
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

void LoginScreen::applyStep(bool animate) {
    const qreal share = leftShare(_step);
    const bool signIn = _step == LoginStep::loginWithEmail;
    // The sign-in step shows the full logo; the register and recovery steps show the small one.
    const int logoHeight = signIn ? login_style::kLogoHeight : login_style::kSmallLogoHeight;
    if (animate) {
        _leftWidth->animateTo(share);
        _rightWidth->animateTo(1 - share);
        _logoHeight->animateTo(logoHeight);
        // The back link shows on every step but sign-in.
        _backOpacity->animateTo(signIn ? 0 : 1);
    } else {
        _leftWidth->jumpTo(share);
        _rightWidth->jumpTo(1 - share);
        _logoHeight->jumpTo(logoHeight);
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
    // Each call builds a new form and stores it in that step's pointer, which the operations
    // validate.
    _switcher->setChild(_buildForm());
    // Without animation the switcher ends at once too, so the new form appears with no transition.
    if (!animate)
        _switcher->finish();
}

void LoginScreen::changeStep(LoginStep step) {
    // The state is reset before the step changes, so old texts and server errors do not reach the
    // next form; the names are kept.
    resetForm();
    _step = step;
    applyStep(true);
}

void LoginScreen::resetForm() {
    _state.reset();
}

QWidget* LoginScreen::_buildForm() {
    switch (_step) {
        case LoginStep::loginWithEmail:
            return defaultAnimatedSwitcher(_buildLoginForm());
        case LoginStep::registerWithEmail:
            return defaultAnimatedSwitcher(_buildRegisterForm());
        case LoginStep::forgotPassword:
            return defaultAnimatedSwitcher(_buildForgotPasswordForm());
    }
    // Reached only for a value outside the three steps.
    return nullptr;
}

QWidget* LoginScreen::_buildLoginForm() {
    return _loginForm = new SignInStep(*this);
}

QWidget* LoginScreen::_buildForgotPasswordForm() {
    return _forgotForm = new ForgotPasswordStep(*this);
}

QWidget* LoginScreen::_buildRegisterForm() {
    return _registerForm = new RegisterStep(*this);
}

// Each form is returned as it is, because the switcher itself animates the change.
QWidget* LoginScreen::defaultAnimatedSwitcher(QWidget* form) {
    // The page's one switcher animates every form change; each step goes into it as it is.
    return form;
}

void LoginScreen::_launchInBrowser(const QString& url) {
    openLinkOrExplain(this, url);
}

// --- the operations -----------------------------------------------------------------------------

QCoro::Task<> LoginScreen::login() {
    // One request at a time: Enter in a field submits too.
    if (_action->isBusy())
        co_return;
    // Old server messages are cleared before validating; otherwise they would fail the form again.
    _state.fieldErrors.clear();
    // If the sign-in form has not been built, nothing is sent.
    if (!_loginForm || !validateForm(_loginForm))
        co_return;
    // The e-mail is sent in lower case and the password as typed.
    Account account(AccountFields{.email = _state.email->text().toLower(), .password = _state.password->text()});
    QCoro::Task<std::optional<ActionEnd<Account>>> signingIn =
        _action->run([this, account] { return _accountRepository.login(account); });
    const std::optional<ActionEnd<Account>> outcome = co_await std::move(signingIn);
    // The action gave no outcome, so there is nothing more to do.
    if (!outcome)
        co_return;
    if (!outcome->value) {
        // The server's word on a field shows under that field.
        if (outcome->failure && outcome->failure->error)
            registration::takeFieldErrors(_state.fieldErrors, *outcome->failure->error);
        // Validating again shows the server's field messages under their fields.
        if (!_state.fieldErrors.isEmpty() && _loginForm)
            validateForm(_loginForm);
        co_return;
    }
    const Account& signedIn = *outcome->value;

    // Liveness is taken before awaiting the session, so afterwards the code can tell whether the
    // page still exists.
    const Liveness alive = _action->liveness();
    bool stored = false;
    try {
        co_await _services.session.setUser(signedIn);
        stored = true;
    } catch (const std::exception& error) {
        logLine(QStringLiteral("The session could not be stored: ") + QString::fromUtf8(error.what()));
    }
    if (!stored) {
        // Without a stored session the next page would send the player back here: stay and say so.
        if (alive)
            _action->showUnexpectedFailure();
        co_return;
    }
    // The reporter learns the user as soon as the session is stored, even if the page has gone.
    ErrorReporter::setUserOf(signedIn);
    if (!alive)
        co_return;
    PageRouteInfo dashboard = BaseAppRoute();
    // A missing avatar or username sends the player to choose them; otherwise to the lobby.
    if (!signedIn.avatarId() || !signedIn.username())
        dashboard.children = {SelectAvatarAndUsernameRoute()};
    else
        dashboard.children = {LobbyRoute()};
    // The busy flag stays on: the page is on its way out.
    co_await _router.replace(dashboard);
}

QCoro::Task<> LoginScreen::forgotPassword() {
    if (_action->isBusy())
        co_return;
    _state.fieldErrors.clear();
    if (!_forgotForm || !validateForm(_forgotForm))
        co_return;
    // Sent exactly as typed.
    Account account(AccountFields{.email = _state.email->text()});
    // Every failure reads the same here, whatever its kind.
    QCoro::Task<std::optional<ActionEnd<std::monostate>>> sending =
        _action->run([this, account] { return _accountRepository.recoveryPassword(account); }, Faults::screenSays);
    const std::optional<ActionEnd<std::monostate>> outcome = co_await std::move(sending);
    if (!outcome)
        co_return;
    // On success a green snack bar shows and the page returns to sign-in. Unlike changeStep,
    // applyStep keeps the form state, so the e-mail is cleared explicitly here.
    if (outcome->value) {
        throwSnackBar(this, QStringLiteral("E-mail de recuperação enviado."), feedback_colors::accentSuccess,
                      feedback_colors::accentSuccessText);
        _step = LoginStep::loginWithEmail;
        applyStep(true);
        _state.email->setText(QString());
    } else {
        throwSnackBar(this, QStringLiteral("Erro ao enviar o e-mail de recuperação. Tente novamente."),
                      feedback_colors::softError, palette::inputText);
    }
    // The busy state is released after both outcomes, since the page stays.
    _action->setBusy(false);
}

QCoro::Task<> LoginScreen::registerAccount() {
    if (_action->isBusy())
        co_return;
    _state.fieldErrors.clear();
    if (!_registerForm || !validateForm(_registerForm))
        co_return;
    const registration::Entries entries{.email = _state.email->text(),
                                        .firstName = _state.firstName->text(),
                                        .lastName = _state.lastName->text(),
                                        .cpfDigits = _state.cpfMask->unmaskText(_state.cpf->text()),
                                        .birthDate = _state.birthDate->text(),
                                        .password = _state.password->text(),
                                        .passwordConfirmation = _state.passwordConfirmation->text()};
    // createAccount runs the request and fills fieldErrors from the server; it returns whether the
    // account was created.
    const bool created = co_await registration::createAccount(this, *_action, _accountRepository, _services.session,
                                                              entries, _state.fieldErrors, _registerForm);
    if (!created)
        co_return;
    throwSnackBar(this, QStringLiteral("Agora é só fazer login na sua conta da Kestrova."), feedback_colors::success,
                  palette::white);
    // changeStep clears every text but the names, so the player types the e-mail and password
    // again to sign in.
    changeStep(LoginStep::loginWithEmail);
    // Busy is released only after the switch to sign-in.
    _action->setBusy(false);
}

}  // namespace kestrova
