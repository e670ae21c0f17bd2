#include "catalog.h"

#include "app.h"
#include "app_router.h"
#include "app_services.h"
#include "core/async.h"
#include "core/json.h"
#include "fake_backend.h"
#include "ui/battle_history/battle_result_screen.h"
#include "wait.h"

namespace kestrova::screens {

namespace {

// The history page, then (with `publicId`) the result of that battle over it as a row's click
// opens it; `hover` points at one of its rewards.
void history(Renderer& renderer, const QString& name, const QString& publicId = QString(),
             std::optional<int> hover = std::nullopt) {
    renderApp(
        renderer, name, true,
        [publicId, hover](App& app) {
            AppServices& services = app.services();
            testing::waitFor(services.router.navigate(AppRouter::dashboardPath(BattleListRoute::kName)));
            if (publicId.isEmpty())
                return;
            Renderer::settle(900);
            auto* dialog = new BattleResultScreen(services, publicId, {}, BattleResultScreen::historyBarrier());
            runDetached(&app, services.router.pushDialog(dialog), [](const std::optional<QVariant>&) {});
            if (!hover)
                return;
            Renderer::settle(900);
            const QWidget* reward = dialog->findChild<QWidget*>(QStringLiteral("reward%1").arg(*hover));
            if (reward != nullptr)
                dialog->hoverReward(*hover, reward->mapTo(dialog, QPoint(reward->width() / 2, 8)));
        },
        1400);
}

// A battle whose players have names far longer than their columns.
void longNames(Renderer& renderer, const QString& name) {
    const std::int64_t me = renderer.demo().account["id"].get<std::int64_t>();
    const std::string mine = "jogador_com_um_nome_bem_comprido";
    const std::string theirs = "adversario_de_nome_ainda_mais_comprido";
    renderer.backend().onJson(
        QStringLiteral("GET"), QStringLiteral("/api/v1/battles/nomes-longos/"),
        {{"result", "WON"},
         {"gems", 40},
         {"coins", 100},
         {"score_order", Json::array({{{"label", "Abates"}, {"attribute", "kills"}},
                                      {{"label", "Placar de visão"}, {"attribute", "vision_score"}}})},
         {"scores", Json::array({{{"account_id", me},
                                  {"account__username", mine},
                                  {"score", 152.5},
                                  {"kills", 6},
                                  {"vision_score", 23.5}},
                                 {{"account_id", me + 1},
                                  {"account__username", theirs},
                                  {"score", 131.25},
                                  {"kills", 5},
                                  {"vision_score", 22.5}}})}});
    history(renderer, name, QStringLiteral("nomes-longos"));
}

}  // namespace

std::vector<Screen> battleHistoryScreens() {
    return {
        {QStringLiteral("battle_history/page"), [](Renderer& r) { history(r, QStringLiteral("battle_history/page")); }},
        {QStringLiteral("battle_history/result_won"),
         [](Renderer& r) { history(r, QStringLiteral("battle_history/result_won"), QStringLiteral("b7d1c2a0-1001")); }},
        {QStringLiteral("battle_history/result_long_names"),
         [](Renderer& r) { longNames(r, QStringLiteral("battle_history/result_long_names")); }},
        {QStringLiteral("battle_history/result_lost"),
         [](Renderer& r) {
             history(r, QStringLiteral("battle_history/result_lost"), QStringLiteral("b7d1c2a0-1002"));
         }},
        {QStringLiteral("battle_history/result_forfeit"),
         [](Renderer& r) {
             history(r, QStringLiteral("battle_history/result_forfeit"), QStringLiteral("b7d1c2a0-1003"));
         }},
        {QStringLiteral("battle_history/result_won_battle_tooltip"),
         [](Renderer& r) {
             history(r, QStringLiteral("battle_history/result_won_battle_tooltip"), QStringLiteral("b7d1c2a0-1001"), 1);
         }},
        {QStringLiteral("battle_history/result_won_mission_tooltip"),
         [](Renderer& r) {
             history(r, QStringLiteral("battle_history/result_won_mission_tooltip"), QStringLiteral("b7d1c2a0-1001"),
                     0);
         }},
        {QStringLiteral("battle_history/result_forfeit_mission_tooltip"),
         [](Renderer& r) {
             history(r, QStringLiteral("battle_history/result_forfeit_mission_tooltip"),
                     QStringLiteral("b7d1c2a0-1003"), 0);
         }},
        {QStringLiteral("battle_history/result_missing"),
         [](Renderer& r) {
             history(r, QStringLiteral("battle_history/result_missing"), QStringLiteral("nao-existe"));
         }},
    };
}

}  // namespace kestrova::screens
