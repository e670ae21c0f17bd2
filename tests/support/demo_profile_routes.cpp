// The account page's requests over the run's accounts: the editable data, the username check (the
// change itself is the hero choice's route), the password change, the identity-verification status and the
// deactivation. Each caller reaches its own account only.
#include "demo_accounts.h"
#include "fake_backend.h"

#include <QRegularExpression>

namespace kestrova::testing {

namespace {

// A field error shaped as {field: [message]} with status 400; each reply names one field, so a
// request failing several checks hears only of the first.
FakeReply fieldError(const char* field, const char* message) {
    return FakeReply::json({{field, Json::array({message})}}, 400);
}

// Yields an empty string when the body is not an object or the key is missing or not a string, so
// these cases all fail the checks that need text.
QString text(const Json& body, const char* key) {
    if (!body.is_object() || !body.contains(key) || !body[key].is_string())
        return {};
    return jsonText(body[key]);
}

// The caller's own account, or none when the request carries no session or names another id.
DemoAccounts::Entry* owner(DemoAccounts& accounts, const RecordedRequest& request) {
    DemoAccounts::Entry* caller = accounts.byAuthorization(request);
    if (caller == nullptr)
        return nullptr;
    // The path id must equal the caller's id written as decimal text: an account with id 1 passes
    // only for "1", so "01" or another account's id gets no owner.
    if (request.params.value(QStringLiteral("id")) != QString::number(caller->account["id"].get<std::int64_t>()))
        return nullptr;
    return caller;
}

// Whether an account other than `self` goes by `username` (case aside).
bool usernameTaken(DemoAccounts& accounts, const QString& username, const DemoAccounts::Entry* self) {
    // The caller's own entry is skipped by address; with no session `self` is null and every
    // account counts. The comparison ignores case, so "Demo" is taken when "demo" exists.
    return accounts.any([&](const DemoAccounts::Entry& entry) {
        return &entry != self && entry.account["username"].is_string() &&
               jsonText(entry.account["username"]).compare(username, Qt::CaseInsensitive) == 0;
    });
}

}  // namespace

// Every route here except the username check needs the caller's own account in the path, and
// answers 401 otherwise.
void installDemoProfileRoutes(FakeBackend& backend, std::shared_ptr<DemoAccounts> accounts) {
    backend.on(
        QStringLiteral("PATCH"), QStringLiteral("/api/v1/accounts/:id/"), [accounts](const RecordedRequest& request) {
            DemoAccounts::Entry* caller = owner(*accounts, request);
            if (caller == nullptr)
                return FakeReply::unauthorized();
            const Json body = request.json();
            static const QRegularExpression email(QStringLiteral("^[^@\\s]+@[^@\\s]+\\.[^@\\s]+$"));
            if (!email.match(text(body, "email")).hasMatch())
                return fieldError("email", "Insira um endereço de email válido.");
            if (text(body, "first_name").isEmpty())
                return fieldError("first_name", "Este campo não pode ser nulo.");
            if (text(body, "last_name").isEmpty())
                return fieldError("last_name", "Este campo não pode ser nulo.");
            // The phone is optional, but when given it must be exactly 11 characters, for example
            // "11987654321".
            const QString phone = text(body, "phone_number");
            if (!phone.isEmpty() && phone.size() != 11)
                return fieldError("phone_number", "Número de telefone inválido.");
            // All checks run before this copy, so a rejected edit changes nothing. Only these keys
            // are copied, as sent (null included), and keys the body leaves out keep their values.
            for (const char* key :
                 {"email", "first_name", "last_name", "document_number", "country_code", "phone_number", "birthdate"})
                if (body.contains(key))
                    caller->account[key] = body[key];
            return FakeReply::json(caller->account);
        });
    backend.on(QStringLiteral("GET"), QStringLiteral("/api/v1/accounts/validate_username/"),
               [accounts](const RecordedRequest& request) {
                   // The name is fully decoded, so a percent-encoded name compares as typed.
                   const QString username =
                       request.query.queryItemValue(QStringLiteral("username"), QUrl::FullyDecoded);
                   // With a session the caller's own username reads as free; without one, any
                   // account holding it makes it taken.
                   const DemoAccounts::Entry* caller = accounts->byAuthorization(request);
                   return FakeReply::json({{"is_taken", usernameTaken(*accounts, username, caller)}});
               });
    backend.on(QStringLiteral("PATCH"), QStringLiteral("/api/v1/accounts/:id/password/"),
               [accounts](const RecordedRequest& request) {
                   DemoAccounts::Entry* caller = owner(*accounts, request);
                   if (caller == nullptr)
                       return FakeReply::unauthorized();
                   const Json body = request.json();
                   // Checked in order: the current password (an exact, case-sensitive match), then
                   // at least 6 characters, then the confirmation.
                   if (text(body, "password") != caller->password)
                       return fieldError("password", "Senha atual incorreta.");
                   const QString next = text(body, "new_password");
                   if (next.size() < 6)
                       return fieldError("new_password", "A senha deve ter ao menos 6 caracteres.");
                   if (text(body, "confirm_new_password") != next)
                       return fieldError("confirm_new_password", "As senhas não coincidem.");
                   caller->password = next;
                   return FakeReply::json(Json::object());
               });
    backend.on(
        QStringLiteral("GET"), QStringLiteral("/api/v1/accounts/:id/kyc_status/"),
        [accounts](const RecordedRequest& request) {
            DemoAccounts::Entry* caller = owner(*accounts, request);
            if (caller == nullptr)
                return FakeReply::unauthorized();
            // Only a stored true reads as approved; a missing or false flag answers NOT_STARTED.
            const bool approved = caller->account.value("is_kyc_approved", false) == true;
            return FakeReply::json({{"status", approved ? "APPROVED" : "NOT_STARTED"}, {"failure_reason", nullptr}});
        });
    // A deactivated account can neither sign in nor use its session again.
    backend.on(QStringLiteral("PATCH"), QStringLiteral("/api/v1/accounts/:id/deactivate/"),
               [accounts](const RecordedRequest& request) {
                   DemoAccounts::Entry* caller = owner(*accounts, request);
                   if (caller == nullptr)
                       return FakeReply::unauthorized();
                   // A wrong or missing password answers a general detail rather than a field
                   // error.
                   if (text(request.json(), "password") != caller->password)
                       return FakeReply::json({{"detail", "Senha incorreta."}}, 400);
                   accounts->deactivate(*caller);
                   return FakeReply::json(Json::object());
               });
}

}  // namespace kestrova::testing
