// The Steam and Counter-Strike 2 account link.
#include "app_router.h"
#include "ui/steam/link_steam_account_screen.h"

namespace kestrova {

void addSteamPages(PageBuilders& pages) {
    pages.add(LinkSteamAccountRoute::kName, [](const RouteData& data) {
        const auto* args = data.argsAs<LinkSteamAccountRouteArgs>();
        // Typed arguments are used when the route was pushed with them; otherwise the account
        // comes from the route's "id" parameter.
        const int accountId = args != nullptr ? args->accountId : data.intParam(QStringLiteral("id"));
        return new LinkSteamAccountScreen(*data.services, *data.router, accountId);
    });
}

}  // namespace kestrova
