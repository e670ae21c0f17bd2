#include "core/api/custom_interceptors.h"

#include "core/api/custom_api_error.h"
#include "core/app_config.h"
#include "core/error_presenter.h"
#include "core/error_sink.h"
#include "core/log.h"
#include "core/services/session_manager_service.h"

namespace kestrova {

bool CustomInterceptors::mayCarryToken(const QUrl& url) {
    return sameOrigin(url, QUrl(AppConfig::current().apiBaseUrl));
}

QCoro::Task<> CustomInterceptors::onRequest(HttpRequest& request, const HttpClient& client) {
    // Decided before the token is looked up, so that a request elsewhere never reaches the keyring.
    if (!mayCarryToken(client.urlFor(request)) || request.options.contains(QStringLiteral("withNoToken")) || !_alive)
        co_return;
    const std::optional<QString> token = co_await _session.getToken();
    if (token)
        request.setHeader("Authorization", "Token " + token->toUtf8());
}

QCoro::Task<> CustomInterceptors::onError(const TransportError& error) {
    if (error.response() && error.response()->status == 401 && _alive) {
        // The caller must still get the 401 itself, even when the credential store fails; the
        // rest of the session's end has happened by then.
        try {
            co_await _session.logout();
        } catch (...) {
            logLine(QStringLiteral("Logout after a 401 failed: ") + describeException(std::current_exception()));
        }
        logLine(QStringLiteral("go to login, modafoca"));
    }
}

QCoro::Task<> ErrorPresenterInterceptor::onError(const TransportError& error) {
    if (_context) {
        const CustomApiError apiError = toCustomApiError(error);
        presentRequestFailure(_context, apiError.detail.value_or(apiError.message));
    }
    co_return;
}

}  // namespace kestrova
