#include "app.h"
#include "app_router.h"
#include "app_services.h"
#include "catalog.h"
#include "demo_battle_pass.h"
#include "models/api/battle_pass_mission.h"
#include "models/api/battle_pass_reward.h"
#include "ui/battle_pass/battle_pass_screen.h"
#include "ui/battle_pass/battle_pass_state.h"
#include "wait.h"
#include "widgets/battle_pass/currency_row.h"
#include "widgets/battle_pass/mission_item.h"
#include "widgets/battle_pass/rank_indicator.h"
#include "widgets/battle_pass/reward_item.h"
#include "widgets/vantor_aura/buttons/elevated_button.h"

#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>

namespace kestrova::screens {

// Named: the pictures compile as combined units.
namespace pass_pictures {

BattlePassScreen* openPass(App& app) {
    kestrova::testing::waitFor(app.services().router.navigate(AppRouter::dashboardPath(BattlePassRoute::kName)));
    for (int i = 0; i < 200; ++i) {
        auto* screen = app.findChild<BattlePassScreen*>();
        if (screen != nullptr && !screen->state().isLoading() && (screen->state().pass() != nullptr || i > 100))
            return screen;
        Renderer::settle(50);
    }
    return nullptr;
}

void passPage(Renderer& renderer, const QString& name, const std::function<void(App&, BattlePassScreen&)>& then) {
    renderApp(renderer, name, true, [then](App& app) {
        if (BattlePassScreen* screen = openPass(app))
            then(app, *screen);
    });
}

void buyWithCoins(App&, BattlePassScreen& screen) {
    if (screen.state().pass() != nullptr && screen.state().pass()->playerProgress().hasPaidPass())
        return;
    screen.openPurchaseDialog();
    Renderer::settle(200);
    if (screen.purchaseDialog() == nullptr)
        return;
    if (auto* coins = screen.purchaseDialog()->findChild<VantorAuraElevatedButton*>(QStringLiteral("buyWithCoins")))
        coins->click();
    for (int i = 0; i < 100 && screen.purchaseDialog() != nullptr; ++i)
        Renderer::settle(50);
}

BattlePassReward reward(std::int64_t id, std::int64_t level, const char* type, const char* status) {
    std::optional<RewardHero> hero;
    if (QLatin1String(type) == "HERO" || QLatin1String(type) == "SKIN")
        hero = RewardHero({.name = QStringLiteral("Guardião"), .thumbnailName = QStringLiteral("Guardian")});
    return BattlePassReward({.id = id,
                             .level = level,
                             .category = QStringLiteral("FREE"),
                             .rewardType = QString::fromLatin1(type),
                             .rewardAmount = QLatin1String(type) == "GEM" ? 40 : 250,
                             .hero = hero,
                             .status = QString::fromUtf8(status)});
}

BattlePassMission mission(const char* name, std::int64_t done, std::int64_t target) {
    return BattlePassMission({.id = 1,
                              .category = QStringLiteral("DAILY"),
                              .name = QString::fromUtf8(name),
                              .description = QStringLiteral("Uma descrição longa que ocupa mais de uma linha para "
                                                            "mostrar como o texto é cortado no fim da segunda."),
                              .xpReward = 150,
                              .targetValue = target,
                              .playerProgress = MissionPlayerProgress({.currentProgress = done})});
}

// Every reward tile state, the level ring with and without the paid pass, mission rows and a
// price line.
void tiles(Renderer& renderer) {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tiles"));
    page->setStyleSheet(QStringLiteral("QWidget#tiles { background: #09041B; }"));
    auto* grid = new QGridLayout(page);
    grid->setSpacing(16);
    grid->setContentsMargins(24, 24, 24, 24);
    const char* types[] = {"COIN", "GEM", "HERO", "SKIN"};
    const char* statuses[] = {"Disponível", "Reivindicado", "Bloqueado", ""};
    QLabel* heading = new QLabel(QStringLiteral("disponível · obtido · bloqueado · sem status · resgatando · nível 0"));
    heading->setStyleSheet(QStringLiteral("color: white;"));
    grid->addWidget(heading, 0, 0, 1, 6);
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column)
            grid->addWidget(new RewardItem(
                                renderer.services().heroes, reward(row * 10 + column, 3, types[row], statuses[column]),
                                [] {}, false),
                            row + 1, column);
        grid->addWidget(new RewardItem(
                            renderer.services().heroes, reward(row * 10 + 5, 3, types[row], "Disponível"), [] {}, true),
                        row + 1, 4);
        auto* empty = new RewardItem(
            renderer.services().heroes, reward(row * 10 + 6, 0, types[row], "Disponível"), [] {}, false);
        empty->setStyleSheet(QStringLiteral("border: 1px dashed #777E90;"));
        grid->addWidget(empty, row + 1, 5);
    }
    const QString decorator = renderer.backend().baseUrl() + QStringLiteral("/media/battle-pass/decorator.png");
    grid->addWidget(new RankIndicator(4, 0.28, QStringLiteral("70/250"), false, decorator), 1, 6, 2, 1);
    grid->addWidget(new RankIndicator(10, 1.0, QStringLiteral("500/500"), true, decorator), 3, 6, 2, 1);
    auto* missions = new QWidget;
    auto* list = new QVBoxLayout(missions);
    list->setSpacing(8);
    for (const auto& [name, done, target] : std::vector<std::tuple<const char*, int, int>>{
             {"Abates em sequência", 12, 100},
             {"Vença 3 batalhas", 3, 10},
             {"Passou do alvo", 14, 10},
             {"Alvo zero", 0, 0},
             {"Um nome de missão comprido demais para uma linha", 123456, 1000000}})
        list->addWidget(new MissionItem(mission(name, done, target)));
    missions->setFixedWidth(368);
    grid->addWidget(missions, 0, 7, 5, 1);
    auto* prices = new QWidget;
    auto* priceRow = new QHBoxLayout(prices);
    priceRow->addWidget(new CurrencyRow(QStringLiteral("assets/images/coin.png"), 1200));
    priceRow->addWidget(new CurrencyRow(QStringLiteral("assets/images/gems.png"), 600));
    grid->addWidget(prices, 5, 0, 1, 6);
    renderer.save(QStringLiteral("battle_pass/tiles"), page, QSize(1380, 700), 1500);
}

}  // namespace pass_pictures

std::vector<Screen> battlePassScreens() {
    using namespace pass_pictures;
    return {
        {QStringLiteral("battle_pass/free"),
         [](Renderer& r) { passPage(r, QStringLiteral("battle_pass/free"), [](App&, BattlePassScreen&) {}); }},
        {QStringLiteral("battle_pass/claiming"),
         [](Renderer& r) {
             testing::DemoBattlePass* pass = testing::DemoBattlePass::of(r.backend());
             pass->stallClaims = true;
             passPage(r, QStringLiteral("battle_pass/claiming"), [](App&, BattlePassScreen& screen) {
                 // Level 3's free coins and level 4's, both available to the demo player.
                 for (const qint64 id : {3, 4})
                     if (RewardItem* item = screen.rewardItem(id); item != nullptr && item->icon() != nullptr)
                         QMetaObject::invokeMethod(item->icon(), [icon = item->icon()] {
                             QMouseEvent press(QEvent::MouseButtonRelease, QPointF(50, 50), QPointF(50, 50),
                                               Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
                             QCoreApplication::sendEvent(icon, &press);
                         });
                 Renderer::settle(200);
             });
             pass->stallClaims = false;
         }},
        {QStringLiteral("battle_pass/missions_open"),
         [](Renderer& r) {
             passPage(r, QStringLiteral("battle_pass/missions_open"),
                      [](App&, BattlePassScreen& screen) { screen.setMissionsExpanded(true); });
         }},
        {QStringLiteral("battle_pass/purchase_dialog"),
         [](Renderer& r) {
             passPage(r, QStringLiteral("battle_pass/purchase_dialog"),
                      [](App&, BattlePassScreen& screen) { screen.openPurchaseDialog(); });
         }},
        {QStringLiteral("battle_pass/load_failure"),
         [](Renderer& r) {
             testing::DemoBattlePass* pass = testing::DemoBattlePass::of(r.backend());
             pass->failReads = true;
             passPage(r, QStringLiteral("battle_pass/load_failure"), [](App&, BattlePassScreen&) {});
             pass->failReads = false;
         }},
        {QStringLiteral("battle_pass/paid"),
         [](Renderer& r) {
             passPage(r, QStringLiteral("battle_pass/paid"), [](App& app, BattlePassScreen& screen) {
                 buyWithCoins(app, screen);
                 screen.scrollRewards(224);
             });
         }},
        {QStringLiteral("battle_pass/tiles"), [](Renderer& r) { tiles(r); }},
    };
}

}  // namespace kestrova::screens
