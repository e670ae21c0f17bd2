#include "router/auth_guard.h"

#include "app_router.h"
#include "app_services.h"
#include "repo/api_client_factory.h"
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

enum class Found { acceptedSession, noSession, uncheckedSession, servicesGone };

// What is stored and what the back end says of it. Throws when the token cannot be read (the
// credential store fails). servicesGone once `alive` (the services' router) is gone.
QCoro::Task<Found> findSession(AppServices& services, QPointer<StackRouter> alive) {
    std::unique_ptr<HttpClient> client = co_await services.api.getClient(ApiClientFactory::backEndUrl());
    const std::optional<qint64> accountId = co_await storedAccountId(services.session);
    const std::optional<QString> token = co_await services.session.getToken();
    if (!alive)
        co_return Found::servicesGone;
    if (!accountId || !token)
        co_return Found::noSession;
    try {
        QCoro::Task<HttpResponse> reading =
            client->get(QStringLiteral("/accounts/") + pathSegment(*accountId) + QStringLiteral("/"));
        co_await std::move(reading);
    } catch (const TransportError&) {
        // A 401 has already ended the session; anything else keeps it for the next try.
        co_return Found::uncheckedSession;
    }
    co_return Found::acceptedSession;
}

}  // namespace

QCoro::Task<bool> AuthGuard::canNavigate(StackRouter& router) {
    AppServices* services = router.services();
    if (services == nullptr)
        throw std::logic_error("AuthGuard on a router without services");
    // The services go with the window, and with them this router: then nothing is left to guard.
    const QPointer<StackRouter> alive(&router.root());
    Found found = Found::uncheckedSession;
    try {
        found = co_await findSession(*services, alive);
    } catch (const std::exception& error) {
        // A session that cannot be read now (a locked keyring) may work later: it stays stored.
        logLine(QStringLiteral("Stored session unusable: ") + QString::fromUtf8(error.what()));
    }
    if (!alive || found == Found::servicesGone)
        co_return false;
    if (found == Found::acceptedSession) {
        // The stored session, accepted: from here on it is the signed-in player's.
        services->user();
        co_return true;
    }
    if (found == Found::noSession) {
        try {
            co_await services->session.logout();
        } catch (const std::exception& error) {
            logLine(QStringLiteral("Stored session not removed: ") + QString::fromUtf8(error.what()));
        }
        if (!alive)
            co_return false;
    } else {
        services->webSocket.disconnect();
    }
    QCoro::Task<> toSignIn = router.root().replace(LoginRoute());
    co_await std::move(toSignIn);
    co_return false;
}

}  // namespace kestrova
