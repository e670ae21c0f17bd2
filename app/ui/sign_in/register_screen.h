#pragma once

#include "repo/account_repo.h"
#include "ui/sign_in/account_form_state.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <qcoro6/qcoro/qcorotask.h>

#include <memory>

namespace kestrova {

class AppTextField;
class AuthCardFrame;
class ScreenAction;
class StackRouter;
class TextEditingController;
class VantorAuraElevatedButton;

// The standalone registration page: the registration form without the names, checked field by
// field as each loses focus and again on submit, and a confirmation of the personal data before
// the account is created. Ends on the sign-in page.
class RegisterScreen : public QWidget {
    Q_OBJECT
public:
    explicit RegisterScreen(StackRouter& router, QWidget* parent = nullptr);
    ~RegisterScreen() override;

    bool isLoading() const;
    const QHash<QString, QString>& fieldErrors() const { return _state.fieldErrors; }
    QWidget* form() const { return _form; }
    AuthCardFrame* frame() const { return _frame; }
    TextEditingController& controller(const QString& name) const { return _state.controller(name); }

    // Validates and, when the form passes, asks for the confirmation that starts registerAccount.
    void submitWithDialog();
    QCoro::Task<> registerAccount();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildIntro();
    QWidget* buildForm();
    AppTextField* field(const QString& name, const QString& label, TextEditingController* controller,
                        std::function<std::optional<QString>(const QString&)> validator,
                        std::shared_ptr<const TextInputFormatter> formatter = nullptr);
    void addObscureToggle(AppTextField* field, bool& flag);

    StackRouter& _router;
    AccountFormState _state;
    AccountRepository _accountRepository;
    ScreenAction* _action;

    AuthCardFrame* _frame = nullptr;
    QWidget* _form = nullptr;
    VantorAuraElevatedButton* _submit = nullptr;
};

}  // namespace kestrova
