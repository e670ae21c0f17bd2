#pragma once

#include "repo/account_repo.h"

#include <QWidget>

#include <qcoro6/qcoro/qcorotask.h>

namespace kestrova {

class AuthCardFrame;
class ScreenAction;
class StackRouter;
class TextEditingController;
class VantorAuraElevatedButton;

// The standalone password-recovery page: one e-mail field checked on submit; a sent request
// leads back to the sign-in page.
class RecoveryPasswordScreen : public QWidget {
    Q_OBJECT
public:
    explicit RecoveryPasswordScreen(StackRouter& router, QWidget* parent = nullptr);
    ~RecoveryPasswordScreen() override;

    bool isLoading() const;
    QWidget* form() const { return _form; }
    AuthCardFrame* frame() const { return _frame; }
    TextEditingController& email() const { return *_email; }

    QCoro::Task<> submit();

private:
    StackRouter& _router;
    AccountRepository _accountRepository;
    ScreenAction* _action;
    TextEditingController* _email;
    AuthCardFrame* _frame = nullptr;
    QWidget* _form = nullptr;
    VantorAuraElevatedButton* _submit = nullptr;
};

}  // namespace kestrova
