#pragma once

#include "core/api/custom_api_error.h"
#include "models/api/account.h"
#include "ui/sign_in/account_form_state.h"

#include <QHash>
#include <QPointer>
#include <QString>

#include <qcoro6/qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QLabel;
class QWidget;

namespace kestrova {

class AccountRepository;
class ScreenAction;
class SessionManagerService;
class TextEditingController;
struct TextStyle;

// The checks of the registration form, shared by the sign-in page's register step and the
// standalone register page so that both refuse the same input with the same words. Each check
// ends with what the server said about its field in the last refused attempt.
namespace registration {

using Validator = std::function<std::optional<QString>(const QString&)>;
// The server's word per wire field ("email", "document_number", ...).
using FieldErrors = QHash<QString, QString>;

inline constexpr const char* kBirthDateMask = "##/##/####";

// "Este campo é obrigatório" for an empty text.
std::optional<QString> required(const QString& text);

// `errors`, `email` and `password` belong to the page and outlive its fields.
Validator email(const FieldErrors& errors);
Validator emailConfirmation(const TextEditingController& email, const FieldErrors& errors);
Validator cpf(const FieldErrors& errors);
Validator birthDate(const FieldErrors& errors);
Validator password(const FieldErrors& errors);
Validator passwordConfirmation(const TextEditingController& password, const FieldErrors& errors);

// What the player typed into a registration form; the CPF as its digits.
struct Entries {
    QString email;
    std::optional<QString> firstName;
    std::optional<QString> lastName;
    QString cpfDigits;
    QString birthDate;  // as typed, "dd/mm/aaaa"
    QString password;
    QString passwordConfirmation;
};

// The account a registration sends: the e-mail lower-cased, the names in capitals, the passwords
// as typed. None when the birth date is not a date, after the red "Formato de data inválida"
// snack bar on `page`.
std::optional<Account> accountToCreate(QWidget* page, const Entries& entries);

// Replaces `errors` with the per-field errors of a refused request.
void takeFieldErrors(FieldErrors& errors, const CustomApiError& refusal);

// Sends `entries` as a new account through the `action` of `page`: true once created, the account
// then on its way to `session`'s store and the busy flag still on. False when the birth date is
// not a date (after its snack bar), when the page has gone, or when the back end refused: its word
// per field then lands in `errors` and shows under the fields of `form`.
QCoro::Task<bool> createAccount(QWidget* page, ScreenAction& action, AccountRepository& repository,
                                SessionManagerService& session, Entries entries, FieldErrors& errors,
                                QPointer<QWidget> form);

// The title of the terms tick box, in `style`: its two links open the site's terms of use and
// privacy policy in the browser, and `page` explains a browser that fails.
QLabel* termsTitle(const TextStyle& style, QWidget* page);

}  // namespace registration
}  // namespace kestrova
