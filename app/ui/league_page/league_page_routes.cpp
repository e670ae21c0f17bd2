// The pages of the league page area.
#include "app_router.h"
#include "ui/league_page/league_screen.h"

namespace kestrova {

void addLeaguePagePages(PageBuilders& pages) {
    // Pushed with its arguments, or reached by its path with the id in it.
    pages.add(LeagueRoute::kName, [](const RouteData& data) {
        const auto* args = data.argsAs<LeagueRouteArgs>();
        const int leagueId = args != nullptr ? args->leagueId : data.intParam(QStringLiteral("id"));
        return new LeagueScreen(*data.services, *data.router, leagueId);
    });
}

}  // namespace kestrova
