#include "router/auth_guard.h"

#include "app_router.h"
#include "core/api/api_client_factory.h"
#include "core/api/path.h"
#include "core/log.h"
#include "core/services/session_manager_service.h"
#include "core/services/web_socket_service.h"
#include "models/api/account.h"

namespace kestrova {

namespace {

// The stored account's id, or none when there is no readable account with an id.
QCoro::Task<std::optional<qint64>> storedAccountId() {
    std::optional<Account> account;
    try {
        account = co_await SessionManagerService().getCurrentUser();
    } catch (const std::exception& error) {
        logLine(QStringLiteral("Stored account unreadable: ") + QString::fromUtf8(error.what()));
    }
    if (!account || !account->id())
        co_return std::nullopt;
    co_return *account->id();
}

// Whether the stored account and token still work on the back end. Throws when the token cannot
// be read (the credential store fails).
QCoro::Task<bool> sessionAccepted() {
    std::unique_ptr<HttpClient> client = co_await ApiClientFactory::getClient(ApiClientFactory::backEndUrl());
    const std::optional<qint64> accountId = co_await storedAccountId();
    const std::optional<QString> token = co_await SessionManagerService().getToken();
    if (!accountId || !token)
        co_return false;
    try {
        co_await client->get(QStringLiteral("/accounts/") + pathSegment(*accountId) + QStringLiteral("/"));
    } catch (const TransportError&) {
        // A 401 has already ended the session; anything else keeps it for the next try.
        co_return false;
    }
    co_return true;
}

}  // namespace

QCoro::Task<bool> AuthGuard::canNavigate(StackRouter& router) {
    bool accepted = false;
    try {
        accepted = co_await sessionAccepted();
    } catch (const std::exception& error) {
        // An unreadable session (a locked keyring) is no session.
        logLine(QStringLiteral("Stored session unusable: ") + QString::fromUtf8(error.what()));
    }
    if (accepted)
        co_return true;
    WebSocketService::instance().disconnect();
    co_await router.root().replace(LoginRoute());
    co_return false;
}

}  // namespace kestrova
