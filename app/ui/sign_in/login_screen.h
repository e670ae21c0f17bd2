#pragma once

#include "repo/account_repo.h"
#include "ui/sign_in/account_form_state.h"

#include <QHash>
#include <QPainterPath>
#include <QPointer>
#include <QWidget>

#include <qcoro6/qcoro/qcorotask.h>

class QLabel;
class QScrollArea;

namespace kestrova {

class AnimatedSizeSwitcher;
class AnimatedValue;
class ScreenAction;
class StackRouter;
class TextEditingController;
class TextLinkButton;

enum class LoginStep { loginWithEmail, registerWithEmail, forgotPassword };

// Where a player without a session lands: one page with three steps that replace one another in
// place (sign in with e-mail and password, create an account, ask for a password-recovery
// e-mail). Signing in stores the session and replaces the page with the hero choice or the lobby.
// Each step is a widget of its own; the page keeps what they share and their back-end actions.
class LoginScreen : public QWidget {
    Q_OBJECT
public:
    explicit LoginScreen(StackRouter& router, QWidget* parent = nullptr);
    ~LoginScreen() override;

    LoginStep step() const { return _step; }
    bool isLoading() const;
    const QHash<QString, QString>& fieldErrors() const { return _state.fieldErrors; }

    // The state's operations; each does nothing while its step's form is not there.
    QCoro::Task<> login();
    QCoro::Task<> forgotPassword();
    QCoro::Task<> registerAccount();
    void changeStep(LoginStep step);
    void resetForm();

    // What the steps share: the typed texts and the one busy flag of the page's requests.
    AccountFormState& state() { return _state; }
    ScreenAction& action() const { return *_action; }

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
    TextEditingController& controller(const QString& name) const { return _state.controller(name); }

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
    void applyStep(bool animate);
    void layoutPanels();

    StackRouter& _router;
    LoginStep _step = LoginStep::loginWithEmail;
    AccountFormState _state;
    AccountRepository _accountRepository;
    ScreenAction* _action;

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
    AnimatedValue* _leftWidth;
    AnimatedValue* _rightWidth;
    AnimatedValue* _logoHeight;
    AnimatedValue* _backOpacity;
};

}  // namespace kestrova
