// The pages of the lobby area.
#include "app_router.h"
#include "app_services.h"
#include "core/async.h"
#include "game/cs2_gsi_manager.h"
#include "router/stack_router.h"
#include "ui/battle/match_dialog.h"
#include "ui/lobby/announcement_popup.h"
#include "ui/lobby/guided_tour_dialog.h"
#include "ui/lobby/lobby_screen.h"

namespace kestrova {

namespace {

// Puts `dialog` over the whole window and waits until `close` pops it.
QCoro::Task<> showDialog(StackRouter& root, QWidget* dialog) {
    co_await root.pushDialog(dialog);
}

// What pops a dialog that is made after it: the holder is filled once the dialog exists.
std::function<void()> popper(StackRouter& root, const std::shared_ptr<QPointer<QWidget>>& holder) {
    return [&root, holder] {
        if (*holder)
            root.popPage(*holder);
    };
}

}  // namespace

LobbySeams appLobbySeams(AppServices& services, Clock* clock) {
    LobbySeams seams;
    seams.matchDialog = [&services, clock](const Account& player, const Account& opponent,
                                           std::function<void()> onAccept, std::function<void()> onCancel) -> QWidget* {
        return new MatchDialog(services.heroes, {.playerAccount = player,
                                                 .opponentAccount = opponent,
                                                 .onAccept = std::move(onAccept),
                                                 .onCancel = std::move(onCancel),
                                                 .clock = clock});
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
    seams.guidedTour = [&services](QWidget* page) -> QCoro::Task<> {
        StackRouter& root = services.router.root();
        auto holder = std::make_shared<QPointer<QWidget>>();
        auto* dialog = new GuidedTourDialog(page, popper(root, holder));
        *holder = dialog;
        return showDialog(root, dialog);
    };
    seams.announcements = [&services](QWidget* page, std::vector<Announcement> list) -> QCoro::Task<> {
        StackRouter& root = services.router.root();
        auto holder = std::make_shared<QPointer<QWidget>>();
        auto* popup = new AnnouncementPopup(services.router, std::move(list), page, popper(root, holder));
        *holder = popup;
        return showDialog(root, popup);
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
