#include "catalog.h"

#include "app.h"
#include "app_router.h"
#include "app_services.h"
#include "core/async.h"
#include "models/api/league.h"
#include "ui/leagues/create_league_screen.h"
#include "ui/leagues/league_list_screen.h"
#include "wait.h"
#include "widgets/animated_value.h"

#include <QScrollArea>
#include <QScrollBar>

namespace kestrova::screens {

namespace {

Json pictureLeague(int id, const char* name, const char* status, const char* display, const char* startsAt) {
    return {{"id", id},
            {"name", name},
            {"starts_at", startsAt},
            {"league_type", "DAILY"},
            {"status", status},
            {"status_display", display},
            {"owner", {{"id", 42}, {"username", "kaiser"}}},
            {"owner_id", 42},
            {"total_reward", 12000},
            {"entry_cost", 400},
            {"rewards", Json::array({{{"position", 1}, {"reward", 40}}, {{"position", 2}, {"reward", 20}}})}};
}

// The league list reached from the header's tab; `leagues`, when given, is the back end's whole
// list from here on.
// `halfOpen`: the filter panel caught half way through its opening.
void leagueList(Renderer& renderer, const QString& name, std::optional<Json> leagues, bool openFilters = false,
                bool halfOpen = false) {
    if (leagues)
        renderer.backend().onJson(QStringLiteral("GET"), QStringLiteral("/api/v1/leagues/"),
                                  {{"count", leagues->size()}, {"next", nullptr}, {"results", *leagues}});
    renderApp(
        renderer, name, true,
        [openFilters, halfOpen](App& app) {
            kestrova::testing::waitFor(app.services().router.navigate(QStringLiteral("/dashboard/leagues")));
            Renderer::settle(900);
            auto* list = app.findChild<LeagueListScreen*>();
            if (list == nullptr || !openFilters)
                return;
            list->toggleFilters();
            if (halfOpen)
                list->filterOpening()->jumpTo(0.5);
            // Down to the grid beside the open panel.
            Renderer::settle(100);
            if (auto* scroll = list->findChild<QScrollArea*>(QStringLiteral("leagueScroll")))
                scroll->verticalScrollBar()->setValue(560);
        },
        900);
}

void leagueForm(Renderer& renderer, const QString& name, std::optional<League> league, bool submitEmpty) {
    renderApp(
        renderer, name, true,
        [league, submitEmpty](App& app) {
            runDetached(&app, app.services().router.push(CreateLeagueRoute(league)),
                        [](const std::optional<QVariant>&) {});
            Renderer::settle(900);
            if (submitEmpty)
                if (auto* form = app.findChild<CreateLeagueScreen*>())
                    runDetached(form, form->submit());
        },
        900);
}

}  // namespace

std::vector<Screen> leagueScreens() {
    return {
        // The demo back end's leagues first: the later pictures replace its list.
        {QStringLiteral("leagues/list_many"),
         [](Renderer& r) { leagueList(r, QStringLiteral("leagues/list_many"), std::nullopt); }},
        {QStringLiteral("leagues/list_filters_open"),
         [](Renderer& r) { leagueList(r, QStringLiteral("leagues/list_filters_open"), std::nullopt, true); }},
        {QStringLiteral("leagues/list_filters_opening"),
         [](Renderer& r) { leagueList(r, QStringLiteral("leagues/list_filters_opening"), std::nullopt, true, true); }},
        {QStringLiteral("leagues/form_new"),
         [](Renderer& r) { leagueForm(r, QStringLiteral("leagues/form_new"), std::nullopt, false); }},
        {QStringLiteral("leagues/form_editing"),
         [](Renderer& r) {
             leagueForm(r, QStringLiteral("leagues/form_editing"), League::fromJson({{"id", 16}}), false);
         }},
        {QStringLiteral("leagues/form_errors"),
         [](Renderer& r) { leagueForm(r, QStringLiteral("leagues/form_errors"), std::nullopt, true); }},
        {QStringLiteral("leagues/faq"),
         [](Renderer& r) {
             renderApp(r, QStringLiteral("leagues/faq"), true, [](App& app) {
                 kestrova::testing::waitFor(app.services().router.navigate(QStringLiteral("/dashboard/leagues-faq")));
             });
         }},
        {QStringLiteral("leagues/list_two"),
         [](Renderer& r) {
             leagueList(r, QStringLiteral("leagues/list_two"),
                        Json::array({pictureLeague(1, "Liga Relâmpago", "PUBLISHED", "Inscrições abertas",
                                                   "2026-12-18T23:00:00Z"),
                                     pictureLeague(2, "Uma liga com um nome bem comprido que não cabe em duas linhas",
                                                   "IN_PROGRESS", "Em andamento", "2026-12-12T21:00:00Z")}));
         }},
        {QStringLiteral("leagues/list_empty"),
         [](Renderer& r) { leagueList(r, QStringLiteral("leagues/list_empty"), Json::array()); }},
    };
}

}  // namespace kestrova::screens
