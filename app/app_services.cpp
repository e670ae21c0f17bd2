/*
 * Wires the main window's services together. The constructor fills in defaults for options left
 * empty and builds the members in their declared order. It then hands the session a way to read an
 * account through the API factory, and requests reach the session's token and logout through
 * callbacks bound to it by reference.
 */
#include "app_services.h"

#include "core/app_config.h"
#include "repo/account_repo.h"

namespace kestrova {

namespace {
std::unique_ptr<CredentialStore> orKeychain(std::unique_ptr<CredentialStore> store) {
    // An empty store means the system keychain, so credentials is never null and can be
    // dereferenced below.
    return store ? std::move(store) : std::make_unique<KeychainCredentialStore>();
}

QCoro::Task<Account> readAccount(ApiClientFactory& api, qint64 id, QPointer<QObject> errorContext) {
    AccountRepository accounts(api, std::move(errorContext), true);
    QCoro::Task<Account> read = accounts.getAccount(id);
    // The repository is a local of this coroutine, so it lives until the awaited read ends.
    co_return co_await std::move(read);
}

// The signed-in session as the requests see it: its token, and its end on the back end's refusal.
SessionTokens tokensOf(SessionManagerService& session) {
    return {.token = [&session] { return session.getToken(); },
            .refused = [&session](bool rejected) {
                return session.logout(rejected ? SessionManagerService::EndCause::rejected
                                                : SessionManagerService::EndCause::ended);
            }};
}
}  // namespace

AppServices::AppServices() : AppServices(Options()) {}

AppServices::AppServices(Options options)
    : preferences(std::move(options.preferencesFile)),
      credentials(orKeychain(std::move(options.credentials))),
      settings(preferences),
      webSocket(AppConfig::current().webSocketUrl, options.linkClock != nullptr ? *options.linkClock : Clock::system()),
      session(preferences, *credentials, webSocket, ntfy),
      header(session),
      api(tokensOf(session)),
      heroes(std::move(options.heroesFile)),
      router(*this) {
    session.useAccountReader(
        [this](qint64 id, QPointer<QObject> errorContext) { return readAccount(api, id, std::move(errorContext)); });
}

AppServices::~AppServices() = default;

}  // namespace kestrova
