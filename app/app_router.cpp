/*
 * Builds the main window's static route table and the page for each route, and classifies paths
 * that come from outside the app. Every RouteDef starts with a builder from pageFor. At build time
 * pageFor looks first for an override set on the AppRouter with setPageBuilder, then for the
 * areas' shared PageBuilders, and last falls back to a placeholder. Wrapper builders for routes
 * with arguments prefer typed RouteArgs and fall back to path or query parameters, recording what
 * they resolved as widget properties. checkOutsidePath matches a path against the table and judges
 * its deepest page. The route-object constructors fill both args and, where the path has a
 * segment, rawPathParams.
 */
#include "app_router.h"

#include "core/async.h"
#include "router/auth_guard.h"
#include "router/placeholder_page.h"

#include <QMetaType>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <stdexcept>

namespace kestrova {

namespace {

QString keyText(const QString& key) {
    // An empty key prints as "null" in the toString methods below.
    return key.isEmpty() ? QStringLiteral("null") : key;
}

// What a builder resolved from the route (arguments or path) is also set on the page, so that
// what reached it can be seen from outside (tests, logs) whatever the page is.
QWidget* withRouteValues(QWidget* page, std::initializer_list<std::pair<const char*, QVariant>> values) {
    // The properties are set after the builder returns, so they overwrite any property of the same
    // name the page set itself.
    for (const auto& [name, value] : values)
        page->setProperty(name, value);
    return page;
}

QWidget* placeholder(const RouteData& data) {
    // The title is empty for a name missing from pageTitle's table.
    return new PlaceholderPage(data.def->name, pageTitle(data.def->name));
}

// Every area's pages, gathered once.
const PageBuilders& screenPages() {
    // A function-local static: the areas' add functions run once, on first use, and C++ makes that
    // initialization thread-safe. An area adding a name already added replaces the earlier
    // builder, since PageBuilders::add uses QHash::insert.
    static const PageBuilders pages = [] {
        PageBuilders all;
        addSignInPages(all);
        addSettingsPages(all);
        addDashboardPages(all);
        addBattlePages(all);
        addLolPages(all);
        addBattleHistoryPages(all);
        addStorePages(all);
        addLobbyPages(all);
        addHeroPages(all);
        addBattlePassPages(all);
        addRankingPages(all);
        addLeaguePages(all);
        addWalletPages(all);
        addHelpPages(all);
        addSteamPages(all);
        addProfilePages(all);
        addLeaguePagePages(all);
        addIdentityPages(all);
        return all;
    }();
    return pages;
}

// The page of a route: one set on its router with setPageBuilder (tests), else its area's
// screen, else a stand-in that names it (a route no area gives a page).
PageBuilder pageFor(RouteName route) {
    // The lookups run each time a page is built, so setPageBuilder takes effect on the next build;
    // the override step applies only when the route data's root router is an AppRouter.
    return [name = QString(route)](const RouteData& data) -> QWidget* {
        if (const auto* router = qobject_cast<const AppRouter*>(&data.router->root()))
            if (const PageBuilder* custom = router->pageBuilder(name))
                return (*custom)(data);
        if (const PageBuilder* screen = screenPages().find(name))
            return (*screen)(data);
        return placeholder(data);
    };
}

// Whether a lobby reached by a path starts matchmaking as it opens.
bool openMatchmakeQuery(const QUrlQuery& query) {
    // Only "true" in any letter case counts: "TRUE" starts matchmaking, while "1" or a missing
    // item does not.
    return query.queryItemValue(QStringLiteral("open_matchmake"), QUrl::FullyDecoded).toLower() ==
           QLatin1String("true");
}

// Builders that read the arguments or path parameters as each page expects them.
PageBuilder lobbyPage() {
    return [](const RouteData& data) {
        const auto* args = data.argsAs<LobbyRouteArgs>();
        // Arguments from code win over the query; a path ending in "?open_matchmake=true" gives
        // true.
        const bool open = args != nullptr ? args->openMatchmakeAtStart : openMatchmakeQuery(data.route.query);
        // Goes through the plain lookup, so overrides and placeholders still apply, and only adds
        // the resolved value.
        return withRouteValues(pageFor(LobbyRoute::kName)(data), {{"openMatchmakeAtStart", open}});
    };
}

PageBuilder battlePage() {
    return [](const RouteData& data) {
        const auto* args = data.argsAs<BattleRouteArgs>();
        // privateBattle comes from arguments alone, so it is false when the battle is reached by
        // path.
        const bool privateBattle = args != nullptr && args->privateBattle;
        // The match id is read from the optional path segment alone; when absent, the property is
        // an empty string.
        const std::optional<QString> matchId = data.optionalParam(QStringLiteral("specificMatchId"));
        return withRouteValues(pageFor(BattleRoute::kName)(data),
                               {{"privateBattle", privateBattle}, {"specificMatchId", matchId.value_or(QString())}});
    };
}

PageBuilder battleResultPage() {
    return [](const RouteData& data) {
        const auto* args = data.argsAs<BattleResultRouteArgs>();
        // From a path, publicId is the segment matched by "battle/:publicId".
        const QString publicId = args != nullptr ? args->publicId : data.stringParam(QStringLiteral("publicId"));
        return withRouteValues(pageFor(BattleResultRoute::kName)(data), {{"publicId", publicId}});
    };
}

PageBuilder leaguePage() {
    return [](const RouteData& data) {
        const auto* args = data.argsAs<LeagueRouteArgs>();
        // Arguments first, else the ":id" segment of "leagues/:id".
        const int leagueId = args != nullptr ? args->leagueId : data.intParam(QStringLiteral("id"));
        return withRouteValues(pageFor(LeagueRoute::kName)(data), {{"leagueId", leagueId}});
    };
}

PageBuilder steamAccountPage() {
    return [](const RouteData& data) {
        const auto* args = data.argsAs<LinkSteamAccountRouteArgs>();
        // Arguments first, else the ":id" segment of "steam-account/:id".
        const int accountId = args != nullptr ? args->accountId : data.intParam(QStringLiteral("id"));
        return withRouteValues(pageFor(LinkSteamAccountRoute::kName)(data), {{"accountId", accountId}});
    };
}

PageBuilder checkoutPage() {
    return [](const RouteData& data) {
        const auto* args = data.argsAs<CheckoutRouteArgs>();
        // Reached without CheckoutRouteArgs, the page is a bare QWidget that only carries the
        // route name as its object name.
        if (args == nullptr) {
            // Without its order there is nothing to pay: the lobby takes the page's place.
            auto* page = new QWidget;
            page->setObjectName(CheckoutRoute::kName);
            // Deferred to the next event-loop turn so the replacement does not run inside the
            // navigation that is building this page; the timer belongs to the page and the router
            // is held by QPointer, so nothing runs if either is gone.
            QTimer::singleShot(0, page, [router = QPointer<StackRouter>(data.router)] {
                if (router)
                    runDetached(router, router->replaceAll(std::vector<PageRouteInfo>{LobbyRoute()}),
                                QStringLiteral("checkout without order"));
            });
            return page;
        }
        return withRouteValues(pageFor(CheckoutRoute::kName)(data), {{"orderId", args->orderId}});
    };
}

RouteDef route(RouteName name, const QString& path = QString(), RouteType type = RouteType::Default) {
    RouteDef def;
    def.name = name;
    def.path = path;
    def.type = type;
    // Every definition starts with pageFor(name); routes with arguments overwrite the builder with
    // their wrapper.
    def.builder = pageFor(name);
    return def;
}

RouteDef guarded(RouteDef def) {
    // Each guarded route gets its own AuthGuard instance.
    def.guards.push_back(std::make_shared<AuthGuard>());
    return def;
}

std::vector<RouteDef> makeDashboardChildren() {
    std::vector<RouteDef> children;
    RouteDef lobby = route(LobbyRoute::kName, QStringLiteral("lobby"), RouteType::NoEffect);
    // Marked initial: the child chosen when "/dashboard" is opened without one.
    lobby.initial = true;
    lobby.builder = lobbyPage();
    children.push_back(lobby);
    children.push_back(route(TransactionsRoute::kName, QStringLiteral("transactions")));
    children.push_back(route(TrustedUserRoute::kName, QStringLiteral("trusted-user")));
    children.push_back(route(WithdrawRoute::kName, QStringLiteral("withdraw")));
    children.push_back(route(RankingRoute::kName, QStringLiteral("ranking")));
    children.push_back(route(StoreRoute::kName, QStringLiteral("store"), RouteType::NoEffect));
    children.push_back(route(CoinPurchaseRoute::kName, QStringLiteral("coin-purchase")));
    children.push_back(route(ShoppingCartRoute::kName, QStringLiteral("shopping-cart")));
    RouteDef checkout = route(CheckoutRoute::kName, QStringLiteral("checkout"));
    checkout.builder = checkoutPage();
    children.push_back(checkout);
    children.push_back(route(BattlePassRoute::kName, QStringLiteral("battle-pass")));
    children.push_back(route(UseTermsRoute::kName, QStringLiteral("use-terms")));
    children.push_back(route(PrivacyPolicyRoute::kName, QStringLiteral("privacy-policy")));
    children.push_back(route(FaqRoute::kName, QStringLiteral("faq")));
    children.push_back(route(ProfileRoute::kName, QStringLiteral("profile")));
    children.push_back(route(ReferralRoute::kName, QStringLiteral("referral")));
    children.push_back(route(BattleListRoute::kName, QStringLiteral("battles")));
    children.push_back(route(WardrobeRoute::kName, QStringLiteral("wardrobe"), RouteType::SlideFade));
    children.push_back(route(LinkLolAccountRoute::kName, QStringLiteral("link-account")));
    RouteDef steam = route(LinkSteamAccountRoute::kName, QStringLiteral("steam-account/:id"));
    steam.builder = steamAccountPage();
    children.push_back(steam);
    children.push_back(route(SettingsRoute::kName, QStringLiteral("settings")));
    children.push_back(route(InGameRoute::kName, QStringLiteral("settings/riot-in-game")));
    children.push_back(route(LeagueListRoute::kName, QStringLiteral("leagues")));
    RouteDef league = route(LeagueRoute::kName, QStringLiteral("leagues/:id"));
    league.builder = leaguePage();
    children.push_back(league);
    children.push_back(route(LeagueFaqRoute::kName, QStringLiteral("leagues-faq")));
    // No path is given: route() passes an empty QString, and RouteDef::effectivePath decides the
    // address.
    children.push_back(route(SelectAvatarAndUsernameRoute::kName));
    // "battle/:specificMatchId?" and "battle/:publicId" both fit a path like
    // "/dashboard/battle/abc"; the table lists the battle first.
    RouteDef battle = route(BattleRoute::kName, QStringLiteral("battle/:specificMatchId?"));
    battle.builder = battlePage();
    children.push_back(battle);
    RouteDef result = route(BattleResultRoute::kName, QStringLiteral("battle/:publicId"));
    result.builder = battleResultPage();
    children.push_back(result);
    return children;
}

std::vector<RouteDef> makeRoutes() {
    std::vector<RouteDef> routes;
    // Twelve top-level entries: four ungarded pages, the dashboard, then seven guarded ones.
    // BattleListRoute and InGameRoute appear again among the dashboard's children, so names are
    // unique only within a level.
    routes.push_back(route(LoginRoute::kName));
    routes.push_back(route(RegisterRoute::kName));
    routes.push_back(route(RecoveryPasswordRoute::kName));
    routes.push_back(route(UpdateRequiredRoute::kName));
    // Within its subtree only the dashboard carries the AuthGuard; its children add none of their
    // own.
    RouteDef dashboard = guarded(route(BaseAppRoute::kName, QStringLiteral("/dashboard")));
    dashboard.initial = true;
    dashboard.children = makeDashboardChildren();
    routes.push_back(dashboard);
    routes.push_back(guarded(route(BattleListRoute::kName)));
    routes.push_back(guarded(route(InGameRoute::kName)));
    routes.push_back(guarded(route(CreateLeagueRoute::kName)));
    routes.push_back(guarded(route(GemTransactionRoute::kName)));
    routes.push_back(guarded(route(GemConversionRoute::kName)));
    routes.push_back(guarded(route(InboxRoute::kName)));
    routes.push_back(guarded(route(TournamentRoute::kName)));
    return routes;
}

}  // namespace

void PageBuilders::add(RouteName route, PageBuilder builder) {
    // insert replaces any builder already held for the same name.
    _builders.insert(route, std::move(builder));
}

const PageBuilder* PageBuilders::find(const QString& routeName) const {
    const auto found = _builders.constFind(routeName);
    // The pointer into the hash stays valid only until the hash changes; screenPages' hash never
    // changes after it is built.
    return found != _builders.constEnd() ? &*found : nullptr;
}

QString pageTitle(const QString& routeName) {
    static const QHash<QString, QString> titles = {
        {LoginRoute::kName, QStringLiteral("Entrar")},
        {RegisterRoute::kName, QStringLiteral("Criar conta")},
        {RecoveryPasswordRoute::kName, QStringLiteral("Recuperar senha")},
        {UpdateRequiredRoute::kName, QStringLiteral("Atualização")},
        {BaseAppRoute::kName, QStringLiteral("Início")},
        {LobbyRoute::kName, QStringLiteral("Lobby")},
        {StoreRoute::kName, QStringLiteral("Loja")},
        {BattlePassRoute::kName, QStringLiteral("Passe de batalha")},
        {WardrobeRoute::kName, QStringLiteral("Inventário")},
        {LeagueListRoute::kName, QStringLiteral("Ligas")},
        {LeagueRoute::kName, QStringLiteral("Liga")},
        {LeagueFaqRoute::kName, QStringLiteral("Dúvidas sobre as ligas")},
        {CreateLeagueRoute::kName, QStringLiteral("Criar nova liga")},
        {TournamentRoute::kName, QStringLiteral("Torneio")},
        {RankingRoute::kName, QStringLiteral("Ranking")},
        {TransactionsRoute::kName, QStringLiteral("Banco")},
        {WithdrawRoute::kName, QStringLiteral("Saque")},
        {CoinPurchaseRoute::kName, QStringLiteral("Compre moedas")},
        {ShoppingCartRoute::kName, QStringLiteral("Carrinho")},
        {CheckoutRoute::kName, QStringLiteral("Pagamento")},
        {GemTransactionRoute::kName, QStringLiteral("Extrato de gemas")},
        {GemConversionRoute::kName, QStringLiteral("Converter gemas")},
        {TrustedUserRoute::kName, QStringLiteral("Trusted User")},
        {ProfileRoute::kName, QStringLiteral("Gerenciar conta")},
        {ReferralRoute::kName, QStringLiteral("Indique e ganhe")},
        {InboxRoute::kName, QStringLiteral("Caixa de entrada")},
        {SettingsRoute::kName, QStringLiteral("Configurações")},
        {InGameRoute::kName, QStringLiteral("Pontos da partida ao vivo")},
        {FaqRoute::kName, QStringLiteral("Perguntas frequentes")},
        {UseTermsRoute::kName, QStringLiteral("Termos de uso")},
        {PrivacyPolicyRoute::kName, QStringLiteral("Políticas de privacidade")},
        {BattleListRoute::kName, QStringLiteral("Histórico de partidas")},
        {BattleRoute::kName, QStringLiteral("Batalha")},
        {BattleResultRoute::kName, QStringLiteral("Resultado da batalha")},
        {LinkLolAccountRoute::kName, QStringLiteral("Conta do League of Legends")},
        {LinkSteamAccountRoute::kName, QStringLiteral("Conta Steam")},
        {SelectAvatarAndUsernameRoute::kName, QStringLiteral("Escolha seu herói")},
    };
    // All 37 route names of the table have an entry; any other name gives an empty string.
    return titles.value(routeName);
}

const std::vector<RouteDef>& AppRouter::routes() {
    // Built on first call; StackRouter receives a pointer to it, which stays valid because the
    // table is static.
    static const std::vector<RouteDef> table = makeRoutes();
    return table;
}

AppRouter::AppRouter(AppServices& services) : StackRouter(&routes(), true) {
    setServices(&services);
}

// Each name is looked up among the previous route's children only, and topLevel holds for the
// first name alone. For {BaseAppRoute::kName, BattleRoute::kName}, "/dashboard" gives
// "/dashboard", then "battle/:specificMatchId?" adds "battle" and skips the optional segment,
// giving "/dashboard/battle".
QString AppRouter::pathTo(std::initializer_list<RouteName> chain) {
    const std::vector<RouteDef>* level = &routes();
    QString path;
    bool topLevel = true;
    for (const RouteName& name : chain) {
        const auto def =
            std::find_if(level->begin(), level->end(), [&](const RouteDef& each) { return each.name == name; });
        if (def == level->end())
            throw std::logic_error("No route " + name.text.toString().toStdString() + " at " + path.toStdString());
        for (const QString& segment : def->effectivePath(topLevel).split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
            if (segment.startsWith(QLatin1Char(':')) && segment.endsWith(QLatin1Char('?')))
                continue;
            if (segment.startsWith(QLatin1Char(':')))
                throw std::logic_error("The route " + name.text.toString().toStdString() + " needs a parameter");
            path += QLatin1Char('/') + segment;
        }
        level = &def->children;
        topLevel = false;
    }
    // An empty chain, or routes whose paths are all empty, give "/".
    return path.isEmpty() ? QStringLiteral("/") : path;
}

QString AppRouter::dashboardPath(RouteName page) {
    return pathTo({BaseAppRoute::kName, page});
}

void AppRouter::setPageBuilder(RouteName route, PageBuilder builder) {
    // An empty std::function removes the override instead of storing it.
    if (builder)
        _customBuilders.insert(route, std::move(builder));
    else
        _customBuilders.remove(route);
}

const PageBuilder* AppRouter::pageBuilder(const QString& routeName) const {
    const auto found = _customBuilders.constFind(routeName);
    return found != _customBuilders.constEnd() ? &*found : nullptr;
}

AppRouter::OutsidePath AppRouter::checkOutsidePath(const QString& path) const {
    // The forced update is meant to have no way back: no link leads past it.
    for (const auto& entry : stack())
        if (entry->def->name == UpdateRequiredRoute::kName)
            return OutsidePath::Reject;
    std::vector<PageRouteInfo> chain;
    try {
        // A missing leading slash is added, so "dashboard/store" and "/dashboard/store" match
        // alike; a failed match rejects.
        chain = match(path.startsWith(QLatin1Char('/')) ? path : QLatin1Char('/') + path);
    } catch (const NavigationError&) {
        return OutsidePath::Reject;
    }
    // The pages that nothing in the app leads to, which only a link reaches; each shows something
    // until the user acts on it (the inbox notes its messages as seen, as any opening of it does).
    static const QStringList kLinkOnlyPages = {
        InboxRoute::kName,
        GemConversionRoute::kName,
        GemTransactionRoute::kName,
    };
    // Only that one top-level page counts, with nothing nested under it.
    if (chain.size() == 1 && chain.front().children.empty() && kLinkOnlyPages.contains(chain.front().name))
        return OutsidePath::Open;
    // Otherwise only the dashboard's pages: the sign-in, registration, recovery and forced-update
    // pages and the other top-level routes are the app's own to open (a forced update opened by a
    // link would ignore every later link).
    if (chain.front().name != BaseAppRoute::kName || chain.front().children.empty())
        return OutsidePath::Reject;
    // The deepest page decides: follow the last child at each level.
    const PageRouteInfo* leaf = &chain.front().children.back();
    while (!leaf->children.empty())
        leaf = &leaf->children.back();
    // Pages that act as soon as they open: a battle joins its match, or without a match id starts
    // matchmaking; the lobby can be told to start matchmaking.
    if (leaf->name == BattleRoute::kName)
        return OutsidePath::AskFirst;
    if (leaf->name == LobbyRoute::kName)
        return openMatchmakeQuery(leaf->query) ? OutsidePath::AskFirst : OutsidePath::Open;
    // The profile told to redirect opens the Steam link, which starts a validation on arrival.
    if (leaf->name == ProfileRoute::kName)
        return leaf->query.hasQueryItem(QStringLiteral("redirectTo")) ? OutsidePath::Reject : OutsidePath::Open;
    // The pages that only show something until the user acts on them. Not here: the checkout
    // (its order travels in memory), the account links (the League one reads the game and saves
    // the name it finds, the Steam one validates an account given by the path) and the live-client
    // page of developer mode, which polls the game.
    static const QStringList kQuietPages = {
        TransactionsRoute::kName,
        TrustedUserRoute::kName,
        WithdrawRoute::kName,
        RankingRoute::kName,
        StoreRoute::kName,
        CoinPurchaseRoute::kName,
        ShoppingCartRoute::kName,
        BattlePassRoute::kName,
        UseTermsRoute::kName,
        PrivacyPolicyRoute::kName,
        FaqRoute::kName,
        ReferralRoute::kName,
        BattleListRoute::kName,
        WardrobeRoute::kName,
        SettingsRoute::kName,
        LeagueListRoute::kName,
        LeagueRoute::kName,
        LeagueFaqRoute::kName,
        SelectAvatarAndUsernameRoute::kName,
    };
    // A dashboard child missing from this list is rejected, so a new child route stays closed to
    // links until it is added here.
    return kQuietPages.contains(leaf->name) ? OutsidePath::Open : OutsidePath::Reject;
}

// --- route arguments and objects ---------------------------------------------------------------

QString LobbyRouteArgs::toString() const {
    // Example: a LobbyRoute() prints "LobbyRouteArgs{key: null, openMatchmakeAtStart: false}".
    return QStringLiteral("LobbyRouteArgs{key: %1, openMatchmakeAtStart: %2}")
        .arg(keyText(key), openMatchmakeAtStart ? QStringLiteral("true") : QStringLiteral("false"));
}

QString BattleRouteArgs::toString() const {
    return QStringLiteral("BattleRouteArgs{key: %1, privateBattle: %2, specificMatchId: %3}")
        .arg(keyText(key), privateBattle ? QStringLiteral("true") : QStringLiteral("false"),
             specificMatchId.value_or(QStringLiteral("null")));
}

QString BattleResultRouteArgs::toString() const {
    // onClose is shown only as whether one is set.
    return QStringLiteral("BattleResultRouteArgs{key: %1, publicId: %2, onClose: %3}")
        .arg(keyText(key), publicId, onClose ? QStringLiteral("Closure: () => void") : QStringLiteral("null"));
}

QString LeagueRouteArgs::toString() const {
    // Chained arg calls: the key fills %1, then leagueId the remaining %2.
    return QStringLiteral("LeagueRouteArgs{key: %1, leagueId: %2}").arg(keyText(key)).arg(leagueId);
}

QString LinkSteamAccountRouteArgs::toString() const {
    // accountId fills %1 and the key fills %2, following the text's field order.
    return QStringLiteral("LinkSteamAccountRouteArgs{accountId: %1, key: %2}").arg(accountId).arg(keyText(key));
}

QString CreateLeagueRouteArgs::toString() const {
    return QStringLiteral("CreateLeagueRouteArgs{key: %1, league: %2}")
        .arg(keyText(key), league ? league->toString() : QStringLiteral("null"));
}

QString CheckoutRouteArgs::toString() const {
    return QStringLiteral("CheckoutRouteArgs{key: %1, orderId: %2}").arg(keyText(key), orderId);
}

QString FaqPageRouteArgs::toString() const {
    // The text starts with the subclass name given by its constructor: FaqRoute() prints
    // "FaqRouteArgs{key: null, preSelectedFaqId: null}".
    return QStringLiteral("%1{key: %2, preSelectedFaqId: %3}")
        .arg(_typeName, keyText(key), preSelectedFaqId ? QString::number(*preSelectedFaqId) : QStringLiteral("null"));
}

// A lobby built in code carries both default arguments and the query open_matchmake=false, so
// neither the lobby builder nor checkOutsidePath sees matchmaking asked for.
LobbyRoute::LobbyRoute() : PageRouteInfo(kName, std::make_shared<LobbyRouteArgs>()) {
    query.addQueryItem(QStringLiteral("open_matchmake"), QStringLiteral("false"));
}

// No path parameter is set, so the optional match id segment stays empty.
BattleRoute::BattleRoute(bool privateBattle) : PageRouteInfo(kName) {
    auto routeArgs = std::make_shared<BattleRouteArgs>();
    routeArgs->privateBattle = privateBattle;
    args = routeArgs;
}

BattleResultRoute::BattleResultRoute(QString publicId, std::function<void()> onClose) : PageRouteInfo(kName) {
    auto routeArgs = std::make_shared<BattleResultRouteArgs>();
    routeArgs->publicId = publicId;
    routeArgs->onClose = std::move(onClose);
    args = routeArgs;
    // The path parameter mirrors the argument so the "battle/:publicId" segment can be filled.
    rawPathParams.insert(QStringLiteral("publicId"), publicId);
}

LeagueRoute::LeagueRoute(int leagueId) : PageRouteInfo(kName) {
    auto routeArgs = std::make_shared<LeagueRouteArgs>();
    routeArgs->leagueId = leagueId;
    args = routeArgs;
    // The id is written as decimal text for the ":id" segment.
    rawPathParams.insert(QStringLiteral("id"), QString::number(leagueId));
}

LinkSteamAccountRoute::LinkSteamAccountRoute(int accountId) : PageRouteInfo(kName) {
    auto routeArgs = std::make_shared<LinkSteamAccountRouteArgs>();
    routeArgs->accountId = accountId;
    args = routeArgs;
    // As for the league: decimal text for the ":id" segment.
    rawPathParams.insert(QStringLiteral("id"), QString::number(accountId));
}

CreateLeagueRoute::CreateLeagueRoute(std::optional<League> league) : PageRouteInfo(kName) {
    auto routeArgs = std::make_shared<CreateLeagueRouteArgs>();
    routeArgs->league = std::move(league);
    args = routeArgs;
}

CheckoutRoute::CheckoutRoute(QString orderId) : PageRouteInfo(kName) {
    auto routeArgs = std::make_shared<CheckoutRouteArgs>();
    routeArgs->orderId = std::move(orderId);
    // The order id travels in the arguments alone; no path parameter is set.
    args = routeArgs;
}

namespace {
template <typename Args>
std::shared_ptr<Args> faqArgs(std::optional<int> preSelectedFaqId) {
    auto routeArgs = std::make_shared<Args>();
    routeArgs->preSelectedFaqId = preSelectedFaqId;
    return routeArgs;
}
}  // namespace

FaqRoute::FaqRoute(std::optional<int> id) : PageRouteInfo(kName, faqArgs<FaqRouteArgs>(id)) {}
UseTermsRoute::UseTermsRoute(std::optional<int> id) : PageRouteInfo(kName, faqArgs<UseTermsRouteArgs>(id)) {}
PrivacyPolicyRoute::PrivacyPolicyRoute(std::optional<int> id)
    : PageRouteInfo(kName, faqArgs<PrivacyPolicyRouteArgs>(id)) {}

}  // namespace kestrova
