#include "app_services.h"

#include "core/app_config.h"

namespace kestrova {

namespace {
std::unique_ptr<CredentialStore> orKeychain(std::unique_ptr<CredentialStore> store) {
    return store ? std::move(store) : std::make_unique<KeychainCredentialStore>();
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
      api(session),
      heroes(std::move(options.heroesFile)),
      router(*this) {
    session.useBackEnd(api);
}

AppServices::~AppServices() = default;

}  // namespace kestrova
