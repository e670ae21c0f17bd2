#pragma once

#include <QWidget>

namespace kestrova {

class LoginScreen;

// The sign-in page's recovery step: the e-mail to send the password-recovery message to.
class ForgotPasswordStep : public QWidget {
    Q_OBJECT
public:
    explicit ForgotPasswordStep(LoginScreen& page, QWidget* parent = nullptr);
};

}  // namespace kestrova
