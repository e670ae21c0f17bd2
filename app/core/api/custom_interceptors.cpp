#include "core/api/custom_interceptors.h"

#include "core/api/custom_api_error.h"
#include "core/app_config.h"
#include "core/log.h"
#include "core/services/session_manager_service.h"
#include "core/services/web_socket_service.h"
#include "services/ntfy_service.h"
#include "theme/colors.h"
#include "widgets/feedback/snack_bar.h"

namespace kestrova {

bool CustomInterceptors::mayCarryToken(const QUrl& url) {
    const QUrl backEnd(AppConfig::current().apiBaseUrl);
    return url.scheme() == backEnd.scheme() && url.host() == backEnd.host() &&
           url.port(url.scheme() == QLatin1String("https") ? 443 : 80) ==
               backEnd.port(backEnd.scheme() == QLatin1String("https") ? 443 : 80);
}

QCoro::Task<> CustomInterceptors::onRequest(HttpRequest& request, const HttpClient& client) {
    const std::optional<QString> token = co_await SessionManagerService().getToken();
    if (token && mayCarryToken(client.urlFor(request)) && !request.options.contains(QStringLiteral("withNoToken")))
        request.setHeader("Authorization", "Token " + token->toUtf8());
}

QCoro::Task<> CustomInterceptors::onError(const TransportError& error) {
    if (error.response() && error.response()->status == 401) {
        co_await SessionManagerService().logout();
        WebSocketService::instance().disconnect();
        NtfyService::instance().stopListening();
        logLine(QStringLiteral("go to login, modafoca"));
    }
}

QCoro::Task<> ErrorSnackBarInterceptor::onError(const TransportError& error) {
    if (_context) {
        const CustomApiError apiError = toCustomApiError(error);
        throwSnackBar(_context, apiError.detail.value_or(apiError.message), feedback_colors::error);
    }
    co_return;
}

}  // namespace kestrova
