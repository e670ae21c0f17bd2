#include "catalog.h"

#include "app.h"
#include "app_router.h"
#include "app_services.h"
#include "demo_ranking.h"
#include "ui/ranking/tournament_screen.h"
#include "wait.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QScrollBar>

namespace kestrova::screens {

namespace {

using testing::DemoRanking;
using testing::FakeReply;

// The season ranking in the app with `game` chosen; `prepare` sets up the back end first.
// With `scrollToEnd`, the table shows its last rows.
void rankingPage(Renderer& renderer, const QString& name, const QString& game,
                 const std::function<void(DemoRanking&)>& prepare = {}, bool scrollToEnd = false,
                 bool awaitRows = false) {
    DemoRanking* ranking = DemoRanking::of(renderer.backend());
    if (ranking == nullptr)
        return;
    if (prepare)
        prepare(*ranking);
    AppServices& services = renderer.services();
    const QString before = services.settings.currentGame;
    services.settings.currentGame = game;
    renderApp(
        renderer, name, true,
        [scrollToEnd, awaitRows](App& app) {
            testing::waitFor(app.services().router.navigate(AppRouter::dashboardPath(RankingRoute::kName)));
            // A long document takes a while to arrive; the picture waits for its rows (at most 30 s).
            for (int waited = 0; awaitRows && waited < 30000; waited += 100) {
                const auto* rows = app.findChild<QAbstractItemView*>(QStringLiteral("rankingRows"));
                if (rows != nullptr && rows->model() != nullptr && rows->model()->rowCount() > 0)
                    break;
                Renderer::settle(100);
            }
            if (!scrollToEnd)
                return;
            Renderer::settle(1200);
            if (auto* rows = app.findChild<QAbstractScrollArea*>(QStringLiteral("rankingRows")))
                rows->verticalScrollBar()->setValue(rows->verticalScrollBar()->maximum());
        },
        1500);
    services.settings.currentGame = before;
    ranking->playerInTop = false;
    ranking->seasonReply.reset();
    ranking->joined.clear();
}

// The tournament page; with `join`, after answering yes to its question.
void tournamentPage(Renderer& renderer, const QString& name, bool join, bool question = false) {
    DemoRanking* ranking = DemoRanking::of(renderer.backend());
    if (ranking == nullptr)
        return;
    renderApp(
        renderer, name, true,
        [join, question](App& app) {
            AppServices& services = app.services();
            runDetached(&app, services.router.push(TournamentRoute()), [](const std::optional<QVariant>&) {});
            Renderer::settle(1200);
            auto* page = app.findChild<TournamentScreen*>();
            if (page == nullptr || (!join && !question))
                return;
            if (auto* button = page->findChild<QAbstractButton*>(QStringLiteral("join")))
                button->click();
            Renderer::settle(600);
            if (question)
                return;
            if (auto* yes = app.window()->findChild<QAbstractButton*>(QStringLiteral("yes")))
                yes->click();
        },
        1500);
    ranking->joined.clear();
}

}  // namespace

std::vector<Screen> rankingScreens() {
    const QString lol = QStringLiteral("LEAGUE_OF_LEGENDS");
    return {
        {QStringLiteral("ranking/other_game"),
         [](Renderer& r) { rankingPage(r, QStringLiteral("ranking/other_game"), QStringLiteral("COUNTER_STRIKE")); }},
        {QStringLiteral("ranking/loading"),
         [lol](Renderer& r) {
             rankingPage(r, QStringLiteral("ranking/loading"), lol, [](DemoRanking& ranking) {
                 ranking.seasonReply = FakeReply::stalled(FakeReply::Stall::BeforeHeaders);
             });
         }},
        {QStringLiteral("ranking/player_outside_top"),
         [lol](Renderer& r) { rankingPage(r, QStringLiteral("ranking/player_outside_top"), lol, {}, true); }},
        {QStringLiteral("ranking/player_inside_top"),
         [lol](Renderer& r) {
             rankingPage(r, QStringLiteral("ranking/player_inside_top"), lol,
                         [](DemoRanking& ranking) { ranking.playerInTop = true; });
         }},
        {QStringLiteral("ranking/long_list"),
         [lol](Renderer& r) {
             rankingPage(
                 r, QStringLiteral("ranking/long_list"), lol,
                 [](DemoRanking& ranking) {
                     // Ten thousand rows, long names among them: each cut short in its column.
                     const std::string longName =
                         "Zé_Supercampeão_\U0001F525_do_servidor_brasileiro_de_todas_as_temporadas_defghi";
                     Json rows = Json::array();
                     for (int i = 0; i < 10000; ++i)
                         rows.push_back({{"username", i % 3 == 1 ? longName : "jogador_" + std::to_string(i)},
                                         {"score", 20000 - i},
                                         {"battle_score", 1250.5 - i / 10.0},
                                         {"wins", 300 - i / 40},
                                         {"position", i + 1}});
                     rows[0]["username"] = "demo";
                     ranking.seasonReply =
                         FakeReply::json({{"name", "Temporada de Verão"},
                                          {"end_date", "2030-01-01T00:00:00Z"},
                                          {"rewards", Json::array({{{"position", 1}, {"reward", "5.000"}},
                                                                   {{"position", 2}, {"reward", longName}}})},
                                          {"ranking", rows},
                                          {"logged_user", rows[0]}});
                 },
                 false, true);
         }},
        {QStringLiteral("ranking/error"),
         [lol](Renderer& r) {
             rankingPage(r, QStringLiteral("ranking/error"), lol, [](DemoRanking& ranking) {
                 ranking.seasonReply = FakeReply::json({{"detail", "Temporada indisponível no momento."}}, 503);
             });
         }},
        {QStringLiteral("ranking/tournament_not_joined"),
         [](Renderer& r) { tournamentPage(r, QStringLiteral("ranking/tournament_not_joined"), false); }},
        {QStringLiteral("ranking/tournament_question"),
         [](Renderer& r) { tournamentPage(r, QStringLiteral("ranking/tournament_question"), false, true); }},
        {QStringLiteral("ranking/tournament_joined"),
         [](Renderer& r) { tournamentPage(r, QStringLiteral("ranking/tournament_joined"), true); }},
    };
}

}  // namespace kestrova::screens
