// The pages of the lobby area.
#include "app_router.h"
#include "app_services.h"
#include "core/async.h"
#include "core/services/cs2_gsi_manager.h"
#include "ui/battle/match_dialog.h"
#include "ui/lobby/lobby_screen.h"

namespace kestrova {

LobbySeams appLobbySeams(AppServices& services) {
    LobbySeams seams;
    seams.matchDialog = [&services](const Account& player, const Account& opponent, std::function<void()> onAccept,
                                    std::function<void()> onCancel) -> QWidget* {
        return new MatchDialog(services.heroes, {.playerAccount = player,
                                                 .opponentAccount = opponent,
                                                 .onAccept = std::move(onAccept),
                                                 .onCancel = std::move(onCancel),
                                                 .clock = nullptr});
    };
    seams.ensureCs2Setup = [&services] {
        runDetached(&services.router, CS2GsiManager::ensureSetup(services.preferences),
                    QStringLiteral("Counter-Strike 2 set-up"));
    };
    seams.takeCs2Restart = [] {
        if (!CS2GsiManager::needsCs2Restart())
            return false;
        CS2GsiManager::clearNeedsCs2Restart();
        return true;
    };
    seams.bringToFront = [](QWidget* window) {
        if (window == nullptr)
            return;
        window->show();
        window->raise();
        window->activateWindow();
    };
    return seams;
}

void addLobbyPages(PageBuilders& pages) {
    pages.add(LobbyRoute::kName, [](const RouteData& data) {
        LobbyScreen::Options options;
        options.openMatchmakeAtStart = LobbyScreen::opensMatchmake(data);
        options.seams = appLobbySeams(*data.services);
        return new LobbyScreen(*data.services, *data.router, std::move(options));
    });
}

}  // namespace kestrova
