#pragma once

#include <QPointer>
#include <QWidget>

namespace kestrova {

class LoginScreen;
class VantorAuraTextField;

// The sign-in page's first step: e-mail and password, the way to the other two steps and the
// button that signs in.
class SignInStep : public QWidget {
    Q_OBJECT
public:
    explicit SignInStep(LoginScreen& page, QWidget* parent = nullptr);

private:
    QPointer<VantorAuraTextField> _password;  // Enter in the e-mail moves to it
};

}  // namespace kestrova
