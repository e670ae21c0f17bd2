#pragma once

#include "core/mask_text_input_formatter.h"
#include "repo/account_repo.h"

#include <QHash>
#include <QPainterPath>
#include <QPointer>
#include <QWidget>

#include <qcoro6/qcoro/qcorotask.h>

#include <memory>

class QLabel;
class QScrollArea;

namespace kestrova {

class AnimatedSizeSwitcher;
class AnimatedValue;
class AppServices;
class StackRouter;
class TextEditingController;
class TextLinkButton;
class VantorAuraElevatedButton;
class VantorAuraTextField;

enum class LoginStep { loginWithEmail, registerWithEmail, forgotPassword };

// Where a player without a session lands: one page with three steps that replace one another in
// place (sign in with e-mail and password, create an account, ask for a password-recovery
// e-mail). Signing in stores the session and replaces the page with the hero choice or the lobby.
class LoginScreen : public QWidget {
    Q_OBJECT
public:
    LoginScreen(AppServices& services, StackRouter& router, QWidget* parent = nullptr);
    ~LoginScreen() override;

    static constexpr int kAnimationMs = 150;
    static constexpr int kTitleBarHeight = 32;
    // The bottom-right corner of the left panel is cut by an edge this wide and high.
    static constexpr int kClipWidth = 100;
    static constexpr int kClipHeight = 208;

    LoginStep step() const { return _step; }
    bool isLoading() const { return _loading; }
    const QHash<QString, QString>& fieldErrors() const { return _fieldErrors; }

    // The state's operations.
    QCoro::Task<> login();
    QCoro::Task<> forgotPassword();
    QCoro::Task<> registerAccount();
    void changeStep(LoginStep step);
    void resetForm();

    // The left panel's outline for a panel of `size`.
    static QPainterPath loginClip(const QSizeF& size);
    // The share of the window's width each panel takes in a step.
    static qreal leftShare(LoginStep step);

    // What tests and the screens tool look at.
    QWidget* leftPanel() const { return _leftPanel; }
    QWidget* rightPanel() const { return _rightPanel; }
    QWidget* currentForm() const;
    QLabel* stepTitle() const { return _stepTitle; }
    QWidget* logo() const { return _logo; }
    TextLinkButton* backButton() const { return _back; }
    qreal backOpacity() const;
    AnimatedSizeSwitcher* formSwitcher() const { return _switcher; }
    // Ends every running animation at once.
    void finishAnimations();
    TextEditingController& controller(const QString& name) const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void buildHeader(QWidget* panel);
    QWidget* _buildForm();
    QWidget* _buildLoginForm();
    QWidget* _buildForgotPasswordForm();
    QWidget* _buildRegisterForm();
    QWidget* defaultAnimatedSwitcher(QWidget* form);
    void _launchInBrowser(const QString& url);
    void setLoading(bool loading);
    void applyStep(bool animate);
    void layoutPanels();
    void runTask(QCoro::Task<> task, const QString& where);
    std::optional<QString> fieldError(const QString& key) const;
    VantorAuraElevatedButton* mainButton(const QString& label, bool withIcon, std::function<void()> onPressed);
    void refreshButtons();

    AppServices& _services;
    StackRouter& _router;
    LoginStep _step = LoginStep::loginWithEmail;
    bool _loading = false;
    QHash<QString, QString> _fieldErrors;
    bool _obscurePassword = true;
    bool _obscureConfirmation = true;
    std::shared_ptr<MaskTextInputFormatter> _cpfMask;
    AccountRepository _accountRepository;

    TextEditingController* _email;
    TextEditingController* _emailConfirmation;
    TextEditingController* _firstName;
    TextEditingController* _lastName;
    TextEditingController* _cpf;
    TextEditingController* _birthDate;
    TextEditingController* _password;
    TextEditingController* _passwordConfirmation;

    QWidget* _background = nullptr;
    QWidget* _leftPanel = nullptr;
    QWidget* _rightPanel = nullptr;
    QWidget* _titleBar = nullptr;
    QWidget* _logo = nullptr;
    TextLinkButton* _back = nullptr;
    QLabel* _stepTitle = nullptr;
    QScrollArea* _scroll = nullptr;
    AnimatedSizeSwitcher* _switcher = nullptr;
    QPointer<QWidget> _loginForm;
    QPointer<QWidget> _registerForm;
    QPointer<QWidget> _forgotForm;
    QPointer<VantorAuraTextField> _passwordField;  // the sign-in form's, which Enter in the e-mail moves to
    struct MainButton {
        QPointer<VantorAuraElevatedButton> button;
        QString label;
        std::function<void()> action;
    };
    std::vector<MainButton> _mainButtons;
    AnimatedValue* _leftWidth;
    AnimatedValue* _rightWidth;
    AnimatedValue* _logoHeight;
    AnimatedValue* _backOpacity;
};

}  // namespace kestrova
