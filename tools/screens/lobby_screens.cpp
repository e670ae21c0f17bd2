#include "canvas.h"
#include "catalog.h"

#include "app.h"
#include "app_services.h"
#include "core/async.h"
#include "core/clock.h"
#include "manual_clock.h"
#include "ui/lobby/announcement_popup.h"
#include "ui/lobby/guided_tour_dialog.h"
#include "ui/lobby/lobby_screen.h"
#include "ui/lobby/lobby_style.h"
#include "ui/lobby/lobby_views.h"
#include "widgets/vantor_aura/battle_button.h"

#include <QCoreApplication>
#include <QMouseEvent>

namespace kestrova::screens {

namespace {

const QString kTwoPlayers =
    QStringLiteral(R"({"event":"onUserConnected","data":{"id":"m-77","game":"COUNTER_STRIKE","players":[)"
                   R"({"account_id":1,"username":"demo","is_match_confirmed":false},)"
                   R"({"account_id":9001,"username":"KestrovaBot","is_match_confirmed":true}]}})");
const QString kOngoing =
    QStringLiteral(R"({"event":"activeMatches","matches":[)"
                   R"({"is_game_finished":false,"players":[{"is_me":true,"username":"demo","score":30},)"
                   R"({"is_me":false,"username":"Ravena_do_Sul","score":10}]},)"
                   R"({"is_game_finished":true,"players":[{"is_me":true,"username":"demo","score":0},)"
                   R"({"is_me":false,"username":"Tupã","score":0}]}]})");

// The lobby signed in as the demo player with `game` chosen; `then` acts on its page.
void lobbyPage(Renderer& renderer, const QString& name, const QString& game,
               const std::function<void(App&, LobbyScreen&)>& then = {}) {
    renderer.services().settings.currentGame = game;
    renderApp(
        renderer, name, true,
        [&renderer, then](App& app) {
            auto* lobby = app.findChild<LobbyScreen*>();
            if (lobby == nullptr)
                return;
            for (int i = 0; i < 40 && lobby->bannerCarousel()->banners().size() > 0 &&
                            !(lobby->bannerCarousel()->isLoaded(0) && lobby->bannerCarousel()->isLoaded(1));
                 ++i)
                Renderer::settle(50);
            // The platform's figures, as the back end sends them now and then.
            renderer.backend().sendFrame(
                QStringLiteral(R"({"event":"onUpdatePlatform","online_users":128,"queue_time":75})"));
            if (then)
                then(app, *lobby);
            Renderer::settle(600);
            lobby->finishAnimations();
        },
        300);
    renderer.services().settings.currentGame.clear();
}

// The battle button alone on the app's background, at rest, under the pointer and queueing.
void battleButtons(Renderer& renderer) {
    static testing::ManualClock clock;
    auto* canvas = new Canvas([](QPainter& painter) {
        caption(painter, {24, 30}, QStringLiteral("em repouso"));
        caption(painter, {24, 250}, QStringLiteral("com o ponteiro"));
        caption(painter, {24, 470}, QStringLiteral("na fila (01:05)"));
    });
    auto make = [&](BattleStatus status, int top) {
        auto* button = new VantorAuraBattleButton({.onPressed = [] {},
                                                   .onCancel = [] {},
                                                   .status = BattleStatus::none,
                                                   .label = QStringLiteral("COMPETIR"),
                                                   .labelStyle = lobby_style::battleLabel()},
                                                  clock, canvas);
        button->move(40, top);
        if (status == BattleStatus::matchmaking) {
            auto params = button->params();
            params.status = status;
            button->setParams(params);
            clock.advance(std::chrono::seconds(65));
        }
        return button;
    };
    make(BattleStatus::none, 40);
    VantorAuraBattleButton* hovered = make(BattleStatus::none, 260);
    VantorAuraBattleButton* queued = make(BattleStatus::matchmaking, 480);
    canvas->setAttribute(Qt::WA_DontShowOnScreen);
    canvas->resize(560, 720);
    canvas->show();
    const QPointF centre = VantorAuraBattleButton::faceRect().center();
    QMouseEvent move(QEvent::MouseMove, centre, hovered->mapToGlobal(centre), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(hovered, &move);
    Renderer::settle(100);
    hovered->finishAnimations();
    queued->finishAnimations();
    Renderer::settle(50);
    renderer.saveWindow(QStringLiteral("lobby/battle_button"), canvas);
    delete canvas;
}

// The guided tour over the lobby, moved on `steps` times.
void tour(Renderer& renderer, const QString& name, int steps) {
    lobbyPage(renderer, name, QString(), [steps](App& app, LobbyScreen& lobby) {
        runDetached(&app, appLobbySeams(app.services()).guidedTour(lobby.window()), QStringLiteral("tour"));
        Renderer::settle(300);
        auto* dialog = lobby.window()->findChild<GuidedTourDialog*>();
        if (dialog == nullptr)
            return;
        for (int i = 0; i < steps; ++i)
            dialog->onNext();
        // The clip's first pictures, where a media back end plays it.
        Renderer::settle(1500);
    });
}

// The announcements over the lobby (pictures from the fake back end), on page `page`; `picture`
// names another picture address on the back end for all of them.
void announcements(Renderer& renderer, const QString& name, int count, int page, const QString& picture = {}) {
    lobbyPage(renderer, name, QString(), [&renderer, count, page, picture](App& app, LobbyScreen& lobby) {
        std::vector<Announcement> list;
        for (int i = 0; i < count; ++i)
            list.push_back(Announcement::fromJson(
                {{"id", i + 1},
                 {"title", "Novidade"},
                 {"image_url", (renderer.backend().baseUrl() +
                                (picture.isEmpty() ? QStringLiteral("/media/banners/%1.png").arg(i % 2 + 1) : picture))
                                   .toStdString()},
                 {"deeplink", "/dashboard/store"},
                 {"is_active", true},
                 {"created_at", "2026-12-01T09:30:00.000000Z"},
                 {"updated_at", "2026-12-01T09:30:00.000000Z"}}));
        runDetached(&app, appLobbySeams(app.services()).announcements(lobby.window(), std::move(list)),
                    QStringLiteral("announcements"));
        Renderer::settle(300);
        if (auto* popup = lobby.window()->findChild<AnnouncementPopup*>())
            popup->goToPage(page);
        Renderer::settle(900);
    });
}

}  // namespace

std::vector<Screen> lobbyScreens() {
    return {
        {QStringLiteral("lobby/idle"), [](Renderer& r) { lobbyPage(r, QStringLiteral("lobby/idle"), QString()); }},
        // The back end gone: the lost link shows under the header.
        {QStringLiteral("lobby/link_lost"),
         [](Renderer& r) {
             lobbyPage(r, QStringLiteral("lobby/link_lost"), QStringLiteral("COUNTER_STRIKE"),
                       [&r](App&, LobbyScreen&) {
                           r.backend().refuseConnections(true);
                           r.backend().dropClients();
                           Renderer::settle(1500);
                       });
             r.backend().refuseConnections(false);
         }},
        {QStringLiteral("lobby/matchmaking"),
         [](Renderer& r) {
             lobbyPage(r, QStringLiteral("lobby/matchmaking"), QStringLiteral("COUNTER_STRIKE"),
                       [&r](App&, LobbyScreen&) {
                           r.backend().sendFrame(QStringLiteral(R"({"event":"onUserConnected"})"));
                           Renderer::settle(300);
                       });
         }},
        {QStringLiteral("lobby/match_found"),
         [](Renderer& r) {
             lobbyPage(r, QStringLiteral("lobby/match_found"), QStringLiteral("COUNTER_STRIKE"),
                       [&r](App&, LobbyScreen&) {
                           r.backend().onJson(QStringLiteral("GET"), QStringLiteral("/api/v1/accounts/9001/"),
                                              {{"id", 9001},
                                               {"username", "KestrovaBot"},
                                               {"avatar_id", 2},
                                               {"equipped_hero", {{"hero", {{"artboard_name", "Villager"}}}}}});
                           r.backend().sendFrame(kTwoPlayers);
                           Renderer::settle(600);
                       });
         }},
        {QStringLiteral("lobby/ongoing_and_banners"),
         [](Renderer& r) {
             lobbyPage(r, QStringLiteral("lobby/ongoing_and_banners"), QStringLiteral("LEAGUE_OF_LEGENDS"),
                       [&r](App&, LobbyScreen&) {
                           r.backend().sendFrame(kOngoing);
                           Renderer::settle(300);
                       });
         }},
        {QStringLiteral("lobby/game_chooser"),
         [](Renderer& r) {
             lobbyPage(r, QStringLiteral("lobby/game_chooser"), QStringLiteral("LEAGUE_OF_LEGENDS"),
                       [](App&, LobbyScreen& lobby) { lobby.openGameTab(); });
         }},
        {QStringLiteral("lobby/battle_button"), [](Renderer& r) { battleButtons(r); }},
        {QStringLiteral("lobby/tour_welcome"), [](Renderer& r) { tour(r, QStringLiteral("lobby/tour_welcome"), 0); }},
        {QStringLiteral("lobby/tour_first_video"),
         [](Renderer& r) { tour(r, QStringLiteral("lobby/tour_first_video"), 1); }},
        {QStringLiteral("lobby/tour_last_video"),
         [](Renderer& r) { tour(r, QStringLiteral("lobby/tour_last_video"), 3); }},
        {QStringLiteral("lobby/announcements_one"),
         [](Renderer& r) { announcements(r, QStringLiteral("lobby/announcements_one"), 1, 0); }},
        {QStringLiteral("lobby/announcements_three"),
         [](Renderer& r) { announcements(r, QStringLiteral("lobby/announcements_three"), 3, 1); }},
        {QStringLiteral("lobby/announcements_broken_picture"),
         [](Renderer& r) {
             announcements(r, QStringLiteral("lobby/announcements_broken_picture"), 2, 0,
                           QStringLiteral("/media/missing.png"));
         }},
    };
}

}  // namespace kestrova::screens
