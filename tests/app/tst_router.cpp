// The route table and the router over it, without any view, and the guard against the fake back end.
#include "app_router.h"
#include "app_services.h"
#include "core/app_config.h"
#include "core/services/credential_store.h"
#include "core/services/local_storage_service.h"
#include "session/session_manager_service.h"
#include "core/services/web_socket_manager.h"
#include "fake_backend.h"
#include "models/api/account.h"
#include "router/auth_guard.h"
#include "router/placeholder_page.h"
#include "test_support.h"
#include "ui/dashboard/base_app_screen.h"
#include "wait.h"

#include <QTemporaryDir>
#include <QTest>

#include <qcoro6/qcoro/qcorosignal.h>

using namespace kestrova;
using namespace kestrova::testing;

namespace {

// Route names in the table's order, so the tests can compare whole sequences at once.
QStringList names(const std::vector<RouteDef>& routes) {
    QStringList list;
    for (const RouteDef& def : routes)
        list.append(def.name);
    return list;
}

// Throws when the table has no BaseAppRoute, so the tests stop there and never read a missing
// entry.
const RouteDef& dashboard() {
    for (const RouteDef& def : AppRouter::routes())
        if (def.name == QLatin1String("BaseAppRoute"))
            return def;
    throw std::logic_error("no dashboard");
}

// Goes down through the active child routers while each one has a top entry, and returns the
// deepest top page. Example: "BaseAppRoute[LobbyRoute,StoreRoute]" gives the store page. A child
// router with an empty stack leaves the walk at the parent.
QWidget* topPage(const StackRouter& router) {
    const StackRouter* level = &router;
    while (level->activeChild() != nullptr && level->activeChild()->top() != nullptr)
        level = level->activeChild();
    return level->top() != nullptr ? level->top()->page.data() : nullptr;
}

// A keyring that cannot be reached.
class BrokenCredentialStore : public CredentialStore {
public:
    // Every read, write and remove throws, which is how a locked or unreachable keyring looks to
    // the guard.
    QCoro::Task<std::optional<QString>> read(QString) override { throw CredentialStoreError("keyring unavailable"); }
    QCoro::Task<> write(QString, QString) override { throw CredentialStoreError("keyring unavailable"); }
    QCoro::Task<> remove(QString) override { throw CredentialStoreError("keyring unavailable"); }
};

// Opens on demand: what a slow keyring waits for.
class Gate : public QObject {
    Q_OBJECT
Q_SIGNALS:
    // Emitted only by the tests themselves, to release reads that are waiting.
    void opened();
};

// A keyring that answers a read only once its gate opens, with a token.
class WaitingCredentialStore : public InMemoryCredentialStore {
public:
    explicit WaitingCredentialStore(Gate& gate) : _gate(gate) {}
    // Ignores the key, waits for the gate, then gives the same token storeSession writes, so the
    // stored session counts as a real one.
    QCoro::Task<std::optional<QString>> read(QString) override {
        co_await qCoro(&_gate, &Gate::opened);
        co_return std::optional<QString>(QStringLiteral("abc123"));
    }

private:
    Gate& _gate;
};

// The dashboard with a nested page that cannot be built, after one that can.
PageRouteInfo dashboardWithBrokenChild() {
    // A lobby that builds comes first, then a league whose id "abc" is not a number, so the build
    // fails after something has already been built.
    PageRouteInfo dashboard = BaseAppRoute();
    dashboard.children = {LobbyRoute(), PageRouteInfo(QStringLiteral("LeagueRoute"), nullptr, {{"id", "abc"}})};
    return dashboard;
}

}  // namespace

// Each test gets new services and a new fake back end (init and cleanup). The temporary config
// folder is shared by all of them.
class RouterTest : public QObject {
    Q_OBJECT
private:
    QTemporaryDir _config;
    std::unique_ptr<FakeBackend> _backend;
    std::unique_ptr<AppServices> _services;

    // A view over the preferences of the current services. It is taken afresh each time, because
    // some tests replace _services.
    LocalStorageService storage() const { return LocalStorageService(_services->preferences); }
    // A stored session has two halves: the current_user entry in preferences and the "token" in
    // the keyring. The id given here is the one the guard asks the accounts endpoint about.
    void storeSession(qint64 id) {
        storage().setValue(
            QStringLiteral("current_user"),
            QString::fromStdString(
                Json{{"id", id}, {"email", "ana@kestrova.gg"}, {"username", "ana"}, {"avatar_id", 1}}.dump()));
        testing::waitFor(_services->credentials->write(QStringLiteral("token"), QStringLiteral("abc123")));
    }

    // Points the app's API calls at the given base URL for the rest of the test.
    void point(const QString& baseUrl) {
        AppConfig config = AppConfig::current();
        config.apiBaseUrl = baseUrl;
        AppConfig::override(config);
    }

private Q_SLOTS:
    // The preferences file is deleted before new services are made, so a session stored by an
    // earlier test is never read. The back end answers each account lookup with id 7.
    void init() {
        QFile::remove(_config.path() + QStringLiteral("/kestrova/preferences.json"));
        _services = makeServices(_config.path());
        _backend = std::make_unique<FakeBackend>();
        _backend->onJson(QStringLiteral("GET"), QStringLiteral("/api/v1/accounts/:id/"), {{"id", 7}});
        _backend->start();
        point(_backend->baseUrl());
    }

    // Requests still under way are settled while their services exist. The services go before the
    // back end they may still be calling.
    void cleanup() {
        settleRequests(*_services);
        _services.reset();
        _backend.reset();
    }

    // Both the top-level order and the dashboard's child order are pinned here, and matching takes
    // a path's page from this table by route name.
    void tableInOrder() {
        QCOMPARE(names(AppRouter::routes()),
                 QStringList({"LoginRoute", "RegisterRoute", "RecoveryPasswordRoute", "UpdateRequiredRoute",
                              "BaseAppRoute", "BattleListRoute", "InGameRoute", "CreateLeagueRoute",
                              "GemTransactionRoute", "GemConversionRoute", "InboxRoute", "TournamentRoute"}));
        QCOMPARE(names(dashboard().children), QStringList({"LobbyRoute",
                                                           "TransactionsRoute",
                                                           "TrustedUserRoute",
                                                           "WithdrawRoute",
                                                           "RankingRoute",
                                                           "StoreRoute",
                                                           "CoinPurchaseRoute",
                                                           "ShoppingCartRoute",
                                                           "CheckoutRoute",
                                                           "BattlePassRoute",
                                                           "UseTermsRoute",
                                                           "PrivacyPolicyRoute",
                                                           "FaqRoute",
                                                           "ProfileRoute",
                                                           "ReferralRoute",
                                                           "BattleListRoute",
                                                           "WardrobeRoute",
                                                           "LinkLolAccountRoute",
                                                           "LinkSteamAccountRoute",
                                                           "SettingsRoute",
                                                           "InGameRoute",
                                                           "LeagueListRoute",
                                                           "LeagueRoute",
                                                           "LeagueFaqRoute",
                                                           "SelectAvatarAndUsernameRoute",
                                                           "BattleRoute",
                                                           "BattleResultRoute"}));
        // Uses the leading-slash form of each path. The guard sits only on top-level routes, and
        // the loop below checks that the dashboard's children carry none, so the dashboard's guard
        // covers them.
        QStringList guarded;
        for (const RouteDef& def : AppRouter::routes())
            if (!def.guards.empty())
                guarded.append(def.effectivePath(true));
        QCOMPARE(guarded,
                 QStringList({"/dashboard", "/battle-list-route", "/in-game-route", "/create-league-route",
                              "/gem-transaction-route", "/gem-conversion-route", "/inbox-route", "/tournament-route"}));
        for (const RouteDef& child : dashboard().children)
            QVERIFY(child.guards.empty());
    }

    // Each capital letter starts a new lowercase word joined by hyphens. A route without a path of
    // its own takes this form, with a slash in front at the top level.
    void pathsFromNames() {
        QCOMPARE(kebabCase(QStringLiteral("LoginRoute")), QStringLiteral("login-route"));
        QCOMPARE(kebabCase(QStringLiteral("SelectAvatarAndUsernameRoute")),
                 QStringLiteral("select-avatar-and-username-route"));
        QCOMPARE(AppRouter::routes().front().effectivePath(true), QStringLiteral("/login-route"));
    }

    // The addresses the screens navigate to come from the table, by route name.
    void pathsFromTheTable_data() {
        // The chain gives a route name per level, at most two levels.
        QTest::addColumn<QStringList>("chain");
        QTest::addColumn<QString>("path");  // empty: not a page the table can give an address for
        QTest::newRow("dashboard") << QStringList{"BaseAppRoute"} << "/dashboard";
        QTest::newRow("store") << QStringList{"BaseAppRoute", "StoreRoute"} << "/dashboard/store";
        QTest::newRow("nested path") << QStringList{"BaseAppRoute", "InGameRoute"}
                                     << "/dashboard/settings/riot-in-game";
        QTest::newRow("top-level twin") << QStringList{"InGameRoute"} << "/in-game-route";
        QTest::newRow("path from the name") << QStringList{"BaseAppRoute", "SelectAvatarAndUsernameRoute"}
                                            << "/dashboard/select-avatar-and-username-route";
        QTest::newRow("optional parameter left out")
            << QStringList{"BaseAppRoute", "BattleRoute"} << "/dashboard/battle";
        QTest::newRow("parameter needed") << QStringList{"BaseAppRoute", "LeagueRoute"} << "";
        QTest::newRow("not at that level") << QStringList{"StoreRoute"} << "";
        QTest::newRow("no such route") << QStringList{"BaseAppRoute", "NoRoute"} << "";
    }
    // Row "nested path": InGameRoute under the dashboard has the path settings/riot-in-game, while
    // the same name at the top level keeps the path derived from its name.
    void pathsFromTheTable() {
        QFETCH(QStringList, chain);
        QFETCH(QString, path);
        std::vector<QByteArray> names;
        for (const QString& name : chain)
            names.push_back(name.toLatin1());
        // Calls pathTo with one or with two names, depending on the length of the row's chain.
        const auto pathOf = [&] {
            if (names.size() == 1)
                return AppRouter::pathTo({RouteName(names[0].constData())});
            return AppRouter::pathTo({RouteName(names[0].constData()), RouteName(names[1].constData())});
        };
        // A row with an empty path expects a logic_error, for a missing required parameter, a
        // route at the wrong level or an unknown name.
        if (path.isEmpty()) {
            QVERIFY_THROWS_EXCEPTION(std::logic_error, pathOf());
            return;
        }
        QCOMPARE(pathOf(), path);
        // What the router makes of that address is the page named last.
        const std::vector<PageRouteInfo> matched = _services->router.match(path);
        // The match gives one entry per top-level page. The walk follows the last child once per
        // extra level of the chain, so it stops at the page that was named last.
        const PageRouteInfo* page = &matched.front();
        for (qsizetype level = 1; level < chain.size(); ++level)
            page = &page->children.back();
        QCOMPARE(page->name, chain.last());
    }

    // The pages that have a screen get it from their area; the others a placeholder.
    void areasBuildTheirScreens_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("screen");
        QTest::newRow("sign-in") << "/login-route"
                                 << "kestrova::LoginScreen";
        QTest::newRow("registration") << "/register-route"
                                      << "kestrova::RegisterScreen";
        QTest::newRow("recovery") << "/recovery-password-route"
                                  << "kestrova::RecoveryPasswordScreen";
        QTest::newRow("forced update") << "/update-required-route"
                                       << "kestrova::UpdateRequiredScreen";
        QTest::newRow("settings") << "/dashboard/settings"
                                  << "kestrova::SettingsScreen";
        QTest::newRow("store") << "/dashboard/store"
                               << "kestrova::StoreScreen";
        QTest::newRow("gem transfer") << AppRouter::pathTo({GemTransactionRoute::kName})
                                      << "kestrova::GemTransactionScreen";
    }
    // Each row's screen is checked by its class name from Qt's meta-object, at the deepest top
    // page.
    void areasBuildTheirScreens() {
        QFETCH(QString, path);
        QFETCH(QString, screen);
        // Without a stored session the guard would send guarded paths to the sign-in page instead.
        storeSession(7);
        AppRouter& router = _services->router;
        testing::waitFor(router.navigate(path));
        QVERIFY(topPage(router) != nullptr);
        QCOMPARE(QString::fromLatin1(topPage(router)->metaObject()->className()), screen);
        // A dashboard path puts the frame screen at the root level and the named screen inside it.
        if (path.startsWith(QLatin1String("/dashboard")))
            QCOMPARE(QString::fromLatin1(router.top()->page->metaObject()->className()),
                     QStringLiteral("kestrova::BaseAppScreen"));
    }

    // Every page, nested ones too, gets its router's services in its route data.
    void pagesGetTheServicesOfTheirRouter() {
        // Builders set per route name replace the default screens for this router only, and record
        // the services they are given.
        storeSession(7);
        QList<AppServices*> seen;
        AppRouter router(*_services);
        for (const RouteName name : {LoginRoute::kName, LobbyRoute::kName, StoreRoute::kName}) {
            router.setPageBuilder(name, [&seen](const RouteData& data) {
                seen.append(data.services);
                return new QWidget;
            });
        }
        testing::waitFor(router.navigate(QStringLiteral("/login-route")));
        testing::waitFor(router.navigate(QStringLiteral("/dashboard")));
        testing::waitFor(router.navigate(QStringLiteral("/dashboard/store")));
        // Commas separate the entries of one stack, and the brackets hold the stack of a nested
        // router. Three navigations built three pages, each with the same services.
        QCOMPARE(router.describeStack(), QStringLiteral("LoginRoute,BaseAppRoute[LobbyRoute,StoreRoute]"));
        QCOMPARE(seen, QList<AppServices*>({_services.get(), _services.get(), _services.get()}));
    }

    // "/" and "/dashboard" both resolve to the dashboard with the lobby, and one segment too many
    // is an error just like an unknown name.
    void matching_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("stack");
        QTest::newRow("root") << "/"
                              << "BaseAppRoute>LobbyRoute";
        QTest::newRow("dashboard") << "/dashboard"
                                   << "BaseAppRoute>LobbyRoute";
        QTest::newRow("store") << "/dashboard/store"
                               << "BaseAppRoute>StoreRoute";
        QTest::newRow("league") << "/dashboard/leagues/42"
                                << "BaseAppRoute>LeagueRoute(id=42)";
        QTest::newRow("battle with id") << "/dashboard/battle/abc"
                                        << "BaseAppRoute>BattleRoute(specificMatchId=abc)";
        QTest::newRow("battle") << "/dashboard/battle"
                                << "BaseAppRoute>BattleRoute";
        QTest::newRow("live client") << "/dashboard/settings/riot-in-game"
                                     << "BaseAppRoute>InGameRoute";
        QTest::newRow("top-level twin") << "/in-game-route"
                                        << "InGameRoute";
        QTest::newRow("sign-in") << "/login-route"
                                 << "LoginRoute";
        QTest::newRow("steam") << "/dashboard/steam-account/9"
                               << "BaseAppRoute>LinkSteamAccountRoute(id=9)";
        QTest::newRow("unknown") << "/dashboard/nothing"
                                 << "error";
        QTest::newRow("too deep") << "/dashboard/store/more"
                                  << "error";
    }

    // Builds "Name(key=value)>Child…" by following the last child at each level. Only the first
    // path parameter of each entry is shown, and a NavigationError turns into "error".
    void matching() {
        QFETCH(QString, path);
        QFETCH(QString, stack);
        AppRouter router(*_services);
        QString actual;
        try {
            std::vector<PageRouteInfo> chain = router.match(path);
            const PageRouteInfo* info = &chain.back();
            QStringList parts;
            while (true) {
                QString part = info->name;
                if (!info->rawPathParams.isEmpty()) {
                    const QString key = info->rawPathParams.keys().first();
                    part += QStringLiteral("(%1=%2)").arg(key, info->rawPathParams.value(key));
                }
                parts.append(part);
                if (info->children.empty())
                    break;
                info = &info->children.back();
            }
            actual = parts.join(QLatin1Char('>'));
        } catch (const NavigationError&) {
            actual = QStringLiteral("error");
        }
        QCOMPARE(actual, stack);
    }

    // Resolving "/" shows the lobby, and the current path names the lobby explicitly.
    void navigationResolvesPageValues() {
        storeSession(7);
        AppRouter router(*_services);
        testing::waitFor(router.navigate(QStringLiteral("/")));
        QCOMPARE(router.describeStack(), QStringLiteral("BaseAppRoute[LobbyRoute]"));
        QCOMPARE(router.currentPath(), QStringLiteral("/dashboard/lobby"));
        QCOMPARE(topPage(router)->property("openMatchmakeAtStart").toBool(), false);

        testing::waitFor(router.navigate(QStringLiteral("/dashboard/leagues/42")));
        QCOMPARE(topPage(router)->property("leagueId").toInt(), 42);
        QCOMPARE(router.currentPath(), QStringLiteral("/dashboard/leagues/42"));
        // A path is active when it is a leading run of the current path's segments:
        // "/dashboard/leagues" is active under "/dashboard/leagues/42", and "/dashboard/store" is
        // not.
        QVERIFY(router.isPathActive(QStringLiteral("/dashboard")));
        QVERIFY(router.isPathActive(QStringLiteral("/dashboard/leagues")));
        QVERIFY(!router.isPathActive(QStringLiteral("/dashboard/store")));

        // A malformed id is the page's error: the current page stays.
        QVERIFY_THROWS_EXCEPTION(NavigationError,
                                 testing::waitFor(router.navigate(QStringLiteral("/dashboard/leagues/abc"))));
        // The failed build of "abc" leaves the league page of 42 and its path as they were.
        QCOMPARE(router.currentPath(), QStringLiteral("/dashboard/leagues/42"));

        testing::waitFor(router.navigate(QStringLiteral("/dashboard/battle/abc")));
        QCOMPARE(topPage(router)->objectName(), QStringLiteral("BattleRoute"));
        QCOMPARE(topPage(router)->property("specificMatchId").toString(), QStringLiteral("abc"));
        QCOMPARE(topPage(router)->property("privateBattle").toBool(), false);

        // Going to a page already on the stack brings it back to the top.
        testing::waitFor(router.navigate(QStringLiteral("/dashboard/lobby")));
        // The league and battle pages that were above the lobby are gone.
        QCOMPARE(router.describeStack(), QStringLiteral("BaseAppRoute[LobbyRoute]"));
    }

    void failedNestedBuildLeavesNothingBehind_data() {
        QTest::addColumn<QString>("operation");
        QTest::newRow("navigate") << "navigate";
        QTest::newRow("push") << "push";
        QTest::newRow("replace") << "replace";
        QTest::newRow("replaceAll") << "replaceAll";
    }

    // Every operation carries the same league that cannot be built, and each one must leave the
    // stack, the signals and the built widgets as they were before the attempt.
    void failedNestedBuildLeavesNothingBehind() {
        QFETCH(QString, operation);
        storeSession(7);
        // The real frame: it follows the navigation through the nested router it was built with.
        QList<QPointer<QWidget>> frames;
        // The builder uses the real frame, and the QPointer kept for it shows whether the failed
        // attempt deleted it.
        AppRouter router(*_services);
        router.setPageBuilder(BaseAppRoute::kName, [&frames](const RouteData& data) {
            auto* frame = new BaseAppScreen(*data.services, *data.childRouter);
            frames.append(frame);
            return frame;
        });
        testing::waitFor(router.navigate(QStringLiteral("/login-route")));
        QStringList pushes;
        connect(&router, &StackRouter::didPush, this, [&](const QString& name) { pushes.append(name); });
        int changes = 0;
        connect(&router, &StackRouter::navigationChanged, this, [&] { ++changes; });

        auto attempt = [&] {
            if (operation == QLatin1String("navigate"))
                testing::waitFor(router.navigate(QStringLiteral("/dashboard/leagues/abc")));
            else if (operation == QLatin1String("push"))
                testing::waitFor(router.push(dashboardWithBrokenChild()));
            else if (operation == QLatin1String("replace"))
                testing::waitFor(router.replace(dashboardWithBrokenChild()));
            else
                testing::waitFor(router.replaceAll({RegisterRoute(), dashboardWithBrokenChild()}));
        };
        QVERIFY_THROWS_EXCEPTION(NavigationError, attempt());

        QCOMPARE(router.describeStack(), QStringLiteral("LoginRoute"));
        // Exactly one frame was built, and it has been deleted.
        QCOMPARE(frames.size(), 1);
        QVERIFY(frames.first().isNull());
        // Nothing was announced of the pages that never got in.
        QCOMPARE(pushes, QStringList());
        // Not a single change was announced for the attempt that failed.
        QCOMPARE(changes, 0);

        // The next navigation must not reach what the failed one built.
        testing::waitFor(router.navigate(QStringLiteral("/register-route")));
        // The new page lands on top of the sign-in page only, with nothing left over from the
        // broken dashboard.
        QCOMPARE(router.describeStack(), QStringLiteral("LoginRoute,RegisterRoute"));
    }

    // Only "true" in any letter case opens matchmaking, so "yes" and a missing query both count as
    // false.
    void openMatchmakeQuery_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("open");
        QTest::newRow("TRUE") << "/dashboard/lobby?open_matchmake=TRUE" << true;
        QTest::newRow("true") << "/dashboard/lobby?open_matchmake=true" << true;
        QTest::newRow("yes") << "/dashboard/lobby?open_matchmake=yes" << false;
        QTest::newRow("none") << "/dashboard/lobby" << false;
    }

    void openMatchmakeQuery() {
        QFETCH(QString, path);
        QFETCH(bool, open);
        storeSession(7);
        AppRouter router(*_services);
        testing::waitFor(router.navigate(path));
        QCOMPARE(topPage(router)->property("openMatchmakeAtStart").toBool(), open);
        // The route object itself always says false.
        StackRouter* dashboardRouter = router.activeChild();
        // The active child is the dashboard's own router, and the lobby replaces what it shows.
        testing::waitFor(dashboardRouter->replace(LobbyRoute()));
        QCOMPARE(topPage(router)->property("openMatchmakeAtStart").toBool(), false);
    }

    // Pushes return tasks that are not awaited at first. Each task ends with the value the page
    // was popped with, or with no value at all.
    void stackOperations() {
        storeSession(7);
        AppRouter router(*_services);
        testing::waitFor(router.navigate(QStringLiteral("/dashboard")));
        StackRouter& inner = *router.activeChild();

        // An awaited push gives back what the page was popped with.
        auto pushed = inner.push(LeagueRoute(5));
        // The page is on the stack before anything awaits the push.
        QCOMPARE(inner.describeStack(), QStringLiteral("LobbyRoute,LeagueRoute"));
        // The root router's pop takes the nested router's top page.
        QVERIFY(router.pop(QVariant(QStringLiteral("done"))));
        QCOMPARE(testing::waitFor(std::move(pushed)), std::optional<QVariant>(QVariant(QStringLiteral("done"))));

        // A page removed otherwise gives none.
        auto replaced = inner.push(StoreRoute());
        // The store is replaced, not popped, so its waiting push gets no value.
        testing::waitFor(inner.replace(WardrobeRoute()));
        QCOMPARE(testing::waitFor(std::move(replaced)), std::optional<QVariant>());
        QCOMPARE(inner.describeStack(), QStringLiteral("LobbyRoute,WardrobeRoute"));

        // The checkout's order id comes from the route object and reaches the page as its
        // "orderId" property.
        testing::waitFor(inner.replaceAll({LobbyRoute(), CheckoutRoute(QStringLiteral("ord-1"))}));
        QCOMPARE(inner.describeStack(), QStringLiteral("LobbyRoute,CheckoutRoute"));
        QCOMPARE(topPage(router)->property("orderId").toString(), QStringLiteral("ord-1"));

        auto profile = inner.push(ProfileRoute());
        auto faq = inner.push(FaqRoute());
        // Removes everything above the lobby, and both pushes end with no value.
        router.popUntilRouteWithName(QStringLiteral("LobbyRoute"));
        QCOMPARE(inner.describeStack(), QStringLiteral("LobbyRoute"));
        QCOMPARE(testing::waitFor(std::move(faq)), std::optional<QVariant>());
        QCOMPARE(testing::waitFor(std::move(profile)), std::optional<QVariant>());

        // The last page of the root stays.
        QVERIFY(!router.pop());
        // pop returns false when only the root's last page is left, and the stack stays as it was.
        QCOMPARE(router.describeStack(), QStringLiteral("BaseAppRoute[LobbyRoute]"));

        // The checkout's order lives only in memory: reached by its path, the lobby takes its place.
        testing::waitFor(router.navigate(QStringLiteral("/dashboard/checkout")));
        // The lobby only takes the checkout's place some time after the navigation has returned,
        // hence the long wait.
        QTRY_COMPARE_WITH_TIMEOUT(router.describeStack(), QStringLiteral("BaseAppRoute[LobbyRoute]"), 30000);
    }

    // The nested lobby is announced before the dashboard that holds it, and a push followed by a
    // pop gives one "+" and one "-" for RankingRoute.
    void observersHearEveryChange() {
        storeSession(7);
        AppRouter router(*_services);
        QStringList events;
        connect(&router, &StackRouter::didPush, this, [&](const QString& name) { events.append("+" + name); });
        connect(&router, &StackRouter::didPop, this, [&](const QString& name) { events.append("-" + name); });
        int changes = 0;
        connect(&router, &StackRouter::navigationChanged, this, [&] { ++changes; });
        testing::waitFor(router.navigate(QStringLiteral("/dashboard")));
        auto pushed = router.activeChild()->push(RankingRoute());
        router.pop();
        QCOMPARE(events, QStringList({"+LobbyRoute", "+BaseAppRoute", "+RankingRoute", "-RankingRoute"}));
        QVERIFY(changes >= 3);
    }

    // A listener (the window's title, the navigation report) hears one change per navigation, also
    // when the navigation goes on inside a page already on the stack.
    void aNestedNavigationIsToldOnce_data() {
        // Each of the three moves is also run with a dialog standing above the page.
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<bool>("dialogAbove");
        for (const bool dialog : {false, true}) {
            const char* over = dialog ? ", a dialog over it" : "";
            QTest::addRow("new nested page%s", over) << "/dashboard"
                                                     << "/dashboard/store" << dialog;
            QTest::addRow("same nested page%s", over) << "/dashboard/store"
                                                      << "/dashboard/store" << dialog;
            QTest::addRow("back to a page beneath%s", over) << "/dashboard/store"
                                                            << "/dashboard/lobby" << dialog;
        }
    }

    // The navigations of the setup come before the listener is connected, so only the last
    // navigation is counted.
    void aNestedNavigationIsToldOnce() {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(bool, dialogAbove);
        storeSession(7);
        AppRouter router(*_services);
        testing::waitFor(router.navigate(QStringLiteral("/dashboard")));
        testing::waitFor(router.navigate(from));
        // A link that arrives while a dialog stands over the page closes it on its way.
        std::optional<QCoro::Task<std::optional<QVariant>>> dialog;
        // The dialog's task is kept unawaited, so that the navigation is what closes the dialog.
        if (dialogAbove)
            dialog.emplace(router.pushDialog(new QWidget));
        QStringList told;
        connect(&router, &StackRouter::navigationChanged, this, [&] { told.append(router.describeStack()); });
        testing::waitFor(router.navigate(to));
        QCOMPARE(router.currentPath(), to);
        QVERIFY(!router.describeStack().contains(QStringLiteral("DialogRoute")));
        // Exactly one notice, which already shows the final stack.
        QCOMPARE(told, QStringList{router.describeStack()});
    }

    // A dialog is an entry of the root stack named DialogRoute, stacked above the dashboard.
    void dialogsArePoppedLikePages() {
        storeSession(7);
        AppRouter router(*_services);
        testing::waitFor(router.navigate(QStringLiteral("/dashboard")));
        auto store = router.activeChild()->push(StoreRoute());
        auto* dialog = new QWidget;
        auto result = router.pushDialog(dialog);
        QCOMPARE(router.describeStack(), QStringLiteral("BaseAppRoute[LobbyRoute,StoreRoute],DialogRoute"));
        // A layer is no address of its own.
        QCOMPARE(router.currentPath(), QStringLiteral("/dashboard/store"));
        // The dialog goes first, then the page beneath it.
        QVERIFY(router.pop(QVariant(true)));
        // The value given to pop becomes the dialog's result.
        QCOMPARE(testing::waitFor(std::move(result)), std::optional<QVariant>(QVariant(true)));
        QVERIFY(router.pop());
        QCOMPARE(router.describeStack(), QStringLiteral("BaseAppRoute[LobbyRoute]"));
    }

    // Columns: whether a page sits at the root above the dashboard, how many dialogs are stacked
    // above that, the name to pop back to, and the stack expected afterwards.
    void popUntilPassesLayers_data() {
        QTest::addColumn<bool>("pageAbove");
        QTest::addColumn<int>("layers");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("stack");
        QTest::newRow("dialog, to the lobby") << false << 1 << "LobbyRoute"
                                              << "BaseAppRoute[LobbyRoute]";
        QTest::newRow("two layers, to the store") << false << 2 << "StoreRoute"
                                                  << "BaseAppRoute[LobbyRoute,StoreRoute]";
        QTest::newRow("dialog, to the frame") << false << 1 << "BaseAppRoute"
                                              << "BaseAppRoute[LobbyRoute,StoreRoute]";
        QTest::newRow("page and dialog above the frame") << true << 1 << "LobbyRoute"
                                                         << "BaseAppRoute[LobbyRoute]";
        QTest::newRow("no such page") << true << 1 << "RankingRoute"
                                      << "BaseAppRoute[LobbyRoute,StoreRoute],RegisterRoute,DialogRoute";
    }

    // The store goes into the dashboard's router, while the optional page and the dialogs go onto
    // the root stack.
    void popUntilPassesLayers() {
        QFETCH(bool, pageAbove);
        QFETCH(int, layers);
        QFETCH(QString, name);
        QFETCH(QString, stack);
        storeSession(7);
        AppRouter router(*_services);
        testing::waitFor(router.navigate(QStringLiteral("/dashboard")));
        auto store = router.activeChild()->push(StoreRoute());
        std::optional<QCoro::Task<std::optional<QVariant>>> above;
        if (pageAbove)
            above.emplace(router.push(RegisterRoute()));
        std::vector<QCoro::Task<std::optional<QVariant>>> dialogs;
        for (int i = 0; i < layers; ++i)
            dialogs.push_back(router.pushDialog(new QWidget));

        const QString before = router.describeStack();
        QStringList told;
        connect(&router, &StackRouter::navigationChanged, this, [&] { told.append(router.describeStack()); });
        // A name that is not on either stack leaves everything in place, as the "no such page" row
        // shows.
        router.popUntilRouteWithName(name);
        QCOMPARE(router.describeStack(), stack);
        // What went is told once, both levels together; nothing, when nothing went.
        QCOMPARE(told, before == stack ? QStringList() : QStringList{stack});
        // A popped layer ends its wait without a result.
        if (!stack.endsWith(QLatin1String("DialogRoute")))
            QCOMPARE(testing::waitFor(std::move(dialogs.back())), std::optional<QVariant>());
    }

    // The page that owns the notice is the ranking, built by the custom builder, so its pointer is
    // known to the test.
    void noticeWhenThePageAboveIsPopped() {
        struct Watching : QWidget, RouteAware {
            int notices = 0;
            void didPopNext() override { ++notices; }
        };
        storeSession(7);
        Watching* watching = nullptr;
        AppRouter router(*_services);
        router.setPageBuilder(RankingRoute::kName, [&watching](const RouteData&) {
            watching = new Watching;
            return watching;
        });
        testing::waitFor(router.navigate(QStringLiteral("/dashboard/ranking")));
        auto pushed = router.activeChild()->push(StoreRoute());
        QCOMPARE(watching->notices, 0);
        router.pop();
        // One notice, for the store that was above it and has now gone.
        QCOMPARE(watching->notices, 1);
    }

    // A page that is already on the stack is told both when a page above it goes and when the
    // arguments from its path change.
    void noticeOfNewArguments() {
        struct Watching : QWidget, RouteAware {
            int pops = 0;
            QList<RouteData> arguments;
            void didPopNext() override { ++pops; }
            void didChangeArguments(const RouteData& data) override { arguments.append(data); }
        };
        storeSession(7);
        Watching* lobby = nullptr;
        AppRouter router(*_services);
        router.setPageBuilder(LobbyRoute::kName, [&lobby](const RouteData&) {
            lobby = new Watching;
            return lobby;
        });
        testing::waitFor(router.navigate(QStringLiteral("/dashboard")));
        StackRouter& inner = *router.activeChild();
        // As the header's lobby tab makes it: arguments in memory, the flag off.
        testing::waitFor(inner.replaceAll({LobbyRoute()}));
        // A page is pushed above the lobby, so that the navigation below has to pop it.
        auto ranking = inner.push(RankingRoute());

        // The navigation pops the ranking (one didPopNext) and gives the lobby the arguments from
        // the path (one didChangeArguments), without building it again.
        testing::waitFor(router.navigate(QStringLiteral("/dashboard/lobby?open_matchmake=true")));
        QCOMPARE(inner.describeStack(), QStringLiteral("LobbyRoute"));
        QCOMPARE(lobby->pops, 1);
        QCOMPARE(lobby->arguments.size(), 1);
        const RouteData& data = lobby->arguments.first();
        QCOMPARE(data.queryValue(QStringLiteral("open_matchmake")), QStringLiteral("true"));
        // What the path says now wins over the arguments the page was first built with.
        QVERIFY(data.argsAs<LobbyRouteArgs>() == nullptr);
        // The data names the nested router and the lobby's own route definition.
        QCOMPARE(data.router, &inner);
        QCOMPARE(data.def->name, QStringLiteral("LobbyRoute"));

        // The same arguments again, or none, are nothing new.
        testing::waitFor(router.navigate(QStringLiteral("/dashboard/lobby?open_matchmake=true")));
        // The same query again and then a path without one are not new arguments, so the count
        // stays at 1.
        testing::waitFor(router.navigate(QStringLiteral("/dashboard/lobby")));
        QCOMPARE(lobby->arguments.size(), 1);

        testing::waitFor(router.navigate(QStringLiteral("/dashboard/lobby?open_matchmake=false")));
        // "false" differs from the earlier "true", so a second notice comes, and still no pop.
        QCOMPARE(lobby->arguments.size(), 2);
        QCOMPARE(lobby->arguments.last().queryValue(QStringLiteral("open_matchmake")), QStringLiteral("false"));
        QCOMPARE(lobby->pops, 1);
    }

    // Builds the path of every page and opens it on a new router each time. A top-level route
    // without children stands for itself, while the children of a route are reached under
    // "/dashboard/".
    void everyPathHasItsPage() {
        storeSession(7);
        for (const RouteDef& def : AppRouter::routes()) {
            const std::vector<RouteDef> level = def.children.empty() ? std::vector<RouteDef>{def} : def.children;
            for (const RouteDef& page : level) {
                if (page.name == QLatin1String("CheckoutRoute"))
                    continue;  // reached by its route object only
                QString path = def.children.empty() ? page.effectivePath(true)
                                                    : QStringLiteral("/dashboard/") + page.effectivePath(false);
                // Fills in values that parse, so every parameterised page can be built.
                path.replace(QStringLiteral(":id"), QStringLiteral("3"))
                    .replace(QStringLiteral(":specificMatchId?"), QStringLiteral("m1"))
                    .replace(QStringLiteral(":publicId"), QStringLiteral("p1"));
                AppRouter router(*_services);
                try {
                    testing::waitFor(router.navigate(path));
                } catch (const std::exception& error) {
                    QFAIL(qPrintable(path + QStringLiteral(": ") + QString::fromUtf8(error.what())));
                }
                // "battle/:publicId" is shadowed by the battle route for paths; it opens by its object.
                const QString expected =
                    page.name == QLatin1String("BattleResultRoute") ? QStringLiteral("BattleRoute") : page.name;
                // The object name of the page is its route name, except for the battle result,
                // which this path form opens as the battle page.
                QVERIFY2(topPage(router) != nullptr, qPrintable(path));
                QCOMPARE(topPage(router)->objectName(), expected);
                // A page not built yet names itself in words a player reads, never by its route.
                if (auto* placeholder = qobject_cast<PlaceholderPage*>(topPage(router))) {
                    // The player-facing title comes from pageTitle, and it must not be empty for
                    // any placeholder page.
                    QVERIFY2(!pageTitle(expected).isEmpty(), qPrintable(expected));
                    QCOMPARE(placeholder->text(), pageTitle(expected) + QStringLiteral(" — em breve"));
                }
            }
        }
        // The battle result opens by its route object, which sets its public id.
        AppRouter router(*_services);
        testing::waitFor(router.navigate(QStringLiteral("/dashboard")));
        auto result = router.activeChild()->push(BattleResultRoute(QStringLiteral("p9")));
        QCOMPARE(topPage(router)->objectName(), QStringLiteral("BattleResultRoute"));
        QCOMPARE(topPage(router)->property("publicId").toString(), QStringLiteral("p9"));
    }

    // Without a stored session the guard sends "/" to the sign-in page without asking the back end
    // anything, and logs that the real-time connection was closed.
    void guardWithoutASession() {
        LogCapture log;
        AppRouter router(*_services);
        testing::waitFor(router.navigate(QStringLiteral("/")));
        QCOMPARE(router.describeStack(), QStringLiteral("LoginRoute"));
        QVERIFY(log.contains(QStringLiteral("WebSocket manually disconnected")));
        QVERIFY(_backend->requests().isEmpty());
    }

    // The guard asks the account endpoint of the stored id (7), with the keyring's token in the
    // Authorization header, and opens the dashboard.
    void guardWithAnAcceptedSession() {
        storeSession(7);
        AppRouter router(*_services);
        testing::waitFor(router.navigate(QStringLiteral("/")));
        QCOMPARE(router.describeStack(), QStringLiteral("BaseAppRoute[LobbyRoute]"));
        const RecordedRequest request = _backend->requests().last();
        QCOMPARE(request.path, QStringLiteral("/api/v1/accounts/7/"));
        QCOMPARE(request.header("Authorization"), QByteArray("Token abc123"));
    }

    // No back end answers at this port: the sign-in page opens, but both halves of the session
    // stay for the next start.
    void guardWithoutAConnectionKeepsTheSession() {
        storeSession(7);
        const int port = portOutsideTheAnyPortRange();
        point(QStringLiteral("http://127.0.0.1:%1").arg(port));
        AppRouter router(*_services);
        testing::waitFor(router.navigate(QStringLiteral("/")));
        QCOMPARE(router.describeStack(), QStringLiteral("LoginRoute"));
        QVERIFY(storage().contains(QStringLiteral("current_user")));
        QVERIFY(testing::waitFor(_services->session.getToken()).has_value());
    }

    // A 401 from the account endpoint removes both halves of the session, even for a guarded
    // top-level route.
    void guardAfterAnUnauthorizedReplyDropsTheSession() {
        storeSession(7);
        _backend->onJson(QStringLiteral("GET"), QStringLiteral("/api/v1/accounts/:id/"), {{"detail", "x"}}, 401);
        AppRouter router(*_services);
        testing::waitFor(router.navigate(QStringLiteral("/in-game-route")));
        QCOMPARE(router.describeStack(), QStringLiteral("LoginRoute"));
        QVERIFY(!storage().contains(QStringLiteral("current_user")));
        QVERIFY(!testing::waitFor(_services->session.getToken()).has_value());
    }

    // A current_user entry that is not JSON counts as no session, so no request is made even
    // though a token is stored.
    void guardCountsAnUnreadableAccountAsNone() {
        storage().setValue(QStringLiteral("current_user"), QStringLiteral("not json"));
        testing::waitFor(_services->credentials->write(QStringLiteral("token"), QStringLiteral("abc123")));
        AppRouter router(*_services);
        testing::waitFor(router.navigate(QStringLiteral("/")));
        QCOMPARE(router.describeStack(), QStringLiteral("LoginRoute"));
        QVERIFY(_backend->requests().isEmpty());
    }

    // A locked keyring is no session: the sign-in page opens instead of an empty window.
    void guardCountsAnUnreadableSessionAsNone() {
        // New services with the same preferences file but a keyring that throws, so the stored
        // account is there but its token cannot be read.
        storeSession(7);
        AppServices::Options options;
        options.preferencesFile = _services->preferences.filePath();
        options.credentials = std::make_unique<BrokenCredentialStore>();
        _services = std::make_unique<AppServices>(std::move(options));
        LogCapture log;
        AppRouter router(*_services);
        testing::waitFor(router.navigate(QStringLiteral("/")));
        QCOMPARE(router.describeStack(), QStringLiteral("LoginRoute"));
        QVERIFY(_backend->requests().isEmpty());
        QVERIFY(log.containsText(QStringLiteral("Stored session unusable")));
    }

    // A window that closes while its first navigation waits on the keyring: the navigation ends
    // there, asking nothing of the services that went.
    void servicesThatGoWhileTheGuardWaits() {
        // The services are deleted while the guard waits for the token. Opening the gate
        // afterwards must end the navigation without a single request.
        storeSession(7);
        Gate gate;
        AppServices::Options options;
        options.preferencesFile = _services->preferences.filePath();
        options.credentials = std::make_unique<WaitingCredentialStore>(gate);
        auto services = std::make_unique<AppServices>(std::move(options));
        QCoro::Task<> navigation = services->router.navigate(QStringLiteral("/"));
        services.reset();
        Q_EMIT gate.opened();
        testing::waitFor(std::move(navigation));
        QVERIFY(_backend->requests().isEmpty());
    }

    // A page asked for again while the first navigation of the start waits on its guard (a link,
    // the logo, the lobby's own address): it comes once, and the second navigation goes on from it.
    void aPageOnItsWayIsBuiltOnce_data() {
        // Columns: the second navigation's path, the stack expected, and the current path expected
        // afterwards.
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("stack");
        QTest::addColumn<QString>("shown");
        const QString lobby = QStringLiteral("BaseAppRoute[LobbyRoute]");
        QTest::newRow("the lobby") << "/dashboard/lobby" << lobby << "/dashboard/lobby";
        QTest::newRow("the dashboard") << "/dashboard" << lobby << "/dashboard/lobby";
        QTest::newRow("another page") << "/dashboard/store" << "BaseAppRoute[LobbyRoute,StoreRoute]"
                                      << "/dashboard/store";
    }
    // Both navigations start before the gate opens, so the second one is asked for while the first
    // still waits on the guard.
    void aPageOnItsWayIsBuiltOnce() {
        QFETCH(QString, path);
        QFETCH(QString, stack);
        QFETCH(QString, shown);
        storeSession(7);
        Gate gate;
        AppServices::Options options;
        options.preferencesFile = _services->preferences.filePath();
        options.credentials = std::make_unique<WaitingCredentialStore>(gate);
        auto services = std::make_unique<AppServices>(std::move(options));
        QCoro::Task<> first = services->router.navigate(QStringLiteral("/"));
        QCoro::Task<> second = services->router.navigate(path);
        Q_EMIT gate.opened();
        testing::waitFor(std::move(first));
        testing::waitFor(std::move(second));
        QCOMPARE(services->router.describeStack(), stack);
        // "/dashboard" settles on the lobby's full path, while the other rows keep their own
        // paths.
        QCOMPARE(services->router.currentPath(), shown);
        settleRequests(*services);
    }

    // Open means followed at once, AskFirst means the player confirms first, and Reject means the
    // link is ignored. A leading slash is optional, and the query decides for the lobby.
    void outsidePaths_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("decision");
        const int open = int(AppRouter::OutsidePath::Open);
        const int ask = int(AppRouter::OutsidePath::AskFirst);
        const int reject = int(AppRouter::OutsidePath::Reject);
        QTest::newRow("store") << "/dashboard/store" << open;
        QTest::newRow("relative profile") << "dashboard/profile" << open;
        QTest::newRow("root") << "/" << open;
        QTest::newRow("dashboard") << "/dashboard" << open;
        QTest::newRow("withdraw") << "/dashboard/withdraw" << open;
        QTest::newRow("battle history") << "/dashboard/battles" << open;
        QTest::newRow("league") << "/dashboard/leagues/3" << open;
        QTest::newRow("settings") << "/dashboard/settings" << open;
        QTest::newRow("hero choice") << "/dashboard/select-avatar-and-username-route" << open;
        QTest::newRow("profile with another query") << "/dashboard/profile?tab=1" << open;
        QTest::newRow("battle with match") << "/dashboard/battle/m1" << ask;
        QTest::newRow("battle") << "/dashboard/battle" << ask;
        QTest::newRow("lobby matchmaking") << "/dashboard/lobby?open_matchmake=true" << ask;
        QTest::newRow("lobby matchmaking, capitals") << "/dashboard/lobby?open_matchmake=TRUE" << ask;
        QTest::newRow("lobby matchmaking by the root") << "/?open_matchmake=true" << ask;
        QTest::newRow("lobby") << "/dashboard/lobby?open_matchmake=false" << open;
        QTest::newRow("checkout") << "/dashboard/checkout" << reject;
        QTest::newRow("unknown") << "/etc/passwd" << reject;
        QTest::newRow("unknown under the dashboard") << "/dashboard/nowhere" << reject;
        QTest::newRow("sign-in") << "/login-route" << reject;
        QTest::newRow("registration") << "/register-route" << reject;
        QTest::newRow("recovery") << "/recovery-password-route" << reject;
        QTest::newRow("forced update") << "/update-required-route" << reject;
        QTest::newRow("forced update, relative") << "update-required-route" << reject;
        QTest::newRow("top-level battle history") << "/battle-list-route" << reject;
        QTest::newRow("create league") << "/create-league-route" << reject;
        QTest::newRow("tournament") << "/tournament-route" << reject;
        QTest::newRow("live-client page, top level") << "/in-game-route" << reject;
        // The pages nothing in the app leads to: only a link opens them.
        QTest::newRow("inbox") << "/inbox-route" << open;
        QTest::newRow("inbox, relative") << "inbox-route" << open;
        QTest::newRow("gem conversion") << "/gem-conversion-route" << open;
        QTest::newRow("gem statement") << "/gem-transaction-route" << open;
        QTest::newRow("inbox with a tail") << "/inbox-route/x" << reject;
        QTest::newRow("live-client page") << "/dashboard/settings/riot-in-game" << reject;
        QTest::newRow("League account link") << "/dashboard/link-account" << reject;
        QTest::newRow("Steam account link") << "/dashboard/steam-account/5" << reject;
        QTest::newRow("profile redirected to the Steam link")
            << "/dashboard/profile?redirectTo=steam-account" << reject;
    }

    // Only checks the decision for each row, without navigating anywhere.
    void outsidePaths() {
        QFETCH(QString, path);
        QFETCH(int, decision);
        QCOMPARE(int(_services->router.checkOutsidePath(path)), decision);
    }

    // Whatever top-level routes the table holds, a link opens none of them but the dashboard and
    // the pages only a link reaches.
    void noTopLevelPageButTheDashboardFromOutside() {
        // These three are the only top-level routes besides the dashboard that a link may open.
        const QStringList linkOnly = {QStringLiteral("InboxRoute"), QStringLiteral("GemConversionRoute"),
                                      QStringLiteral("GemTransactionRoute")};
        for (const RouteDef& def : AppRouter::routes()) {
            if (def.name == QLatin1String("BaseAppRoute") || linkOnly.contains(def.name))
                continue;
            // Uses the leading-slash form of each route's path.
            QVERIFY2(_services->router.checkOutsidePath(def.effectivePath(true)) == AppRouter::OutsidePath::Reject,
                     qPrintable(def.name));
        }
    }

    // While the forced-update page is on the stack, every outside path is rejected, even its own.
    // Once the sign-in page replaces it, the store opens again.
    void noOutsidePathPastTheForcedUpdate() {
        AppRouter router(*_services);
        router.setPageBuilder(UpdateRequiredRoute::kName, [](const RouteData&) { return new QWidget; });
        testing::waitFor(router.replaceAll({UpdateRequiredRoute()}));
        for (const char* path : {"/dashboard/store", "/login-route", "/update-required-route", "/inbox-route"})
            QCOMPARE(int(router.checkOutsidePath(QString::fromLatin1(path))), int(AppRouter::OutsidePath::Reject));
        testing::waitFor(router.replaceAll({LoginRoute()}));
        QCOMPARE(int(router.checkOutsidePath(QStringLiteral("/dashboard/store"))), int(AppRouter::OutsidePath::Open));
    }
};

QTEST_MAIN(RouterTest)
#include "tst_router.moc"
