#include "catalog.h"

#include "app.h"
#include "app_router.h"
#include "app_services.h"
#include "core/app_config.h"
#include "core/async.h"
#include "models/api/account.h"
#include "router/stack_router.h"
#include "ui/friends/friend_list_drawer.h"
#include "ui/lobby/lobby_screen.h"
#include "wait.h"

namespace kestrova::screens {

namespace {

// The drawer on services of its own whose real-time link goes to `backend`, signed in as the demo
// player; `then` acts on it before the picture.
void drawer(Renderer& renderer, const QString& name, testing::FakeBackend& backend,
            const std::function<void(FriendListDrawer&)>& then = {}) {
    const AppConfig before = AppConfig::current();
    AppConfig config = before;
    config.apiBaseUrl = backend.baseUrl();
    config.webSocketUrl = backend.webSocketUrl();
    AppConfig::override(config);
    {
        std::unique_ptr<AppServices> services = renderer.newServices();
        Json account = renderer.demo().account;
        account["token"] = renderer.demo().token.toStdString();
        testing::waitFor(services->session.setUser(Account::fromJson(account)));
        testing::waitFor(services->webSocket.connect(renderer.demo().token));
        auto* view = new FriendListDrawer(*services, services->router);
        if (then) {
            Renderer::settle(600);
            then(*view);
        }
        renderer.save(name, view, QSize(420, 768), 900);
    }
    AppConfig::override(before);
}

// A back end of its own for a picture that needs other answers than the demo's.
std::unique_ptr<testing::FakeBackend> otherBackend() {
    auto backend = std::make_unique<testing::FakeBackend>();
    testing::installDemoRoutes(*backend);
    return backend;
}

}  // namespace

std::vector<Screen> friendsScreens() {
    return {
        // Over the dashboard as the lobby's "Social" opens it. This window's link is not the demo's,
        // so the friends wait for their statuses.
        {QStringLiteral("friends/drawer_layer"),
         [](Renderer& r) {
             renderApp(r, QStringLiteral("friends/drawer_layer"), true, [](App& app) {
                 if (auto* lobby = app.findChild<LobbyScreen*>())
                     lobby->openFriendsMenu();
             });
         }},
        {QStringLiteral("friends/drawer_full"),
         [](Renderer& r) { drawer(r, QStringLiteral("friends/drawer_full"), r.backend()); }},
        {QStringLiteral("friends/drawer_messages"),
         [](Renderer& r) {
             drawer(r, QStringLiteral("friends/drawer_messages"), r.backend(),
                    [](FriendListDrawer& view) { view.selectTab(1); });
         }},
        {QStringLiteral("friends/drawer_empty"),
         [](Renderer& r) {
             auto backend = otherBackend();
             backend->onJson(QStringLiteral("GET"), QStringLiteral("/api/v1/friends/"),
                             {{"count", 0}, {"next", nullptr}, {"previous", nullptr}, {"results", Json::array()}});
             backend->onJson(QStringLiteral("GET"), QStringLiteral("/api/v1/friend-request/"), Json::array());
             backend->start();
             drawer(r, QStringLiteral("friends/drawer_empty"), *backend);
         }},
        {QStringLiteral("friends/drawer_empty_messages"),
         [](Renderer& r) {
             auto backend = otherBackend();
             backend->onJson(QStringLiteral("GET"), QStringLiteral("/api/v1/friends/"),
                             {{"count", 0}, {"next", nullptr}, {"previous", nullptr}, {"results", Json::array()}});
             backend->onJson(QStringLiteral("GET"), QStringLiteral("/api/v1/friend-request/"), Json::array());
             backend->start();
             drawer(r, QStringLiteral("friends/drawer_empty_messages"), *backend,
                    [](FriendListDrawer& view) { view.selectTab(1); });
         }},
        {QStringLiteral("friends/drawer_failed"),
         [](Renderer& r) {
             auto backend = otherBackend();
             backend->onJson(QStringLiteral("GET"), QStringLiteral("/api/v1/friends/"), {{"detail", "Erro interno."}},
                             500);
             backend->start();
             drawer(r, QStringLiteral("friends/drawer_failed"), *backend);
         }},
    };
}

}  // namespace kestrova::screens
