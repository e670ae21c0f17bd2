// The pages of the league area.
#include "app_router.h"
#include "router/stack_router.h"
#include "ui/leagues/create_league_screen.h"
#include "ui/leagues/league_faq_screen.h"
#include "ui/leagues/league_list_screen.h"

namespace kestrova {

void addLeaguePages(PageBuilders& pages) {
    pages.add(LeagueListRoute::kName,
              [](const RouteData& data) { return new LeagueListScreen(*data.services, *data.router); });
    pages.add(CreateLeagueRoute::kName, [](const RouteData& data) {
        const auto* args = data.argsAs<CreateLeagueRouteArgs>();
        return new CreateLeagueScreen(*data.services, *data.router, args != nullptr ? args->league : std::nullopt);
    });
    pages.add(LeagueFaqRoute::kName, [](const RouteData& data) { return new LeagueFaqScreen(*data.services); });
}

}  // namespace kestrova
