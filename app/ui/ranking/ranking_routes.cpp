// The pages of the season ranking and the tournament.
#include "app_router.h"
#include "ui/ranking/ranking_screen.h"
#include "ui/ranking/tournament_screen.h"

namespace kestrova {

namespace {

// The one tournament the back end runs.
constexpr qint64 kTournamentId = 1;

}  // namespace

void addRankingPages(PageBuilders& pages) {
    pages.add(RankingRoute::kName, [](const RouteData& data) { return new RankingScreen(*data.services); });
    pages.add(TournamentRoute::kName,
              [](const RouteData& data) { return new TournamentScreen(*data.services, *data.router, kTournamentId); });
}

}  // namespace kestrova
