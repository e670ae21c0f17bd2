// The pages of the League of Legends area: the live-match page of developer mode and the account
// link.
#include "app_router.h"
#include "ui/lol/in_game_screen.h"
#include "ui/lol/link_lol_account_screen.h"

namespace kestrova {

void addLolPages(PageBuilders& pages) {
    pages.add(InGameRoute::kName, [](const RouteData& data) { return new InGameScreen(*data.services); });
    pages.add(LinkLolAccountRoute::kName,
              [](const RouteData& data) { return new LinkLolAccountScreen(*data.services, *data.router); });
}

}  // namespace kestrova
