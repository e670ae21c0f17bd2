#pragma once

#include "core/api/http_client.h"
#include "core/lifeline.h"

#include <QObject>
#include <QPointer>

namespace kestrova {

class SessionManagerService;

// Puts the session token on requests to the back end and ends the session on a 401. The session
// is used only while `alive` holds (its services may go first).
class CustomInterceptors : public HttpInterceptor {
public:
    CustomInterceptors(SessionManagerService& session, Liveness alive) : _session(session), _alive(std::move(alive)) {}

    QCoro::Task<> onRequest(HttpRequest& request, const HttpClient& client) override;
    QCoro::Task<> onError(const TransportError& error) override;

    // The token goes only to the back end's own origin: never to the game client's local API,
    // the push server or the asset store. HttpClient keeps it there across redirects.
    static bool mayCarryToken(const QUrl& url);

private:
    SessionManagerService& _session;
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
