#pragma once

#include "core/api/http_client.h"

namespace kestrova {

// Puts the session token on requests to the back end and ends the session on a 401.
class CustomInterceptors : public HttpInterceptor {
public:
    QCoro::Task<> onRequest(HttpRequest& request, const HttpClient& client) override;
    QCoro::Task<> onError(const TransportError& error) override;

    // The token goes only to the back end's own origin: never to the game client's local API,
    // the push server or the asset store.
    static bool mayCarryToken(const QUrl& url);
};

}  // namespace kestrova
