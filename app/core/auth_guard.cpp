#include "core/auth_guard.h"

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
        account = co_await SessionManagerService::instance().getCurrentUser();
    } catch (const std::exception& error) {
        logLine(QStringLiteral("Stored account unreadable: ") + QString::fromUtf8(error.what()));
    }
    if (!account || !account->id())
        co_return std::nullopt;
    co_return *account->id();
}

enum class Found { acceptedSession, noSession, uncheckedSession };

// What is stored and what the back end says of it. Throws when the token cannot be read (the
// credential store fails).
QCoro::Task<Found> findSession() {
    std::unique_ptr<HttpClient> client = co_await ApiClientFactory::getClient(ApiClientFactory::backEndUrl());
    const std::optional<qint64> accountId = co_await storedAccountId();
    const std::optional<QString> token = co_await SessionManagerService::instance().getToken();
    if (!accountId || !token)
        co_return Found::noSession;
    try {
        co_await client->get(QStringLiteral("/accounts/") + pathSegment(*accountId) + QStringLiteral("/"));
    } catch (const TransportError&) {
        // A 401 has already ended the session; anything else keeps it for the next try.
        co_return Found::uncheckedSession;
    }
    co_return Found::acceptedSession;
}

}  // namespace

QCoro::Task<bool> AuthGuard::canNavigate(StackRouter& router) {
    Found found = Found::uncheckedSession;
    try {
        found = co_await findSession();
    } catch (const std::exception& error) {
        // A session that cannot be read now (a locked keyring) may work later: it stays stored.
        logLine(QStringLiteral("Stored session unusable: ") + QString::fromUtf8(error.what()));
    }
    if (found == Found::acceptedSession)
        co_return true;
    if (found == Found::noSession) {
        try {
            co_await SessionManagerService::instance().logout();
        } catch (const std::exception& error) {
            logLine(QStringLiteral("Stored session not removed: ") + QString::fromUtf8(error.what()));
        }
    } else {
        WebSocketService::instance().disconnect();
    }
    co_await router.root().replace(LoginRoute());
    co_return false;
}

}  // namespace kestrova
