#pragma once

#include "core/mask_text_input_formatter.h"
#include "repo/account_repo.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <qcoro6/qcoro/qcorotask.h>

#include <memory>

namespace kestrova {

class AppServices;
class AppTextField;
class AuthCardFrame;
class StackRouter;
class TextEditingController;
class VantorAuraElevatedButton;

// The standalone registration page: the registration form without the names, checked field by
// field as each loses focus and again on submit, and a confirmation of the personal data before
// the account is created. Ends on the sign-in page.
class RegisterScreen : public QWidget {
    Q_OBJECT
public:
    RegisterScreen(AppServices& services, StackRouter& router, QWidget* parent = nullptr);
    ~RegisterScreen() override;

    bool isLoading() const { return _loading; }
    const QHash<QString, QString>& fieldErrors() const { return _fieldErrors; }
    QWidget* form() const { return _form; }
    AuthCardFrame* frame() const { return _frame; }
    TextEditingController& controller(const QString& name) const;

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
    void setLoading(bool loading);

    AppServices& _services;
    StackRouter& _router;
    bool _loading = false;
    QHash<QString, QString> _fieldErrors;
    bool _obscurePassword = true;
    bool _obscureConfirmation = true;
    std::shared_ptr<MaskTextInputFormatter> _cpfMask;
    AccountRepository _accountRepository;

    TextEditingController* _email;
    TextEditingController* _emailConfirmation;
    TextEditingController* _cpf;
    TextEditingController* _birthDate;
    TextEditingController* _password;
    TextEditingController* _passwordConfirmation;

    AuthCardFrame* _frame = nullptr;
    QWidget* _form = nullptr;
    VantorAuraElevatedButton* _submit = nullptr;
};

}  // namespace kestrova
