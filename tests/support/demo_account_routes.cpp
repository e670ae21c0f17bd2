// The development back end's sign-in, registration (with its identity-session confirmation) and
// password recovery, over the run's accounts: the demo player of demo_routes.cpp and every account
// registered since, which can sign in until the back end stops.
#include "demo_accounts.h"
#include "fake_backend.h"

#include <QRegularExpression>
#include <QUuid>

namespace kestrova::testing {

namespace {

// A registration waiting for the identity provider: it confirms after a few checks.
struct PendingRegistration {
    // Created on the first registration attempt and sent to the client, which polls the session
    // check with it.
    QString sessionId;
    // How many PENDING answers come before APPROVED: with 1, the first check says PENDING and the
    // second approves.
    int checksBeforeConfirmation = 1;
    // Set by the approving check; the next registration with the same e-mail then creates the
    // account.
    bool confirmed = false;
};

// Every route's lambda shares this through one shared_ptr, so the session check sees a
// registration's pending entry and sign-in sees the new account.
struct AccountState {
    std::shared_ptr<DemoAccounts> accounts;
    QHash<QString, PendingRegistration> pending;  // by e-mail
};

// A new account as the account read returns it: what the registration sent, and what the back end
// itself decides (id, dates, empty balances, no hero or username yet). Never a password.
Json newAccount(const Json& registration, std::int64_t id, const std::string& now) {
    // Starts with every field the account read returns, null or zero, then copies in only those of
    // the seven personal fields that the registration sent; a field left out stays null.
    Json account = {
        {"id", id},
        {"created_at", now},
        {"updated_at", now},
        {"email", nullptr},
        {"first_name", nullptr},
        {"last_name", nullptr},
        {"document_number", nullptr},
        {"country_code", nullptr},
        {"phone_number", nullptr},
        {"birthdate", nullptr},
        {"username", nullptr},
        {"avatar_id", nullptr},
        {"avatar_image", nullptr},
        {"gamer_name", nullptr},
        {"gem_amount", 0},
        {"coin_amount", 0},
        {"token", nullptr},
        {"profile_image", nullptr},
        {"role", "PLAYER"},
        {"message_seen_at", nullptr},
        {"equipped_hero", nullptr},
        {"discord_username", nullptr},
        {"instagram_username", nullptr},
        {"twitch_username", nullptr},
        {"x_username", nullptr},
        {"is_kyc_approved", false},
        {"ranking_position", nullptr},
        {"season_points", 0},
        {"is_trusted", false},
    };
    for (const char* key :
         {"email", "first_name", "last_name", "document_number", "country_code", "phone_number", "birthdate"})
        if (registration.contains(key))
            account[key] = registration[key];
    return account;
}

// Empty for a missing key, a body that isn't an object, or a value that isn't a string, so a route
// treats a number sent as email the same as no email.
QString text(const Json& body, const char* key) {
    if (!body.is_object() || !body.contains(key) || !body[key].is_string())
        return {};
    return jsonText(body[key]);
}

// An error keyed by field name, holding a one-message array, with status 400.
FakeReply fieldError(const char* field, const char* message) {
    return FakeReply::json({{field, Json::array({message})}}, 400);
}

bool looksLikeEmail(const QString& email) {
    static const QRegularExpression pattern(QStringLiteral("^[^@\\s]+@[^@\\s]+\\.[^@\\s]+$"));
    return pattern.match(email).hasMatch();
}

}  // namespace

void installDemoAccountRoutes(FakeBackend& backend, std::shared_ptr<DemoAccounts> accounts) {
    auto state = std::make_shared<AccountState>();
    state->accounts = std::move(accounts);

    // Checks run in order and the first failure answers. An unknown e-mail and a wrong password
    // get the same reply. The answer is a copy of the account carrying the entry's token, while
    // the stored account keeps token null.
    backend.on(QStringLiteral("POST"), QStringLiteral("/api/v1/accounts/login/"),
               [state](const RecordedRequest& request) {
                   const Json body = request.json();
                   if (text(body, "email").isEmpty())
                       return fieldError("email", "Este campo é obrigatório.");
                   if (text(body, "password").isEmpty())
                       return fieldError("password", "Este campo é obrigatório.");
                   const DemoAccounts::Entry* entry = state->accounts->byEmail(text(body, "email"));
                   if (entry == nullptr || text(body, "password") != entry->password)
                       return FakeReply::json({{"detail", "E-mail ou senha inválidos."}}, 400);
                   Json account = entry->account;
                   account["token"] = entry->token.toStdString();
                   return FakeReply::json(account);
               });

    // The order of checks decides which error a body with several faults gets: a taken e-mail is
    // reported before a document number that isn't exactly 11 characters, which comes before a
    // short password.
    backend.on(QStringLiteral("POST"), QStringLiteral("/api/v1/accounts/"),
               [state, &backend](const RecordedRequest& request) {
                   const Json body = request.json();
                   const QString email = text(body, "email");
                   if (email.isEmpty())
                       return fieldError("email", "Este campo é obrigatório.");
                   if (!looksLikeEmail(email))
                       return fieldError("email", "Informe um endereço de email válido.");
                   if (state->accounts->byEmail(email) != nullptr)
                       return fieldError("email", "Já existe uma conta com este e-mail.");
                   if (text(body, "document_number").size() != 11)
                       return fieldError("document_number", "CPF inválido.");
                   if (text(body, "password").size() < 6)
                       return fieldError("password", "A senha deve ter ao menos 6 caracteres.");
                   if (text(body, "password") != text(body, "confirm_password"))
                       return fieldError("confirm_password", "As senhas não coincidem.");

                   // operator[] creates the pending entry on the first attempt. Each attempt
                   // before confirmation answers 202 with the same session id, because the id is
                   // only minted while empty. After the session check approves, the next attempt
                   // removes the entry and adds the account, so a later attempt meets the
                   // taken-e-mail check.
                   PendingRegistration& pending = state->pending[email];
                   if (!pending.confirmed) {
                       if (pending.sessionId.isEmpty())
                           pending.sessionId = QUuid::createUuid().toString(QUuid::WithoutBraces);
                       return FakeReply::json({{"provider_session_id", pending.sessionId.toStdString()}}, 202);
                   }
                   state->pending.remove(email);
                   // The new account's id comes from takeNextId() and its dates from the back
                   // end's timestamp; the password goes to the entry, never into the account JSON.
                   const DemoAccounts::Entry& added = state->accounts->add(
                       newAccount(body, state->accounts->takeNextId(), backend.timestamp()), text(body, "password"));
                   return FakeReply::json(added.account, 201);
               });

    // Looks for the session id among every pending registration, and an empty id never matches.
    // With the default single check, the first poll gets 202 PENDING and every later one 200
    // APPROVED, until the registration completes and removes the entry; after that the id gets
    // 404.
    backend.on(QStringLiteral("GET"), QStringLiteral("/api/v1/accounts/session_verification/"),
               [state](const RecordedRequest& request) {
                   const QString sessionId =
                       request.query.queryItemValue(QStringLiteral("provider_session_id"), QUrl::FullyDecoded);
                   for (PendingRegistration& pending : state->pending) {
                       if (pending.sessionId != sessionId || sessionId.isEmpty())
                           continue;
                       if (pending.checksBeforeConfirmation > 0) {
                           --pending.checksBeforeConfirmation;
                           return FakeReply::json({{"status", "PENDING"}}, 202);
                       }
                       pending.confirmed = true;
                       return FakeReply::json({{"status", "APPROVED"}}, 200);
                   }
                   return FakeReply::json({{"detail", "Sessão de verificação não encontrada."}}, 404);
               });

    // Only the e-mail's shape is checked; no account is looked up or changed.
    backend.on(QStringLiteral("PATCH"), QStringLiteral("/api/v1/accounts/reset_password/"),
               [](const RecordedRequest& request) {
                   const QString email = text(request.json(), "email");
                   if (email.isEmpty())
                       return fieldError("email", "Este campo é obrigatório.");
                   if (!looksLikeEmail(email))
                       return fieldError("email", "Informe um endereço de email válido.");
                   // The same answer whether the address is known or not.
                   return FakeReply::json(Json::object());
               });

    // The League of Legends name read from the game, kept on the caller's own account.
    backend.on(
        QStringLiteral("PATCH"), QStringLiteral("/api/v1/accounts/:id/gamer_name/"),
        [state](const RecordedRequest& request) {
            // The caller comes from the Authorization token, and the path's :id must be the
            // caller's own id or the reply is 404, so one account can't set another's name.
            DemoAccounts::Entry* caller = state->accounts->byAuthorization(request);
            if (caller == nullptr)
                return FakeReply::json({{"detail", "As credenciais de autenticação não foram fornecidas."}}, 401);
            if (request.params.value(QStringLiteral("id")) !=
                QString::number(caller->account["id"].get<std::int64_t>()))
                return FakeReply::json({{"detail", "Não encontrado."}}, 404);
            const QString name = text(request.json(), "gamer_name");
            if (name.isEmpty())
                return fieldError("gamer_name", "Este campo é obrigatório.");
            // Stored on the entry itself, so the caller's later sign-ins return the new name.
            caller->account["gamer_name"] = name.toStdString();
            return FakeReply::json(caller->account);
        });
}

}  // namespace kestrova::testing
