#include "repo/custom_interceptors.h"

#include "core/api/custom_api_error.h"
#include "core/app_config.h"
#include "core/error_presenter.h"
#include "core/error_sink.h"
#include "core/log.h"

namespace kestrova {

bool CustomInterceptors::mayCarryToken(const QUrl& url) {
    return sameOrigin(url, QUrl(AppConfig::current().apiBaseUrl));
}

QCoro::Task<> CustomInterceptors::onRequest(HttpRequest& request, const HttpClient& client) {
    // Decided before the token is looked up, so that a request elsewhere never reaches the keyring.
    if (!mayCarryToken(client.urlFor(request)) || request.options.contains(QStringLiteral("withNoToken")) || !_alive)
        co_return;
    QCoro::Task<std::optional<QString>> read = _session.token();
    const std::optional<QString> token = co_await std::move(read);
    if (token)
        request.setHeader("Authorization", "Token " + token->toUtf8());
}

QCoro::Task<> CustomInterceptors::onError(const TransportError& error) {
    if (error.response() && error.response()->status == 401 && _alive) {
        // The caller must still get the 401 itself, even when the credential store fails; the
        // rest of the session's end has happened by then.
        // Refused with its token, the session is over by the back end's word; a request without
        // one (a sign-in, a page after the end) refused nothing the player holds.
        const QByteArray sent = error.request().header("Authorization");
        const bool rejected = !sent.isEmpty();
        try {
            // A late reply to a request of an ended session refused nothing of the one signed in
            // since: only a refusal of the token held now ends it.
            QCoro::Task<std::optional<QString>> read = _session.token();
            const std::optional<QString> held = co_await std::move(read);
            // The services may have gone while the token was read: there is no session to end.
            if (!_alive || (held && sent != "Token " + held->toUtf8()))
                co_return;
            QCoro::Task<> end = _session.refused(rejected);
            co_await std::move(end);
        } catch (...) {
            logLine(QStringLiteral("Logout after a 401 failed: ") + describeException(std::current_exception()));
        }
        logLine(QStringLiteral("go to login, modafoca"));
    }
}

QCoro::Task<> ErrorPresenterInterceptor::onError(const TransportError& error) {
    // A 401 to a request that carried the token ends the session, which the shell tells the player
    // once; a refusal without it (a sign-in's) is this page's to show.
    const bool sessionRefused =
        error.response() && error.response()->status == 401 && !error.request().header("Authorization").isEmpty();
    if (_context && !sessionRefused) {
        const CustomApiError apiError = toCustomApiError(error);
        presentRequestFailure(_context, apiError.detail.value_or(apiError.message));
    }
    co_return;
}

}  // namespace kestrova
