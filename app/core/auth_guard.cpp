#include "core/auth_guard.h"

#include "app_router.h"
#include "app_services.h"
#include "core/api/api_client_factory.h"
#include "core/api/path.h"
#include "core/log.h"
#include "models/api/account.h"

#include <QPointer>

#include <stdexcept>

namespace kestrova {

namespace {

// The stored account's id, or none when there is no readable account with an id.
QCoro::Task<std::optional<qint64>> storedAccountId(SessionManagerService& session) {
    std::optional<Account> account;
    try {
        account = co_await session.getCurrentUser();
    } catch (const std::exception& error) {
        logLine(QStringLiteral("Stored account unreadable: ") + QString::fromUtf8(error.what()));
    }
    if (!account || !account->id())
        co_return std::nullopt;
    co_return *account->id();
}

// Whether the stored account and token still work on the back end. Throws when the token cannot
// be read (the credential store fails). False once `alive` (the services' router) is gone.
QCoro::Task<bool> sessionAccepted(AppServices& services, QPointer<StackRouter> alive) {
    std::unique_ptr<HttpClient> client = co_await services.api.getClient(ApiClientFactory::backEndUrl());
    const std::optional<qint64> accountId = co_await storedAccountId(services.session);
    const std::optional<QString> token = co_await services.session.getToken();
    if (!alive || !accountId || !token)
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
    AppServices* services = router.services();
    if (services == nullptr)
        throw std::logic_error("AuthGuard on a router without services");
    // The services go with the window, and with them this router: then nothing is left to guard.
    const QPointer<StackRouter> alive(&router.root());
    bool accepted = false;
    try {
        accepted = co_await sessionAccepted(*services, alive);
    } catch (const std::exception& error) {
        // An unreadable session (a locked keyring) is no session.
        logLine(QStringLiteral("Stored session unusable: ") + QString::fromUtf8(error.what()));
    }
    if (!alive)
        co_return false;
    if (accepted)
        co_return true;
    services->webSocket.disconnect();
    co_await router.root().replace(LoginRoute());
    co_return false;
}

}  // namespace kestrova
