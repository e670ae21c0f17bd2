#pragma once

#include "app_router.h"
#include "repo/api_client_factory.h"
#include "core/lifeline.h"
#include "core/services/credential_store.h"
#include "core/services/preferences_store.h"
#include "session/session_manager_service.h"
#include "session/user_session.h"
#include "core/services/web_socket_manager.h"
#include "providers/header_provider.h"
#include "services/platform_numbers.h"
#include "services/ntfy_service.h"
#include "settings/global_settings.h"
#include "shell/tray_service.h"
#include "widgets/rive/rive_asset_cache.h"

#include <memory>

namespace kestrova {

// The services of the main window, built at its start-up and gone with it (the overlay window
// builds none: it shows what the main window tells it). Screens get them through the route data.
// Members are built in the order written and go in reverse: each one outlives those that use
// it, and the router (with every page) goes first.
class AppServices {
public:
    struct Options {
        QString preferencesFile = PreferencesStore::defaultFilePath();
        std::unique_ptr<CredentialStore> credentials;  // the system keyring when none
        QString heroesFile = QString::fromLatin1(RiveAssetCache::kShippedAsset);
        Clock* linkClock = nullptr;  // the real-time link's timers; the system's when none (tests step it)
    };

    AppServices();
    explicit AppServices(Options options);
    ~AppServices();
    AppServices(const AppServices&) = delete;
    AppServices& operator=(const AppServices&) = delete;

    PreferencesStore preferences;
    const std::unique_ptr<CredentialStore> credentials;
    GlobalSettings settings;
    WebSocketManager webSocket;
    PlatformNumbers platformNumbers;
    TrayService tray;
    NtfyService ntfy;
    SessionManagerService session;
    HeaderProvider header;
    ApiClientFactory api;
    RiveAssetCache heroes;
    AppRouter router;

    // The signed-in player's session; none while nobody is signed in (SessionManagerService::user()).
    UserSession* user() { return session.user(); }

    // For work that may outlive the page that started it but not the window (what a payment
    // leaves behind): taken while the services stand, false once they are going.
    Liveness liveness() const { return _life.liveness(); }

private:
    Lifeline _life{nullptr};  // the last member: the first to go
};

}  // namespace kestrova
