/*
 * Runs one request to the back end for a repository, and builds the two request shapes the
 * repositories pass to it. callBackEnd asks the factory for a fresh client on the back end's root
 * and sends the request. It rethrows only a TransportError, as CustomApiError; anything thrown by
 * getClient, or any other exception, passes through unchanged.
 */
#include "repo/back_end.h"

#include "repo/api_client_factory.h"
#include "core/api/custom_api_error.h"

namespace kestrova {

QCoro::Task<HttpResponse> callBackEnd(ApiClientFactory& api, QPointer<QObject> context, bool withInterceptors,
                                      HttpRequest request) {
    std::unique_ptr<HttpClient> client =
        co_await api.getClient(ApiClientFactory::backEndUrl(), context, withInterceptors);
    std::optional<CustomApiError> failure;
    try {
        co_return co_await client->send(std::move(request));
    } catch (const TransportError& error) {
        failure = toCustomApiError(error);
    }
    // Thrown after the handler has ended, so the caller gets the converted error on its own rather
    // than inside the TransportError handler.
    throw *failure;
}

HttpRequest getRequest(const QString& path, const QUrlQuery& query) {
    HttpRequest request;
    request.path = path;
    request.query = query;
    return request;
}

// The body defaults to an empty JSON object in the header, so a call given no body still sends {};
// economy_reply::bodiless is the way to send none.
HttpRequest sendRequest(const QByteArray& method, const QString& path, const Json& body) {
    HttpRequest request;
    request.method = method;
    request.path = path;
    request.body = body;
    return request;
}

}  // namespace kestrova
