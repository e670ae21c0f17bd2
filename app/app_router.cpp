#include "app_router.h"

#include "core/auth_guard.h"
#include "core/router/placeholder_page.h"
#include "ui/dashboard/base_app_screen.h"
#include "ui/sign_in/login_screen.h"
#include "ui/sign_in/recovery_password_screen.h"
#include "ui/sign_in/register_screen.h"
#include "ui/settings/settings_screen.h"
#include "ui/settings/update_required_screen.h"

#include <QMetaType>

namespace kestrova {

namespace {

QString keyText(const QString& key) {
    return key.isEmpty() ? QStringLiteral("null") : key;
}

// What a builder resolved from the route (arguments or path) is also set on the page, so that
// what reached it can be seen from outside (tests, logs) whatever the page is.
QWidget* withRouteValues(QWidget* page, std::initializer_list<std::pair<const char*, QVariant>> values) {
    for (const auto& [name, value] : values)
        page->setProperty(name, value);
    return page;
}

QWidget* placeholder(const RouteData& data) {
    return new PlaceholderPage(data.def->name, pageTitle(data.def->name));
}

QHash<QString, PageBuilder>& customBuilders() {
    static QHash<QString, PageBuilder> builders;
    return builders;
}

// The page of a route: one set with setPageBuilder (tests), else the screen, else a placeholder
// while the screen is not built yet.
PageBuilder pageFor(const QString& name, PageBuilder screen = nullptr) {
    return [name, screen](const RouteData& data) -> QWidget* {
        const auto found = customBuilders().constFind(name);
        if (found != customBuilders().constEnd())
            return (*found)(data);
        return screen ? screen(data) : placeholder(data);
    };
}

// Whether a lobby reached by a path starts matchmaking as it opens.
bool openMatchmakeQuery(const QUrlQuery& query) {
    return query.queryItemValue(QStringLiteral("open_matchmake"), QUrl::FullyDecoded).toLower() ==
           QLatin1String("true");
}

// Builders that read the arguments or path parameters as each page expects them.
PageBuilder lobbyPage() {
    return [](const RouteData& data) {
        const auto* args = data.argsAs<LobbyRouteArgs>();
        const bool open = args != nullptr ? args->openMatchmakeAtStart : openMatchmakeQuery(data.route.query);
        return withRouteValues(pageFor(QStringLiteral("LobbyRoute"))(data), {{"openMatchmakeAtStart", open}});
    };
}

PageBuilder battlePage() {
    return [](const RouteData& data) {
        const auto* args = data.argsAs<BattleRouteArgs>();
        const bool privateBattle = args != nullptr && args->privateBattle;
        const std::optional<QString> matchId = data.optionalParam(QStringLiteral("specificMatchId"));
        return withRouteValues(pageFor(QStringLiteral("BattleRoute"))(data),
                               {{"privateBattle", privateBattle}, {"specificMatchId", matchId.value_or(QString())}});
    };
}

PageBuilder battleResultPage() {
    return [](const RouteData& data) {
        const auto* args = data.argsAs<BattleResultRouteArgs>();
        const QString publicId = args != nullptr ? args->publicId : data.stringParam(QStringLiteral("publicId"));
        return withRouteValues(pageFor(QStringLiteral("BattleResultRoute"))(data), {{"publicId", publicId}});
    };
}

PageBuilder leaguePage() {
    return [](const RouteData& data) {
        const auto* args = data.argsAs<LeagueRouteArgs>();
        const int leagueId = args != nullptr ? args->leagueId : data.intParam(QStringLiteral("id"));
        return withRouteValues(pageFor(QStringLiteral("LeagueRoute"))(data), {{"leagueId", leagueId}});
    };
}

PageBuilder steamAccountPage() {
    return [](const RouteData& data) {
        const auto* args = data.argsAs<LinkSteamAccountRouteArgs>();
        const int accountId = args != nullptr ? args->accountId : data.intParam(QStringLiteral("id"));
        return withRouteValues(pageFor(QStringLiteral("LinkSteamAccountRoute"))(data), {{"accountId", accountId}});
    };
}

PageBuilder checkoutPage() {
    return [](const RouteData& data) {
        const auto* args = data.argsAs<CheckoutRouteArgs>();
        if (args == nullptr)
            throw NavigationError("CheckoutRoute needs its CheckoutRouteArgs");
        return withRouteValues(pageFor(QStringLiteral("CheckoutRoute"))(data), {{"orderId", args->orderId}});
    };
}

RouteDef route(const QString& name, const QString& path = QString(), RouteType type = RouteType::Default) {
    RouteDef def;
    def.name = name;
    def.path = path;
    def.type = type;
    def.builder = pageFor(name);
    return def;
}

RouteDef guarded(RouteDef def) {
    def.guards.push_back(std::make_shared<AuthGuard>());
    return def;
}

std::vector<RouteDef> makeDashboardChildren() {
    std::vector<RouteDef> children;
    RouteDef lobby = route(QStringLiteral("LobbyRoute"), QStringLiteral("lobby"), RouteType::NoEffect);
    lobby.initial = true;
    lobby.builder = lobbyPage();
    children.push_back(lobby);
    children.push_back(route(QStringLiteral("TransactionsRoute"), QStringLiteral("transactions")));
    children.push_back(route(QStringLiteral("TrustedUserRoute"), QStringLiteral("trusted-user")));
    children.push_back(route(QStringLiteral("WithdrawRoute"), QStringLiteral("withdraw")));
    children.push_back(route(QStringLiteral("RankingRoute"), QStringLiteral("ranking")));
    children.push_back(route(QStringLiteral("StoreRoute"), QStringLiteral("store"), RouteType::NoEffect));
    children.push_back(route(QStringLiteral("CoinPurchaseRoute"), QStringLiteral("coin-purchase")));
    children.push_back(route(QStringLiteral("ShoppingCartRoute"), QStringLiteral("shopping-cart")));
    RouteDef checkout = route(QStringLiteral("CheckoutRoute"), QStringLiteral("checkout"));
    checkout.builder = checkoutPage();
    children.push_back(checkout);
    children.push_back(route(QStringLiteral("BattlePassRoute"), QStringLiteral("battle-pass")));
    children.push_back(route(QStringLiteral("UseTermsRoute"), QStringLiteral("use-terms")));
    children.push_back(route(QStringLiteral("PrivacyPolicyRoute"), QStringLiteral("privacy-policy")));
    children.push_back(route(QStringLiteral("FaqRoute"), QStringLiteral("faq")));
    children.push_back(route(QStringLiteral("ProfileRoute"), QStringLiteral("profile")));
    children.push_back(route(QStringLiteral("ReferralRoute"), QStringLiteral("referral")));
    children.push_back(route(QStringLiteral("BattleListRoute"), QStringLiteral("battles")));
    children.push_back(route(QStringLiteral("WardrobeRoute"), QStringLiteral("wardrobe"), RouteType::SlideFade));
    children.push_back(route(QStringLiteral("LinkLolAccountRoute"), QStringLiteral("link-account")));
    RouteDef steam = route(QStringLiteral("LinkSteamAccountRoute"), QStringLiteral("steam-account/:id"));
    steam.builder = steamAccountPage();
    children.push_back(steam);
    RouteDef settings = route(QStringLiteral("SettingsRoute"), QStringLiteral("settings"));
    settings.builder = pageFor(QStringLiteral("SettingsRoute"),
                               [](const RouteData& data) { return new SettingsScreen(*data.router); });
    children.push_back(settings);
    children.push_back(route(QStringLiteral("InGameRoute"), QStringLiteral("settings/riot-in-game")));
    children.push_back(route(QStringLiteral("LeagueListRoute"), QStringLiteral("leagues")));
    RouteDef league = route(QStringLiteral("LeagueRoute"), QStringLiteral("leagues/:id"));
    league.builder = leaguePage();
    children.push_back(league);
    children.push_back(route(QStringLiteral("LeagueFaqRoute"), QStringLiteral("leagues-faq")));
    children.push_back(route(QStringLiteral("SelectAvatarAndUsernameRoute")));
    RouteDef battle = route(QStringLiteral("BattleRoute"), QStringLiteral("battle/:specificMatchId?"));
    battle.builder = battlePage();
    children.push_back(battle);
    RouteDef result = route(QStringLiteral("BattleResultRoute"), QStringLiteral("battle/:publicId"));
    result.builder = battleResultPage();
    children.push_back(result);
    return children;
}

std::vector<RouteDef> makeRoutes() {
    std::vector<RouteDef> routes;
    RouteDef login = route(QStringLiteral("LoginRoute"));
    login.builder =
        pageFor(QStringLiteral("LoginRoute"), [](const RouteData& data) { return new LoginScreen(*data.router); });
    routes.push_back(login);
    RouteDef registration = route(QStringLiteral("RegisterRoute"));
    registration.builder = pageFor(QStringLiteral("RegisterRoute"),
                                   [](const RouteData& data) { return new RegisterScreen(*data.router); });
    routes.push_back(registration);
    RouteDef recovery = route(QStringLiteral("RecoveryPasswordRoute"));
    recovery.builder = pageFor(QStringLiteral("RecoveryPasswordRoute"),
                               [](const RouteData& data) { return new RecoveryPasswordScreen(*data.router); });
    routes.push_back(recovery);
    RouteDef update = route(QStringLiteral("UpdateRequiredRoute"));
    update.builder =
        pageFor(QStringLiteral("UpdateRequiredRoute"), [](const RouteData&) { return new UpdateRequiredScreen; });
    routes.push_back(update);
    RouteDef dashboard = guarded(route(QStringLiteral("BaseAppRoute"), QStringLiteral("/dashboard")));
    dashboard.initial = true;
    dashboard.children = makeDashboardChildren();
    dashboard.builder = pageFor(QStringLiteral("BaseAppRoute"),
                                [](const RouteData& data) { return new BaseAppScreen(*data.childRouter); });
    routes.push_back(dashboard);
    routes.push_back(guarded(route(QStringLiteral("BattleListRoute"))));
    routes.push_back(guarded(route(QStringLiteral("InGameRoute"))));
    routes.push_back(guarded(route(QStringLiteral("CreateLeagueRoute"))));
    routes.push_back(guarded(route(QStringLiteral("GemTransactionRoute"))));
    routes.push_back(guarded(route(QStringLiteral("GemConversionRoute"))));
    routes.push_back(guarded(route(QStringLiteral("InboxRoute"))));
    routes.push_back(guarded(route(QStringLiteral("TournamentRoute"))));
    return routes;
}

}  // namespace

QString pageTitle(const QString& routeName) {
    static const QHash<QString, QString> titles = {
        {QStringLiteral("LoginRoute"), QStringLiteral("Entrar")},
        {QStringLiteral("RegisterRoute"), QStringLiteral("Criar conta")},
        {QStringLiteral("RecoveryPasswordRoute"), QStringLiteral("Recuperar senha")},
        {QStringLiteral("UpdateRequiredRoute"), QStringLiteral("Atualização")},
        {QStringLiteral("BaseAppRoute"), QStringLiteral("Início")},
        {QStringLiteral("LobbyRoute"), QStringLiteral("Lobby")},
        {QStringLiteral("StoreRoute"), QStringLiteral("Loja")},
        {QStringLiteral("BattlePassRoute"), QStringLiteral("Passe de batalha")},
        {QStringLiteral("WardrobeRoute"), QStringLiteral("Inventário")},
        {QStringLiteral("LeagueListRoute"), QStringLiteral("Ligas")},
        {QStringLiteral("LeagueRoute"), QStringLiteral("Liga")},
        {QStringLiteral("LeagueFaqRoute"), QStringLiteral("Dúvidas sobre as ligas")},
        {QStringLiteral("CreateLeagueRoute"), QStringLiteral("Criar nova liga")},
        {QStringLiteral("TournamentRoute"), QStringLiteral("Torneio")},
        {QStringLiteral("RankingRoute"), QStringLiteral("Ranking")},
        {QStringLiteral("TransactionsRoute"), QStringLiteral("Banco")},
        {QStringLiteral("WithdrawRoute"), QStringLiteral("Saque")},
        {QStringLiteral("CoinPurchaseRoute"), QStringLiteral("Compre moedas")},
        {QStringLiteral("ShoppingCartRoute"), QStringLiteral("Carrinho")},
        {QStringLiteral("CheckoutRoute"), QStringLiteral("Pagamento")},
        {QStringLiteral("GemTransactionRoute"), QStringLiteral("Extrato de gemas")},
        {QStringLiteral("GemConversionRoute"), QStringLiteral("Converter gemas")},
        {QStringLiteral("TrustedUserRoute"), QStringLiteral("Trusted User")},
        {QStringLiteral("ProfileRoute"), QStringLiteral("Gerenciar conta")},
        {QStringLiteral("ReferralRoute"), QStringLiteral("Indique e ganhe")},
        {QStringLiteral("InboxRoute"), QStringLiteral("Caixa de entrada")},
        {QStringLiteral("SettingsRoute"), QStringLiteral("Configurações")},
        {QStringLiteral("InGameRoute"), QStringLiteral("Pontos da partida ao vivo")},
        {QStringLiteral("FaqRoute"), QStringLiteral("Perguntas frequentes")},
        {QStringLiteral("UseTermsRoute"), QStringLiteral("Termos de uso")},
        {QStringLiteral("PrivacyPolicyRoute"), QStringLiteral("Políticas de privacidade")},
        {QStringLiteral("BattleListRoute"), QStringLiteral("Histórico de partidas")},
        {QStringLiteral("BattleRoute"), QStringLiteral("Batalha")},
        {QStringLiteral("BattleResultRoute"), QStringLiteral("Resultado da batalha")},
        {QStringLiteral("LinkLolAccountRoute"), QStringLiteral("Conta do League of Legends")},
        {QStringLiteral("LinkSteamAccountRoute"), QStringLiteral("Conta Steam")},
        {QStringLiteral("SelectAvatarAndUsernameRoute"), QStringLiteral("Escolha seu herói")},
    };
    return titles.value(routeName);
}

const std::vector<RouteDef>& AppRouter::routes() {
    static const std::vector<RouteDef> table = makeRoutes();
    return table;
}

AppRouter::AppRouter() : StackRouter(&routes(), true) {}

AppRouter& appRouter() {
    static AppRouter* router = new AppRouter;
    return *router;
}

void setPageBuilder(const QString& routeName, PageBuilder builder) {
    if (builder)
        customBuilders().insert(routeName, std::move(builder));
    else
        customBuilders().remove(routeName);
}

AppRouter::OutsidePath AppRouter::checkOutsidePath(const QString& path) const {
    // The forced update is meant to have no way back: no link leads past it.
    for (const auto& entry : stack())
        if (entry->def->name == QLatin1String("UpdateRequiredRoute"))
            return OutsidePath::Reject;
    std::vector<PageRouteInfo> chain;
    try {
        chain = match(path.startsWith(QLatin1Char('/')) ? path : QLatin1Char('/') + path);
    } catch (const NavigationError&) {
        return OutsidePath::Reject;
    }
    // Only the dashboard's pages: the sign-in, registration, recovery and forced-update pages and
    // the other top-level routes are the app's own to open (a forced update opened by a link
    // would ignore every later link).
    if (chain.front().name != QLatin1String("BaseAppRoute") || chain.front().children.empty())
        return OutsidePath::Reject;
    const PageRouteInfo* leaf = &chain.front().children.back();
    while (!leaf->children.empty())
        leaf = &leaf->children.back();
    // Pages that act as soon as they open: a battle joins its match, or without a match id starts
    // matchmaking; the lobby can be told to start matchmaking.
    if (leaf->name == QLatin1String("BattleRoute"))
        return OutsidePath::AskFirst;
    if (leaf->name == QLatin1String("LobbyRoute"))
        return openMatchmakeQuery(leaf->query) ? OutsidePath::AskFirst : OutsidePath::Open;
    // The profile told to redirect opens the Steam link, which starts a validation on arrival.
    if (leaf->name == QLatin1String("ProfileRoute"))
        return leaf->query.hasQueryItem(QStringLiteral("redirectTo")) ? OutsidePath::Reject : OutsidePath::Open;
    // The pages that only show something until the user acts on them. Not here: the checkout
    // (its order travels in memory), the account links (the League one reads the game and saves
    // the name it finds, the Steam one validates an account given by the path) and the live-client
    // page of developer mode, which polls the game.
    static const QStringList kQuietPages = {
        QStringLiteral("TransactionsRoute"),
        QStringLiteral("TrustedUserRoute"),
        QStringLiteral("WithdrawRoute"),
        QStringLiteral("RankingRoute"),
        QStringLiteral("StoreRoute"),
        QStringLiteral("CoinPurchaseRoute"),
        QStringLiteral("ShoppingCartRoute"),
        QStringLiteral("BattlePassRoute"),
        QStringLiteral("UseTermsRoute"),
        QStringLiteral("PrivacyPolicyRoute"),
        QStringLiteral("FaqRoute"),
        QStringLiteral("ReferralRoute"),
        QStringLiteral("BattleListRoute"),
        QStringLiteral("WardrobeRoute"),
        QStringLiteral("SettingsRoute"),
        QStringLiteral("LeagueListRoute"),
        QStringLiteral("LeagueRoute"),
        QStringLiteral("LeagueFaqRoute"),
        QStringLiteral("SelectAvatarAndUsernameRoute"),
    };
    return kQuietPages.contains(leaf->name) ? OutsidePath::Open : OutsidePath::Reject;
}

// --- route arguments and objects ---------------------------------------------------------------

QString LobbyRouteArgs::toString() const {
    return QStringLiteral("LobbyRouteArgs{key: %1, openMatchmakeAtStart: %2}")
        .arg(keyText(key), openMatchmakeAtStart ? QStringLiteral("true") : QStringLiteral("false"));
}

QString BattleRouteArgs::toString() const {
    return QStringLiteral("BattleRouteArgs{key: %1, privateBattle: %2, specificMatchId: %3}")
        .arg(keyText(key), privateBattle ? QStringLiteral("true") : QStringLiteral("false"),
             specificMatchId.value_or(QStringLiteral("null")));
}

QString BattleResultRouteArgs::toString() const {
    return QStringLiteral("BattleResultRouteArgs{key: %1, publicId: %2, onClose: %3}")
        .arg(keyText(key), publicId, onClose ? QStringLiteral("Closure: () => void") : QStringLiteral("null"));
}

QString LeagueRouteArgs::toString() const {
    return QStringLiteral("LeagueRouteArgs{key: %1, leagueId: %2}").arg(keyText(key)).arg(leagueId);
}

QString LinkSteamAccountRouteArgs::toString() const {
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
    return QStringLiteral("%1{key: %2, preSelectedFaqId: %3}")
        .arg(_typeName, keyText(key), preSelectedFaqId ? QString::number(*preSelectedFaqId) : QStringLiteral("null"));
}

LobbyRoute::LobbyRoute() : PageRouteInfo(QStringLiteral("LobbyRoute"), std::make_shared<LobbyRouteArgs>()) {
    query.addQueryItem(QStringLiteral("open_matchmake"), QStringLiteral("false"));
}

BattleRoute::BattleRoute(bool privateBattle) : PageRouteInfo(QStringLiteral("BattleRoute")) {
    auto routeArgs = std::make_shared<BattleRouteArgs>();
    routeArgs->privateBattle = privateBattle;
    args = routeArgs;
}

BattleResultRoute::BattleResultRoute(QString publicId, std::function<void()> onClose)
    : PageRouteInfo(QStringLiteral("BattleResultRoute")) {
    auto routeArgs = std::make_shared<BattleResultRouteArgs>();
    routeArgs->publicId = publicId;
    routeArgs->onClose = std::move(onClose);
    args = routeArgs;
    rawPathParams.insert(QStringLiteral("publicId"), publicId);
}

LeagueRoute::LeagueRoute(int leagueId) : PageRouteInfo(QStringLiteral("LeagueRoute")) {
    auto routeArgs = std::make_shared<LeagueRouteArgs>();
    routeArgs->leagueId = leagueId;
    args = routeArgs;
    rawPathParams.insert(QStringLiteral("id"), QString::number(leagueId));
}

LinkSteamAccountRoute::LinkSteamAccountRoute(int accountId) : PageRouteInfo(QStringLiteral("LinkSteamAccountRoute")) {
    auto routeArgs = std::make_shared<LinkSteamAccountRouteArgs>();
    routeArgs->accountId = accountId;
    args = routeArgs;
    rawPathParams.insert(QStringLiteral("id"), QString::number(accountId));
}

CreateLeagueRoute::CreateLeagueRoute(std::optional<League> league)
    : PageRouteInfo(QStringLiteral("CreateLeagueRoute")) {
    auto routeArgs = std::make_shared<CreateLeagueRouteArgs>();
    routeArgs->league = std::move(league);
    args = routeArgs;
}

CheckoutRoute::CheckoutRoute(QString orderId) : PageRouteInfo(QStringLiteral("CheckoutRoute")) {
    auto routeArgs = std::make_shared<CheckoutRouteArgs>();
    routeArgs->orderId = std::move(orderId);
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

FaqRoute::FaqRoute(std::optional<int> id) : PageRouteInfo(QStringLiteral("FaqRoute"), faqArgs<FaqRouteArgs>(id)) {}
UseTermsRoute::UseTermsRoute(std::optional<int> id)
    : PageRouteInfo(QStringLiteral("UseTermsRoute"), faqArgs<UseTermsRouteArgs>(id)) {}
PrivacyPolicyRoute::PrivacyPolicyRoute(std::optional<int> id)
    : PageRouteInfo(QStringLiteral("PrivacyPolicyRoute"), faqArgs<PrivacyPolicyRouteArgs>(id)) {}

}  // namespace kestrova
