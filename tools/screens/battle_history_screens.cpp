#include "catalog.h"

#include "app.h"
#include "app_router.h"
#include "app_services.h"
#include "core/async.h"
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

}  // namespace

std::vector<Screen> battleHistoryScreens() {
    return {
        {QStringLiteral("battle_history/page"), [](Renderer& r) { history(r, QStringLiteral("battle_history/page")); }},
        {QStringLiteral("battle_history/result_won"),
         [](Renderer& r) { history(r, QStringLiteral("battle_history/result_won"), QStringLiteral("b7d1c2a0-1001")); }},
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
