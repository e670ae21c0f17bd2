// The battle pass page.
#include "app_router.h"
#include "ui/battle_pass/battle_pass_screen.h"

namespace kestrova {

void addBattlePassPages(PageBuilders& pages) {
    pages.add(BattlePassRoute::kName, [](const RouteData& data) { return new BattlePassScreen(*data.services); });
}

}  // namespace kestrova
