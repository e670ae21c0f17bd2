#include "ui/sign_in/registration_form.h"

#include "core/formatters.h"
#include "theme/colors.h"
#include "widgets/feedback/snack_bar.h"
#include "widgets/form/text_editing_controller.h"

#include <stdexcept>

namespace kestrova::registration {

namespace {

std::optional<QString> errorOf(const FieldErrors& errors, const QString& key) {
    const auto found = errors.constFind(key);
    if (found == errors.constEnd())
        return std::nullopt;
    return *found;
}

std::optional<QString> passwordRules(const QString& text) {
    if (auto error = required(text))
        return error;
    if (text.size() < 6)
        return QStringLiteral("Mínimo de 6 caracteres");
    return std::nullopt;
}

}  // namespace

std::optional<QString> required(const QString& text) {
    if (text.isEmpty())
        return QStringLiteral("Este campo é obrigatório");
    return std::nullopt;
}

Validator email(const FieldErrors& errors) {
    return [&errors](const QString& text) -> std::optional<QString> {
        if (auto error = required(text))
            return error;
        if (auto error = emailIsValid(text.toLower()))
            return error;
        return errorOf(errors, QStringLiteral("email"));
    };
}

Validator emailConfirmation(const TextEditingController& email, const FieldErrors& errors) {
    return [&email, &errors](const QString& text) -> std::optional<QString> {
        if (auto error = required(text))
            return error;
        if (text.toLower() != email.text().toLower())
            return QStringLiteral("Os emails não coincidem");
        if (auto error = emailIsValid(text.toLower()))
            return error;
        return errorOf(errors, QStringLiteral("email"));
    };
}

Validator cpf(const FieldErrors& errors) {
    return [&errors](const QString& text) -> std::optional<QString> {
        if (auto error = required(text))
            return error;
        return errorOf(errors, QStringLiteral("document_number"));
    };
}

Validator birthDate(const FieldErrors& errors) {
    return [&errors](const QString& text) -> std::optional<QString> {
        if (auto error = required(text))
            return error;
        if (auto error = errorOf(errors, QStringLiteral("birthdate")))
            return error;
        if (text.size() < 10)
            return QStringLiteral("O formato deve ser dd/mm/aaaa");
        try {
            toDateTime(text);
        } catch (const std::invalid_argument&) {
            return QStringLiteral("Data inválida");
        }
        return std::nullopt;
    };
}

Validator password(const FieldErrors& errors) {
    return [&errors](const QString& text) -> std::optional<QString> {
        if (auto error = passwordRules(text))
            return error;
        return errorOf(errors, QStringLiteral("password"));
    };
}

Validator passwordConfirmation(const TextEditingController& password, const FieldErrors& errors) {
    return [&password, &errors](const QString& text) -> std::optional<QString> {
        if (auto error = passwordRules(text))
            return error;
        if (text != password.text())
            return QStringLiteral("As senhas devem ser iguais");
        return errorOf(errors, QStringLiteral("confirm_password"));
    };
}

std::optional<Account> accountToCreate(QWidget* page, const Entries& entries) {
    DateTime birthdate;
    try {
        birthdate = toDateTime(entries.birthDate);
    } catch (const std::invalid_argument&) {
        throwSnackBar(page, QStringLiteral("Formato de data inválida"), feedback_colors::error, palette::white);
        return std::nullopt;
    }
    const auto upper = [](const std::optional<QString>& name) -> std::optional<QString> {
        if (!name)
            return std::nullopt;
        return name->toUpper();
    };
    return Account(AccountFields{
        .email = entries.email.toLower(),
        .firstName = upper(entries.firstName),
        .lastName = upper(entries.lastName),
        .documentNumber = entries.cpfDigits,
        .birthdate = birthdate,
        .password = entries.password,
        .confirmPassword = entries.passwordConfirmation,
    });
}

void takeFieldErrors(FieldErrors& errors, const CustomApiError& refusal) {
    errors.clear();
    if (refusal.fieldErrors)
        for (const auto& [key, text] : *refusal.fieldErrors)
            errors.insert(key, text);
}

}  // namespace kestrova::registration
