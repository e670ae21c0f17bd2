#include "catalog.h"

#include "app.h"
#include "app_router.h"
#include "app_services.h"
#include "demo_leagues.h"
#include "fake_backend.h"
#include "models/api/account.h"
#include "ui/league_page/league_screen.h"
#include "wait.h"

namespace kestrova::screens {

namespace {

// The page of a demo league, signed in as the demo player with a linked game account; `then`
// acts on the page once it has read what it needs.
void leaguePage(Renderer& renderer, const QString& name, int leagueId,
                const std::function<void(LeagueScreen&)>& then = {}) {
    renderApp(
        renderer, name, true,
        [&renderer, leagueId, then](App& app) {
            AppServices& services = app.services();
            Json account = renderer.demo().account;
            account["gamer_name"] = "Demo#BR1";
            testing::waitFor(services.session.setUser(Account::fromJson(account)));
            testing::waitFor(services.router.navigate(QStringLiteral("/dashboard/leagues/%1").arg(leagueId)));
            Renderer::settle(900);
            auto* page = app.findChild<LeagueScreen*>();
            if (page != nullptr && then)
                then(*page);
        },
        1400);
}

Screen screen(const char* name, int leagueId, std::function<void(LeagueScreen&)> then = {}) {
    const QString title = QStringLiteral("league_page/") + QLatin1String(name);
    return {title, [title, leagueId, then](Renderer& r) { leaguePage(r, title, leagueId, then); }};
}

// The demo player's matches of league 2 are `count` while `many` holds; the other requests go
// to the demo routes.
Screen manyMatches(const char* name, int count) {
    const QString title = QStringLiteral("league_page/") + QLatin1String(name);
    return {title, [title, count](Renderer& r) {
                Json matches = Json::array();
                for (int i = 0; i < count; ++i) {
                    const std::string score = QString::number(90 - i * 0.25, 'f', 2).toStdString();
                    Json match = testing::leagueMatchJson(score.c_str(), 600 + i * 7);
                    match["id"] = 9000 + i;
                    matches.push_back(std::move(match));
                }
                const Json reply = Json::array(
                    {{{"round_id", 1}, {"league", "Série"}, {"total_score", "0.0"}, {"all_matches", matches}}});
                auto many = std::make_shared<bool>(true);
                r.backend().on(QStringLiteral("GET"), QStringLiteral("/api/v1/leagues/:id/get_battles/"),
                               [many, reply](const testing::RecordedRequest& request) {
                                   if (!*many || !request.path.contains(QLatin1String("/leagues/2/")))
                                       return testing::FakeReply::notMine();
                                   return testing::FakeReply::json(reply);
                               });
                leaguePage(r, title, 2, [](LeagueScreen& page) { page.selectTab(LeagueTab::matches); });
                *many = false;
            }};
}

}  // namespace

std::vector<Screen> leaguePageScreens() {
    const auto ranking = [](LeagueScreen& page) { page.selectTab(LeagueTab::ranking); };
    const auto matches = [](LeagueScreen& page) { page.selectTab(LeagueTab::matches); };
    const auto overview = [](LeagueScreen& page) { page.selectTab(LeagueTab::overview); };
    return {
        screen("published_overview", 1),
        screen("published_ranking", 1, ranking),
        screen("published_confirmation", 1, [](LeagueScreen& page) { page.openDialogToJoinLeague(); }),
        screen("joined_overview", 2),
        screen("joined_ranking", 2, ranking),
        screen("joined_matches", 2, matches),
        screen("joined_other_player_matches", 2,
               [](LeagueScreen& page) {
                   page.selectTab(LeagueTab::ranking);
                   page.showPlayerMatches(1);
               }),
        screen("not_joined_ranking", 3),
        screen("not_joined_overview", 3, overview),
        screen("not_joined_matches", 3, matches),
        screen("not_joined_insufficient_balance", 3, [](LeagueScreen& page) { page.openDialogToJoinLeague(); }),
        screen("finished_ranking", 4),
        screen("finished_overview", 4, overview),
        screen("missing", 77),
        manyMatches("joined_many_matches", 300),
    };
}

}  // namespace kestrova::screens
