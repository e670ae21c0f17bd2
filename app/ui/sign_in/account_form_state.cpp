/*
 * Holds the texts of an account form as eight text controllers, all parented to the given owner so
 * they are destroyed with it, plus a shared formatter for the CPF mask. controller finds a
 * controller by its field name, and reset clears a form between steps while keeping the names.
 */
#include "ui/sign_in/account_form_state.h"

#include "core/text_editing_controller.h"

#include <stdexcept>

namespace kestrova {

AccountFormState::AccountFormState(QObject* owner)
    : cpfMask(std::make_shared<MaskTextInputFormatter>(QString::fromLatin1(registration::kCpfMask))),
      email(new TextEditingController(QString(), owner)),
      emailConfirmation(new TextEditingController(QString(), owner)),
      firstName(new TextEditingController(QString(), owner)),
      lastName(new TextEditingController(QString(), owner)),
      cpf(new TextEditingController(QString(), owner)),
      birthDate(new TextEditingController(QString(), owner)),
      password(new TextEditingController(QString(), owner)),
      passwordConfirmation(new TextEditingController(QString(), owner)) {}

TextEditingController& AccountFormState::controller(const QString& name) const {
    // The names are the field names used by the forms; lookup is a linear scan of this table.
    const std::pair<const char*, TextEditingController*> all[] = {
        {"email", email},
        {"emailConfirmation", emailConfirmation},
        {"firstName", firstName},
        {"lastName", lastName},
        {"cpf", cpf},
        {"birthDate", birthDate},
        {"password", password},
        {"passwordConfirmation", passwordConfirmation},
    };
    for (const auto& [key, value] : all)
        if (name == QLatin1String(key))
            return *value;
    // An unknown name is a programming error, not user input, so it throws std::invalid_argument.
    throw std::invalid_argument("No such controller");
}

void AccountFormState::reset() {
    fieldErrors.clear();
    // firstName and lastName are not in this list, so they survive a reset.
    for (TextEditingController* each : {email, emailConfirmation, cpf, birthDate, password, passwordConfirmation})
        each->setText(QString());
}

}  // namespace kestrova
