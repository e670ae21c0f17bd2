// The pages of the lobby area.
#include "app_router.h"
#include "app_services.h"
#include "ui/lobby/lobby_screen.h"

namespace kestrova {

LobbySeams appLobbySeams(AppServices&) {
    LobbySeams seams;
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
