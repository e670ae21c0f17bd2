#include "core/api/custom_interceptors.h"

#include "core/api/custom_api_error.h"
#include "core/app_config.h"
#include "core/error_sink.h"
#include "core/log.h"
#include "core/services/session_manager_service.h"
#include "theme/colors.h"
#include "theme/vantor_aura/theme.h"
#include "widgets/feedback/snack_bar.h"

namespace kestrova {

bool CustomInterceptors::mayCarryToken(const QUrl& url) {
    return sameOrigin(url, QUrl(AppConfig::current().apiBaseUrl));
}

QCoro::Task<> CustomInterceptors::onRequest(HttpRequest& request, const HttpClient& client) {
    // Decided before the token is looked up, so that a request elsewhere never reaches the keyring.
    if (!mayCarryToken(client.urlFor(request)) || request.options.contains(QStringLiteral("withNoToken")))
        co_return;
    const std::optional<QString> token = co_await SessionManagerService::instance().getToken();
    if (token)
        request.setHeader("Authorization", "Token " + token->toUtf8());
}

QCoro::Task<> CustomInterceptors::onError(const TransportError& error) {
    if (error.response() && error.response()->status == 401) {
        // The caller must still get the 401 itself, even when the credential store fails; the
        // rest of the session's end has happened by then.
        try {
            co_await SessionManagerService::instance().logout();
        } catch (...) {
            logLine(QStringLiteral("Logout after a 401 failed: ") + describeException(std::current_exception()));
        }
        logLine(QStringLiteral("go to login, modafoca"));
    }
}

QCoro::Task<> ErrorSnackBarInterceptor::onError(const TransportError& error) {
    if (_context) {
        const CustomApiError apiError = toCustomApiError(error);
        SnackBarRequest request{apiError.detail.value_or(apiError.message), feedback_colors::error, palette::white};
        request.textStyle = vantorAura().bodyMedium;
        SnackBarMessenger::of(_context)->enqueue(std::move(request));
    }
    co_return;
}

}  // namespace kestrova
