// The development back end's sign-in, registration (with its identity-session confirmation) and
// password recovery, over the demo player of demo_routes.cpp.
#include "fake_backend.h"

#include <QRegularExpression>
#include <QUuid>

namespace kestrova::testing {

namespace {

// A registration waiting for the identity provider: it confirms after a few checks.
struct PendingRegistration {
    QString sessionId;
    int checksBeforeConfirmation = 1;
    bool confirmed = false;
};

struct AccountState {
    DemoSession demo;
    std::int64_t nextId = 1001;
    QHash<QString, PendingRegistration> pending;  // by e-mail
    QSet<QString> registered;                     // e-mails taken besides the demo player's
};

QString text(const Json& body, const char* key) {
    if (!body.is_object() || !body.contains(key) || !body[key].is_string())
        return {};
    return jsonText(body[key]);
}

FakeReply fieldError(const char* field, const char* message) {
    return FakeReply::json({{field, Json::array({message})}}, 400);
}

bool looksLikeEmail(const QString& email) {
    static const QRegularExpression pattern(QStringLiteral("^[^@\\s]+@[^@\\s]+\\.[^@\\s]+$"));
    return pattern.match(email).hasMatch();
}

}  // namespace

void installDemoAccountRoutes(FakeBackend& backend, const DemoSession& demo) {
    auto state = std::make_shared<AccountState>();
    state->demo = demo;

    backend.on(QStringLiteral("POST"), QStringLiteral("/api/v1/accounts/login/"),
               [state](const RecordedRequest& request) {
                   const Json body = request.json();
                   if (text(body, "email").isEmpty())
                       return fieldError("email", "Este campo é obrigatório.");
                   if (text(body, "password").isEmpty())
                       return fieldError("password", "Este campo é obrigatório.");
                   if (text(body, "email") != jsonText(state->demo.account["email"]) ||
                       text(body, "password") != state->demo.password)
                       return FakeReply::json({{"detail", "E-mail ou senha inválidos."}}, 400);
                   Json account = state->demo.account;
                   account["token"] = state->demo.token.toStdString();
                   return FakeReply::json(account);
               });

    backend.on(QStringLiteral("POST"), QStringLiteral("/api/v1/accounts/"), [state](const RecordedRequest& request) {
        const Json body = request.json();
        const QString email = text(body, "email");
        if (email.isEmpty())
            return fieldError("email", "Este campo é obrigatório.");
        if (!looksLikeEmail(email))
            return fieldError("email", "Informe um endereço de email válido.");
        if (email == jsonText(state->demo.account["email"]) || state->registered.contains(email))
            return fieldError("email", "Já existe uma conta com este e-mail.");
        if (text(body, "document_number").size() != 11)
            return fieldError("document_number", "CPF inválido.");
        if (text(body, "password").size() < 6)
            return fieldError("password", "A senha deve ter ao menos 6 caracteres.");
        if (text(body, "password") != text(body, "confirm_password"))
            return fieldError("confirm_password", "As senhas não coincidem.");

        PendingRegistration& pending = state->pending[email];
        if (!pending.confirmed) {
            if (pending.sessionId.isEmpty())
                pending.sessionId = QUuid::createUuid().toString(QUuid::WithoutBraces);
            return FakeReply::json({{"provider_session_id", pending.sessionId.toStdString()}}, 202);
        }
        state->pending.remove(email);
        state->registered.insert(email);
        Json account = Json::object();
        for (const auto& [key, value] : body.items())
            account[key] = value;
        account["id"] = state->nextId++;
        account["password"] = nullptr;
        account["confirm_password"] = nullptr;
        account["token"] = nullptr;
        return FakeReply::json(account, 201);
    });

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
}

}  // namespace kestrova::testing
