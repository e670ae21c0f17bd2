#include "app_services.h"
#include "canvas.h"
#include "catalog.h"
#include "ui/missions/extra_mission_popup.h"

#include <QLineEdit>
#include <QTest>

namespace kestrova::screens {

namespace {

Json offer() {
    const auto mission = [](int id, const char* name, const char* description, const char* metric,
                            const char* multiplier) {
        return Json{{"id", id},         {"name", name}, {"description", description},
                    {"metric", metric}, {"tier", 2},    {"multiplier", multiplier}};
    };
    return {
        {"stake_coins", {{"min", 20}, {"max", 100}}},
        {"missions", Json::array({mission(1, "Faça 10 abates", "Elimine 10 inimigos na partida", "kills", "2.0"),
                                  mission(2, "Vença a partida", "Termine a partida com a vitória", "victory", "1.5"),
                                  mission(3, "Pontuação alta", "Alcance 150 pontos de desempenho", "score", "1.2"),
                                  mission(4, "Torres com um nome bem comprido que não cabe na linha",
                                          "Destrua duas torres inimigas", "turrets", "3.0")})},
        {"lives", 2}};
}

// The dialog over the battle page's dark floor.
void popup(Renderer& renderer, const QString& name, const std::function<void(ExtraMissionPopup&)>& act = {}) {
    auto* page = new Canvas;
    auto* dialog = new ExtraMissionPopup(renderer.services().api, QStringLiteral("demo-battle"), 3400, offer(), {},
                                         Clock::system(), page);
    dialog->resize(1280, 768);
    if (act)
        act(*dialog);
    renderer.save(name, page, QSize(1280, 768), 100);
}

}  // namespace

std::vector<Screen> missionScreens() {
    return {
        {QStringLiteral("missions/offer_fresh"), [](Renderer& r) { popup(r, QStringLiteral("missions/offer_fresh")); }},
        {QStringLiteral("missions/offer_chosen"),
         [](Renderer& r) {
             popup(r, QStringLiteral("missions/offer_chosen"), [](ExtraMissionPopup& dialog) {
                 dialog.choosePreset(1);
                 dialog.chooseMission(0);
             });
         }},
        {QStringLiteral("missions/offer_error"),
         [](Renderer& r) {
             popup(r, QStringLiteral("missions/offer_error"), [](ExtraMissionPopup& dialog) {
                 dialog.chooseMission(2);
                 auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("stakeField"));
                 field->selectAll();
                 QTest::keyClicks(field, QStringLiteral("150"));
             });
         }},
    };
}

}  // namespace kestrova::screens
