#pragma once

#include "core/api/http_client.h"
#include "core/lifeline.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

namespace kestrova {

// What a request to the back end needs of the signed-in session, which stands above the
// repositories: its token (none while nobody is signed in), and its end when the back end refuses
// the token (`rejected`: the refused request carried it; else it refused nothing the player holds).
struct SessionTokens {
    std::function<QCoro::Task<std::optional<QString>>()> token;
    std::function<QCoro::Task<>(bool rejected)> refused;
};

// Puts the session token on requests to the back end and ends the session on a 401. The session
// is used only while `alive` holds (its services may go first).
class CustomInterceptors : public HttpInterceptor {
public:
    CustomInterceptors(SessionTokens session, Liveness alive) : _session(std::move(session)), _alive(std::move(alive)) {}

    QCoro::Task<> onRequest(HttpRequest& request, const HttpClient& client) override;
    QCoro::Task<> onError(const TransportError& error) override;

    // The token goes only to the back end's own origin: never to the game client's local API,
    // the push server or the asset store. HttpClient keeps it there across redirects.
    static bool mayCarryToken(const QUrl& url);

private:
    SessionTokens _session;
    Liveness _alive;
};

// Hands the server's error text (its detail, else the failure's text) to the error presenter for
// the screen that made the request, while that screen is still there, then lets the failure go on.
class ErrorPresenterInterceptor : public HttpInterceptor {
public:
    explicit ErrorPresenterInterceptor(QPointer<QObject> context) : _context(std::move(context)) {}
    QCoro::Task<> onError(const TransportError& error) override;

private:
    QPointer<QObject> _context;
};

}  // namespace kestrova
