#pragma once

#include <QPointer>
#include <QWidget>

namespace kestrova {

class LoginScreen;
class VantorAuraTextField;

// The sign-in page's register step: the registration form, two fields a row, Enter walking it in
// reading order, the terms and age boxes and the button that creates the account.
class RegisterStep : public QWidget {
    Q_OBJECT
public:
    explicit RegisterStep(LoginScreen& page, QWidget* parent = nullptr);

private:
    QPointer<VantorAuraTextField> _password;
    QPointer<VantorAuraTextField> _passwordConfirmation;
};

}  // namespace kestrova
