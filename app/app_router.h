#pragma once

#include "core/router/route.h"
#include "core/router/stack_router.h"
#include "models/api/league.h"

#include <functional>
#include <optional>

namespace kestrova {

// The main window's one router and its route table.
class AppRouter : public StackRouter {
    Q_OBJECT
public:
    AppRouter();

    // The table: twelve top-level routes, the 27 children of "/dashboard" under BaseAppRoute.
    static const std::vector<RouteDef>& routes();

    // Whether a path from outside the app (a link, a second instance) may be opened: only pages
    // under "/dashboard", and none while the forced update is shown.
    enum class OutsidePath {
        Open,      // a page that does nothing by itself
        AskFirst,  // a page that acts on arrival: the user confirms first
        Reject,    // no such page, or not one a link may open
    };
    OutsidePath checkOutsidePath(const QString& path) const;
};

// The process's router, made at first use.
AppRouter& appRouter();

// A page's name as players read it ("Loja" for StoreRoute); what a page not built yet shows.
QString pageTitle(const QString& routeName);

// Replaces a page builder of the table (each screen registers its own builder); none puts the
// placeholder back.
void setPageBuilder(const QString& routeName, PageBuilder builder);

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
#define KESTROVA_PLAIN_ROUTE(Name) \
    struct Name : PageRouteInfo {  \
        Name() : PageRouteInfo(QStringLiteral(#Name)) {} \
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
    LobbyRoute();
};
struct BattleRoute : PageRouteInfo {
    explicit BattleRoute(bool privateBattle = false);
};
struct BattleResultRoute : PageRouteInfo {
    explicit BattleResultRoute(QString publicId, std::function<void()> onClose = {});
};
struct LeagueRoute : PageRouteInfo {
    explicit LeagueRoute(int leagueId);
};
struct LinkSteamAccountRoute : PageRouteInfo {
    explicit LinkSteamAccountRoute(int accountId);
};
struct CreateLeagueRoute : PageRouteInfo {
    explicit CreateLeagueRoute(std::optional<League> league = std::nullopt);
};
struct CheckoutRoute : PageRouteInfo {
    explicit CheckoutRoute(QString orderId);
};
struct FaqRoute : PageRouteInfo {
    explicit FaqRoute(std::optional<int> preSelectedFaqId = std::nullopt);
};
struct UseTermsRoute : PageRouteInfo {
    explicit UseTermsRoute(std::optional<int> preSelectedFaqId = std::nullopt);
};
struct PrivacyPolicyRoute : PageRouteInfo {
    explicit PrivacyPolicyRoute(std::optional<int> preSelectedFaqId = std::nullopt);
};

}  // namespace kestrova
