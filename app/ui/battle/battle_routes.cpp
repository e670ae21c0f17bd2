// The pages of the battle area.
#include "app_router.h"
#include "app_services.h"
#include "ui/battle/battle_screen.h"
#include "ui/battle_history/battle_result_screen.h"
#include "ui/missions/extra_mission_popup.h"

#include <QVariant>

namespace kestrova {

void addBattlePages(PageBuilders& pages) {
    // The table's builder has read the arguments, or the path when the page was linked to.
    pages.add(BattleRoute::kName, [](const RouteData& data) {
        const auto* args = data.argsAs<BattleRouteArgs>();
        BattleSession::Params params;
        params.privateBattle = args != nullptr && args->privateBattle;
        params.specificMatchId = args != nullptr ? args->specificMatchId : std::nullopt;
        if (!params.specificMatchId)
            params.specificMatchId = data.optionalParam(QStringLiteral("specificMatchId"));
        if (params.specificMatchId && params.specificMatchId->isEmpty())
            params.specificMatchId.reset();
        BattleScreen::Options options;
        options.feeds = appBattleFeeds(*data.services);
        // The result over the battle page: a clear barrier, and only its close button ends it.
        AppServices& services = *data.services;
        options.dialogs.result = [&services](QString publicId, std::function<void()> done) -> QWidget* {
            return new BattleResultScreen(services, std::move(publicId), std::move(done));
        };
        options.dialogs.extraMissions = extraMissionsDialog(data.services->api);
        return new BattleScreen(*data.services, *data.router, params, options);
    });
}

}  // namespace kestrova
