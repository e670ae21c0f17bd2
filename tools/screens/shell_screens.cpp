#include "catalog.h"

#include "main.h"

#include "app.h"
#include "app_router.h"
#include "app_services.h"
#include "models/api/account.h"
#include "session/session_manager_service.h"
#include "session/user_session.h"
#include "ui/dashboard/dashboard_header.h"
#include "widgets/vantor_aura/buttons/nav_icon_button.h"

#include <QVBoxLayout>
#include "shell/plugin_registry.h"
#include "shell/window_engine.h"
#include "wait.h"

#include <QCoreApplication>

namespace kestrova::screens {

namespace {

// Runs the app's start-up for `arguments` in a fresh window and saves what it shows.
void renderStart(Renderer& renderer, const QString& name, const QStringList& arguments) {
    auto* window = new QWidget;
    window->setAttribute(Qt::WA_DontShowOnScreen);
    auto* engine = new WindowEngine(window, arguments, arguments.isEmpty() ? 0 : 900);
    PluginRegistry::registerAll(*engine);
    WindowStart start;
    start.makeServices = [&renderer] { return renderer.newServices(); };
    start.preferencesFile = renderer.newPreferencesFile();
    kestrova::testing::waitFor(appMainWith(*engine, std::move(start)));
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    renderer.saveWindow(name, window);
    delete window;
}

// Clicks a tab of the dashboard's header, by its label, and lets the page and the hero settle.
void clickTab(App& app, const QString& label) {
    if (auto* header = app.findChild<DashboardHeader*>())
        for (VantorAuraNavIconButton* tab : header->tabs())
            if (tab->objectName() == label)
                tab->click();
    Renderer::settle(900);
}

// A page opened over another, as the player opens it: `tab` by its label (none: the lobby), then
// each of `paths` in turn. Only the page on top may show.
Screen pageOverPage(const QString& name, const QString& tab, const QStringList& paths) {
    return {name, [name, tab, paths](Renderer& r) {
                renderApp(r, name, true, [tab, paths](App& app) {
                    if (!tab.isEmpty())
                        clickTab(app, tab);
                    for (const QString& path : paths) {
                        kestrova::testing::waitFor(app.services().router.navigate(path));
                        Renderer::settle(400);
                    }
                });
            }};
}

}  // namespace

void renderApp(Renderer& renderer, const QString& name, bool signedIn, const std::function<void(App&)>& then,
               int settleAfterMs) {
    AppServices& services = renderer.services();
    if (signedIn) {
        // Through the session, as a sign-in stores it, so that the token it holds is this one.
        Json account = renderer.demo().account;
        account["token"] = renderer.demo().token.toStdString();
        kestrova::testing::waitFor(services.session.setUser(Account::fromJson(account)));
    } else {
        kestrova::testing::waitFor(services.session.logout());
    }
    kestrova::testing::waitFor(services.router.replaceAll({}));
    QWidget window;
    window.setAttribute(Qt::WA_DontShowOnScreen);
    window.resize(1280, 768);
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* app = new App(services, nullptr, &window);
    layout->addWidget(app);
    window.show();
    // Long enough for the guard's request, the page transition and the balances' roll.
    Renderer::settle(2500);
    if (then) {
        then(*app);
        Renderer::settle(settleAfterMs);
    }
    renderer.saveWindow(name, &window);
}

std::vector<Screen> shellScreens() {
    return {
        {QStringLiteral("shell/main_window"),
         [](Renderer& r) { renderStart(r, QStringLiteral("shell/main_window"), {}); }},
        {QStringLiteral("shell/overlay_window"),
         [](Renderer& r) {
             renderStart(
                 r, QStringLiteral("shell/overlay_window"),
                 {QStringLiteral("multi_window"), QStringLiteral("1"), QStringLiteral(R"({"type":"overlay"})")});
         }},
        {QStringLiteral("shell/dashboard"), [](Renderer& r) { renderApp(r, QStringLiteral("shell/dashboard"), true); }},
        // A name longer than its place in the header takes the room beside it before it fades.
        {QStringLiteral("shell/header_long_name"),
         [](Renderer& r) {
             renderApp(r, QStringLiteral("shell/header_long_name"), true, [](App& app) {
                 if (UserSession* user = app.services().user())
                     user->setAccount(user->account().copyWith({.username = QStringLiteral("jogador_novo")}));
             });
         }},
        {QStringLiteral("shell/signed_out"),
         [](Renderer& r) { renderApp(r, QStringLiteral("shell/signed_out"), false); }},
        // The back end refused the session: the sign-in page, told why.
        {QStringLiteral("shell/session_rejected"),
         [](Renderer& r) {
             renderApp(r, QStringLiteral("shell/session_rejected"), true, [](App& app) {
                 kestrova::testing::waitFor(app.services().session.logout(SessionManagerService::EndCause::rejected));
             });
         }},
        {QStringLiteral("shell/header_menu"),
         [](Renderer& r) {
             renderApp(r, QStringLiteral("shell/header_menu"), true, [](App& app) {
                 if (auto* header = app.findChild<DashboardHeader*>())
                     header->openMenu();
             });
         }},
        {QStringLiteral("shell/update_offer"),
         [](Renderer& r) {
             renderApp(r, QStringLiteral("shell/update_offer"), true,
                       [](App& app) { app.offerUpdate(QStringLiteral("2.13.0"), QString()); });
         }},
        {QStringLiteral("shell/store_tab"),
         [](Renderer& r) {
             renderApp(r, QStringLiteral("shell/store_tab"), true, [](App& app) {
                 kestrova::testing::waitFor(app.services().router.navigate(QStringLiteral("/dashboard/store")));
             });
         }},
        // From one tab to another: the hero stands where the second page puts it.
        {QStringLiteral("shell/tab_switch"),
         [](Renderer& r) {
             renderApp(r, QStringLiteral("shell/tab_switch"), true, [](App& app) {
                 clickTab(app, QStringLiteral("LOJA"));
                 clickTab(app, QStringLiteral("RANKING"));
             });
         }},
        // Pages not built yet, three deep: only the top one shows.
        {QStringLiteral("shell/stacked_placeholders"),
         [](Renderer& r) {
             renderApp(r, QStringLiteral("shell/stacked_placeholders"), true, [](App& app) {
                 clickTab(app, QStringLiteral("LIGAS"));
                 kestrova::testing::waitFor(app.services().router.navigate(QStringLiteral("/dashboard/leagues/3")));
             });
         }},
        // Pages opened over others show alone: nothing of the page beneath around them.
        pageOverPage(QStringLiteral("shell/over_settings_over_ranking"), QStringLiteral("RANKING"),
                     {QStringLiteral("/dashboard/settings")}),
        pageOverPage(QStringLiteral("shell/over_lol_calc_over_settings"), QString(),
                     {QStringLiteral("/dashboard/settings"), QStringLiteral("/dashboard/settings/riot-in-game")}),
        pageOverPage(QStringLiteral("shell/over_withdraw_over_bank"), QStringLiteral("BANCO"),
                     {QStringLiteral("/dashboard/withdraw")}),
        pageOverPage(QStringLiteral("shell/over_referral_over_history"), QString(),
                     {QStringLiteral("/dashboard/battles"), QStringLiteral("/dashboard/referral")}),
        pageOverPage(QStringLiteral("shell/over_lol_link_over_lobby"), QString(),
                     {QStringLiteral("/dashboard/link-account")}),
        pageOverPage(QStringLiteral("shell/over_cart_over_coin_packs"), QString(),
                     {QStringLiteral("/dashboard/coin-purchase"), QStringLiteral("/dashboard/shopping-cart")}),
        // A page not built yet over the whole dashboard.
        {QStringLiteral("shell/top_level_placeholder"),
         [](Renderer& r) {
             renderApp(r, QStringLiteral("shell/top_level_placeholder"), true, [](App& app) {
                 kestrova::testing::waitFor(app.services().router.navigate(QStringLiteral("/inbox-route")));
             });
         }},
    };
}

}  // namespace kestrova::screens
