#include "catalog.h"

#include "app.h"
#include "app_router.h"
#include "app_services.h"
#include "fake_live_client.h"
#include "test_authority.h"
#include "wait.h"

#include <QTcpServer>

namespace kestrova::screens {

namespace {

const QString kDocument = QStringLiteral("mingwei-1121-practicetool-vs-bot-objectives-2288s.json");

// The app on a page of its dashboard, reading `game` (no game running when none).
void livePage(Renderer& renderer, const QString& name, const QString& path, testing::FakeLiveClient* game,
              int settleMs) {
    if (game) {
        renderer.services().api.setLiveClientTrust(game->trust());
    } else {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        const QString closed = QStringLiteral("https://127.0.0.1:%1").arg(probe.serverPort());
        probe.close();
        renderer.services().api.setLiveClientTrust({closed, {testing::TestAuthority().root()}});
    }
    renderApp(
        renderer, name, true, [path](App& app) { kestrova::testing::waitFor(app.services().router.navigate(path)); },
        settleMs);
}

void inGame(Renderer& renderer, const QString& name, bool running) {
    testing::FakeLiveClient game(testing::FakeLiveClient::currentFixture(kDocument));
    livePage(renderer, name, AppRouter::dashboardPath(InGameRoute::kName), running ? &game : nullptr, 1800);
}

void link(Renderer& renderer, const QString& name, bool running, bool failing) {
    testing::FakeLiveClient game(testing::FakeLiveClient::currentFixture(kDocument));
    if (failing) {
        renderer.backend().onJson(QStringLiteral("PATCH"), QStringLiteral("/api/v1/accounts/:id/gamer_name/"),
                                  {{"detail", "Esse nome já pertence a outra conta."}}, 400);
    }
    livePage(renderer, name, AppRouter::dashboardPath(LinkLolAccountRoute::kName), running ? &game : nullptr,
             running ? 3500 : 1800);
}

}  // namespace

std::vector<Screen> lolScreens() {
    return {
        {QStringLiteral("lol/in_game_no_match"),
         [](Renderer& r) { inGame(r, QStringLiteral("lol/in_game_no_match"), false); }},
        {QStringLiteral("lol/in_game"), [](Renderer& r) { inGame(r, QStringLiteral("lol/in_game"), true); }},
        {QStringLiteral("lol/link_waiting"),
         [](Renderer& r) { link(r, QStringLiteral("lol/link_waiting"), false, false); }},
        {QStringLiteral("lol/link_done"), [](Renderer& r) { link(r, QStringLiteral("lol/link_done"), true, false); }},
        // Last: its reply stays on the fake back end for the rest of the run.
        {QStringLiteral("lol/link_save_failed"),
         [](Renderer& r) { link(r, QStringLiteral("lol/link_save_failed"), true, true); }},
    };
}

}  // namespace kestrova::screens
