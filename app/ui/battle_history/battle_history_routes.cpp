// The pages of the battle history area.
#include "app_router.h"
#include "ui/battle_history/battle_list_screen.h"
#include "ui/battle_history/battle_result_screen.h"

namespace kestrova {

void addBattleHistoryPages(PageBuilders& pages) {
    pages.add(BattleListRoute::kName, [](const RouteData& data) { return new BattleListScreen(*data.services); });
    // The table's builder has read the arguments, or the path when the page was reached by it.
    pages.add(BattleResultRoute::kName, [](const RouteData& data) {
        const auto* args = data.argsAs<BattleResultRouteArgs>();
        const QString publicId = args != nullptr ? args->publicId : data.stringParam(QStringLiteral("publicId"));
        return new BattleResultScreen(*data.services, publicId, args != nullptr ? args->onClose : nullptr);
    });
}

}  // namespace kestrova
