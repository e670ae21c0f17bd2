#pragma once

#include "models/api/league.h"
#include "router/route.h"
#include "router/stack_router.h"

#include <functional>
#include <optional>

namespace kestrova {

class AppServices;

// The builders of the pages whose screens exist, by route. Each area adds its own from
// ui/<area>/<area>_routes.cpp, beside its screens; a route without one shows its placeholder.
class PageBuilders {
public:
    void add(RouteName route, PageBuilder builder);
    const PageBuilder* find(const QString& routeName) const;

private:
    QHash<QString, PageBuilder> _builders;
};

// The areas' page lists.
void addSignInPages(PageBuilders& pages);
void addSettingsPages(PageBuilders& pages);
void addDashboardPages(PageBuilders& pages);
void addBattlePages(PageBuilders& pages);
void addLolPages(PageBuilders& pages);
void addBattleHistoryPages(PageBuilders& pages);
void addStorePages(PageBuilders& pages);
void addLobbyPages(PageBuilders& pages);
void addHeroPages(PageBuilders& pages);
void addBattlePassPages(PageBuilders& pages);
void addRankingPages(PageBuilders& pages);
void addLeaguePages(PageBuilders& pages);
void addWalletPages(PageBuilders& pages);
void addHelpPages(PageBuilders& pages);
void addSteamPages(PageBuilders& pages);
void addProfilePages(PageBuilders& pages);
void addLeaguePagePages(PageBuilders& pages);
void addIdentityPages(PageBuilders& pages);

// The main window's router and its route table.
class AppRouter : public StackRouter {
    Q_OBJECT
public:
    // Every page it builds gets `services` in its route data.
    explicit AppRouter(AppServices& services);

    // The table: twelve top-level routes, the 27 children of "/dashboard" under BaseAppRoute.
    static const std::vector<RouteDef>& routes();

    // The address of a page as the table writes it, from the chain of route names from the top
    // ({BaseAppRoute::kName, StoreRoute::kName} gives "/dashboard/store"); optional parameters are
    // left out. Throws std::logic_error for a chain the table does not hold or a page that needs a
    // parameter.
    static QString pathTo(std::initializer_list<RouteName> chain);
    // A page under "/dashboard".
    static QString dashboardPath(RouteName page);

    // Whether a path from outside the app (a link, a second instance) may be opened: pages under
    // "/dashboard" and the top-level pages only a link reaches (the inbox, the gem conversion and
    // the gem statement), and none while the forced update is shown.
    enum class OutsidePath {
        Open,      // a page that does nothing by itself
        AskFirst,  // a page that acts on arrival: the user confirms first
        Reject,    // no such page, or not one a link may open
    };
    OutsidePath checkOutsidePath(const QString& path) const;

    // Puts `builder` in the place of a route's page for this router (tests); none puts the page
    // of the table back.
    void setPageBuilder(RouteName route, PageBuilder builder);
    const PageBuilder* pageBuilder(const QString& routeName) const;

private:
    QHash<QString, PageBuilder> _customBuilders;
};

// A page's name as players read it ("Loja" for StoreRoute); what a stand-in page shows.
QString pageTitle(const QString& routeName);

// --- route arguments ---------------------------------------------------------------------------

struct LobbyRouteArgs : RouteArgs {
    QString key;
    bool openMatchmakeAtStart = false;
    QString toString() const override;
    bool operator==(const LobbyRouteArgs& other) const { return openMatchmakeAtStart == other.openMatchmakeAtStart; }
};

struct BattleRouteArgs : RouteArgs {
    QString key;
    bool privateBattle = false;
    std::optional<QString> specificMatchId;
    QString toString() const override;
    bool operator==(const BattleRouteArgs& other) const {
        return privateBattle == other.privateBattle && specificMatchId == other.specificMatchId;
    }
};

struct BattleResultRouteArgs : RouteArgs {
    QString key;
    QString publicId;
    std::function<void()> onClose;
    QString toString() const override;
    bool operator==(const BattleResultRouteArgs& other) const { return publicId == other.publicId; }
};

struct LeagueRouteArgs : RouteArgs {
    QString key;
    int leagueId = 0;
    QString toString() const override;
    bool operator==(const LeagueRouteArgs& other) const { return key == other.key && leagueId == other.leagueId; }
};

struct LinkSteamAccountRouteArgs : RouteArgs {
    int accountId = 0;
    QString key;
    QString toString() const override;
    bool operator==(const LinkSteamAccountRouteArgs& other) const { return accountId == other.accountId; }
};

struct CheckoutRouteArgs : RouteArgs {
    QString key;
    QString orderId;
    QString toString() const override;
    bool operator==(const CheckoutRouteArgs& other) const { return orderId == other.orderId; }
};

// Without arguments the form starts with a new, empty league.
struct CreateLeagueRouteArgs : RouteArgs {
    QString key;
    std::optional<League> league;
    QString toString() const override;
    bool operator==(const CreateLeagueRouteArgs& other) const { return league == other.league; }
};

// The FAQ, terms and privacy pages take it and do not hand it to the page.
struct FaqPageRouteArgs : RouteArgs {
    explicit FaqPageRouteArgs(QString typeName) : _typeName(std::move(typeName)) {}
    QString key;
    std::optional<int> preSelectedFaqId;
    QString toString() const override;

private:
    QString _typeName;
};
struct FaqRouteArgs : FaqPageRouteArgs {
    FaqRouteArgs() : FaqPageRouteArgs(QStringLiteral("FaqRouteArgs")) {}
};
struct UseTermsRouteArgs : FaqPageRouteArgs {
    UseTermsRouteArgs() : FaqPageRouteArgs(QStringLiteral("UseTermsRouteArgs")) {}
};
struct PrivacyPolicyRouteArgs : FaqPageRouteArgs {
    PrivacyPolicyRouteArgs() : FaqPageRouteArgs(QStringLiteral("PrivacyPolicyRouteArgs")) {}
};

// --- route objects -----------------------------------------------------------------------------

// A route that carries nothing but its name.
#define KESTROVA_PLAIN_ROUTE(Name)               \
    struct Name : PageRouteInfo {                \
        static constexpr RouteName kName{#Name}; \
        Name() : PageRouteInfo(kName) {}         \
    }

KESTROVA_PLAIN_ROUTE(LoginRoute);
KESTROVA_PLAIN_ROUTE(RegisterRoute);
KESTROVA_PLAIN_ROUTE(RecoveryPasswordRoute);
KESTROVA_PLAIN_ROUTE(UpdateRequiredRoute);
KESTROVA_PLAIN_ROUTE(BaseAppRoute);
KESTROVA_PLAIN_ROUTE(BattleListRoute);
KESTROVA_PLAIN_ROUTE(InGameRoute);
KESTROVA_PLAIN_ROUTE(GemTransactionRoute);
KESTROVA_PLAIN_ROUTE(GemConversionRoute);
KESTROVA_PLAIN_ROUTE(InboxRoute);
KESTROVA_PLAIN_ROUTE(TournamentRoute);
KESTROVA_PLAIN_ROUTE(TransactionsRoute);
KESTROVA_PLAIN_ROUTE(TrustedUserRoute);
KESTROVA_PLAIN_ROUTE(WithdrawRoute);
KESTROVA_PLAIN_ROUTE(RankingRoute);
KESTROVA_PLAIN_ROUTE(StoreRoute);
KESTROVA_PLAIN_ROUTE(CoinPurchaseRoute);
KESTROVA_PLAIN_ROUTE(ShoppingCartRoute);
KESTROVA_PLAIN_ROUTE(BattlePassRoute);
KESTROVA_PLAIN_ROUTE(ProfileRoute);
KESTROVA_PLAIN_ROUTE(ReferralRoute);
KESTROVA_PLAIN_ROUTE(WardrobeRoute);
KESTROVA_PLAIN_ROUTE(LinkLolAccountRoute);
KESTROVA_PLAIN_ROUTE(SettingsRoute);
KESTROVA_PLAIN_ROUTE(LeagueListRoute);
KESTROVA_PLAIN_ROUTE(LeagueFaqRoute);
KESTROVA_PLAIN_ROUTE(SelectAvatarAndUsernameRoute);

#undef KESTROVA_PLAIN_ROUTE

struct LobbyRoute : PageRouteInfo {
    static constexpr RouteName kName{"LobbyRoute"};
    LobbyRoute();
};
struct BattleRoute : PageRouteInfo {
    static constexpr RouteName kName{"BattleRoute"};
    explicit BattleRoute(bool privateBattle = false);
};
struct BattleResultRoute : PageRouteInfo {
    static constexpr RouteName kName{"BattleResultRoute"};
    explicit BattleResultRoute(QString publicId, std::function<void()> onClose = {});
};
struct LeagueRoute : PageRouteInfo {
    static constexpr RouteName kName{"LeagueRoute"};
    explicit LeagueRoute(int leagueId);
};
struct LinkSteamAccountRoute : PageRouteInfo {
    static constexpr RouteName kName{"LinkSteamAccountRoute"};
    explicit LinkSteamAccountRoute(int accountId);
};
struct CreateLeagueRoute : PageRouteInfo {
    static constexpr RouteName kName{"CreateLeagueRoute"};
    explicit CreateLeagueRoute(std::optional<League> league = std::nullopt);
};
struct CheckoutRoute : PageRouteInfo {
    static constexpr RouteName kName{"CheckoutRoute"};
    explicit CheckoutRoute(QString orderId);
};
struct FaqRoute : PageRouteInfo {
    static constexpr RouteName kName{"FaqRoute"};
    explicit FaqRoute(std::optional<int> preSelectedFaqId = std::nullopt);
};
struct UseTermsRoute : PageRouteInfo {
    static constexpr RouteName kName{"UseTermsRoute"};
    explicit UseTermsRoute(std::optional<int> preSelectedFaqId = std::nullopt);
};
struct PrivacyPolicyRoute : PageRouteInfo {
    static constexpr RouteName kName{"PrivacyPolicyRoute"};
    explicit PrivacyPolicyRoute(std::optional<int> preSelectedFaqId = std::nullopt);
};

}  // namespace kestrova
