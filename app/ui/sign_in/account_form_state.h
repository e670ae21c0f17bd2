#pragma once

#include "core/mask_text_input_formatter.h"

#include <QHash>
#include <QString>

#include <memory>

class QObject;

namespace kestrova {

class TextEditingController;

namespace registration {
inline constexpr const char* kCpfMask = "###.###.###-##";
}  // namespace registration

// What an account form keeps while its page lives: the typed texts (on the sign-in page one e-mail
// and one password for every step), the server's word per wire field, and the eye flags.
struct AccountFormState {
    explicit AccountFormState(QObject* owner);

    // The controller of the field `name` ("email", "cpf", ...); throws for another name.
    TextEditingController& controller(const QString& name) const;
    // Empties the errors and every text but the names.
    void reset();

    std::shared_ptr<MaskTextInputFormatter> cpfMask;
    TextEditingController* email;
    TextEditingController* emailConfirmation;
    TextEditingController* firstName;
    TextEditingController* lastName;
    TextEditingController* cpf;
    TextEditingController* birthDate;
    TextEditingController* password;
    TextEditingController* passwordConfirmation;
    QHash<QString, QString> fieldErrors;
    bool obscurePassword = true;
    bool obscureConfirmation = true;
};

}  // namespace kestrova
