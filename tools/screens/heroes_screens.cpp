#include "catalog.h"

#include "app.h"
#include "app_router.h"
#include "app_services.h"
#include "router/stack_router.h"
#include "ui/heroes/select_avatar_and_username_screen.h"
#include "ui/heroes/wardrobe_screen.h"
#include "wait.h"

namespace kestrova::screens {

namespace {

Json pictureEntry(int entryId, int heroId, const char* name, const char* artboard) {
    return {{"id", entryId},
            {"hero", {{"id", heroId}, {"name", name}, {"artboard_name", artboard}, {"is_owned", true}}}};
}

// The hero choice over the demo player's heroes (or four of them), with the second card chosen.
void heroChoice(Renderer& renderer, const QString& name, bool four, bool chosen) {
    if (four)
        renderer.backend().onJson(
            QStringLiteral("GET"), QStringLiteral("/api/v1/heroes/inventory/"),
            Json::array({pictureEntry(7, 3, "Guardião", "Guardian"), pictureEntry(8, 1, "Aldeão", "Villager"),
                                  pictureEntry(9, 2, "Ronin", "Ronin"), pictureEntry(10, 4, "Aprendiz", "Villager")}));
    renderApp(
        renderer, name, true,
        [chosen](App& app) {
            StackRouter* dashboard = app.services().router.activeChild();
            if (dashboard == nullptr)
                return;
            kestrova::testing::waitFor(
                dashboard->replaceAll(std::vector<PageRouteInfo>{SelectAvatarAndUsernameRoute()}));
            Renderer::settle(600);
            auto* screen = app.findChild<SelectAvatarAndUsernameScreen*>();
            if (screen != nullptr && chosen)
                screen->selectItem(1);
        },
        900);
}

void wardrobe(Renderer& renderer, const QString& name, bool changed) {
    renderApp(
        renderer, name, true,
        [changed](App& app) {
            kestrova::testing::waitFor(app.services().router.navigate(AppRouter::dashboardPath(WardrobeRoute::kName)));
            Renderer::settle(600);
            auto* screen = app.findChild<WardrobeScreen*>();
            if (screen != nullptr && changed)
                screen->onEquipVisual(2);
        },
        900);
}

}  // namespace

std::vector<Screen> heroesScreens() {
    return {
        {QStringLiteral("heroes/choice_three"),
         [](Renderer& r) { heroChoice(r, QStringLiteral("heroes/choice_three"), false, true); }},
        {QStringLiteral("heroes/choice_four"),
         [](Renderer& r) { heroChoice(r, QStringLiteral("heroes/choice_four"), true, true); }},
        {QStringLiteral("heroes/choice_nothing_chosen"),
         [](Renderer& r) { heroChoice(r, QStringLiteral("heroes/choice_nothing_chosen"), false, false); }},
        {QStringLiteral("heroes/wardrobe"), [](Renderer& r) { wardrobe(r, QStringLiteral("heroes/wardrobe"), false); }},
        {QStringLiteral("heroes/wardrobe_changed"),
         [](Renderer& r) { wardrobe(r, QStringLiteral("heroes/wardrobe_changed"), true); }},
    };
}

}  // namespace kestrova::screens
