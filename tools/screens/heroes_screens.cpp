/*
 * Builds the catalogue of hero screens: the hero choice, the wardrobe and the hero store. Each
 * helper may stub the hero inventory, navigate through the router, then act on the screen it finds
 * by type: select or hover a card, equip a visual, scroll, or open a buy dialog. Both store
 * helpers share openedHeroStore, which polls until the sixth card exists before they touch the
 * layout. Each step checks for a null router child, screen or widget and returns early without
 * error when one is missing.
 */
#include "catalog.h"

#include "app.h"
#include "app_router.h"
#include "app_services.h"
#include "core/async.h"
#include "router/stack_router.h"
#include "ui/heroes/select_avatar_and_username_screen.h"
#include "ui/heroes/store_screen.h"
#include "ui/heroes/wardrobe_screen.h"
#include "wait.h"

#include <QApplication>
#include <QEnterEvent>
#include <QScrollArea>
#include <QScrollBar>

namespace kestrova::screens {

namespace {

// One inventory entry: its own id plus a nested hero object that is always marked owned.
Json pictureEntry(int entryId, int heroId, const char* name, const char* artboard) {
    return {{"id", entryId},
            {"hero", {{"id", heroId}, {"name", name}, {"artboard_name", artboard}, {"is_owned", true}}}};
}

// The hero choice over the demo player's heroes (or four of them), with the second card chosen
// and, when `hovered`, the pointer over the first one (its moves ended).
void heroChoice(Renderer& renderer, const QString& name, bool four, bool chosen, bool hovered = false) {
    // Only the four-hero variants replace the inventory answer; the others keep the backend's
    // default inventory.
    if (four)
        renderer.backend().onJson(
            QStringLiteral("GET"), QStringLiteral("/api/v1/heroes/inventory/"),
            Json::array({pictureEntry(7, 3, "Guardião", "Guardian"), pictureEntry(8, 1, "Aldeão", "Villager"),
                         pictureEntry(9, 2, "Ronin", "Ronin"), pictureEntry(10, 4, "Aprendiz", "Villager")}));
    renderApp(
        renderer, name, true,
        [chosen, hovered](App& app) {
            // Without an active child router there is nothing to set up, and the callback returns.
            StackRouter* dashboard = app.services().router.activeChild();
            if (dashboard == nullptr)
                return;
            // replaceAll swaps the whole dashboard stack, so the choice screen becomes its only
            // page.
            kestrova::testing::waitFor(
                dashboard->replaceAll(std::vector<PageRouteInfo>{SelectAvatarAndUsernameRoute()}));
            Renderer::settle(600);
            auto* screen = app.findChild<SelectAvatarAndUsernameScreen*>();
            // Index 1 is the second card in zero-based order; the hover, when asked for, goes to
            // card 0.
            if (screen != nullptr && chosen)
                screen->selectItem(1);
            if (screen != nullptr && hovered && screen->card(0) != nullptr)
                screen->card(0)->setHovered(true);
        },
        900);
}

// With `changed`, visual 2 is equipped before the capture.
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

// The hero store opened, once its catalogue has arrived (slow in a debug build) and its cards are
// laid out; none when it did not open.
StoreScreen* openedHeroStore(App& app) {
    // Opening the store starts the catalogue request, which the loop below waits on.
    kestrova::testing::waitFor(app.services().router.navigate(AppRouter::dashboardPath(StoreRoute::kName)));
    Renderer::settle(600);
    auto* screen = app.findChild<StoreScreen*>();
    if (screen == nullptr)
        return nullptr;
    // Polls in 100 ms steps for at most 30000 ms, which is 300 polls, and stops once card index 5
    // exists. On timeout the screen is still returned, possibly with fewer cards.
    for (int waited = 0; waited < 30000 && screen->card(5) == nullptr; waited += 100)
        Renderer::settle(100);
    // One more short settle lets the newly created cards finish layout.
    Renderer::settle(100);
    return screen;
}

// The hero store over the demo catalogue (every rarity, the player owning three), with one card
// under the pointer; or the buy dialog of `dialogOf` (a place in the catalogue).
void heroStore(Renderer& renderer, const QString& name, int dialogOf, int scrolledBy) {
    renderApp(
        renderer, name, true,
        [dialogOf, scrolledBy](App& app) {
            auto* screen = openedHeroStore(app);
            if (screen == nullptr)
                return;
            // Only the "store_cards" entry scrolls, by 420.
            if (scrolledBy > 0)
                if (auto* scroll = screen->findChild<QScrollArea*>())
                    scroll->verticalScrollBar()->setValue(scrolledBy);
            // Card 5 is hovered only when no dialog is asked for. The QEnterEvent at local, scene
            // and global point (10, 10) stands in for the pointer, and its animation is ended at
            // once.
            if (HeroStoreCard* card = screen->card(5); card != nullptr && dialogOf < 0) {
                QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), QPointF(10, 10));
                QApplication::sendEvent(card, &enter);
                card->finishAnimation();
            }
            // The store entries pass 5 for the plain buy dialog and 3 for the no-gems dialog. The
            // modal's result is run detached under the tag "picture".
            if (HeroStoreCard* card = screen->card(dialogOf); card != nullptr)
                runDetached(screen, screen->openBuyModal(card->hero()), QStringLiteral("picture"));
        },
        900);
}

// The hero store scrolled down in two steps, the pointer elsewhere: first until only the top
// 55 px of the last row show (drawn as the window would), then to the end.
void heroStoreLastRow(Renderer& renderer, const QString& name) {
    renderApp(
        renderer, name, true,
        [](App& app) {
            auto* screen = openedHeroStore(app);
            if (screen == nullptr)
                return;
            auto* scroll = screen->findChild<QScrollArea*>();
            HeroStoreCard* last = screen->card(5);
            if (scroll == nullptr || last == nullptr)
                return;
            constexpr int kStrip = 55;
            const int lastTop = last->mapTo(scroll->widget(), QPoint(0, 0)).y();
            // Puts the viewport's bottom edge 55 px below the last card's top. For example, with
            // that top at 900 in the content and a viewport 600 px high, the value is 900 + 55 -
            // 600 = 355.
            scroll->verticalScrollBar()->setValue(lastTop + kStrip - scroll->viewport()->height());
            // Grabbing the window renders it at this partial scroll position before the jump
            // below.
            app.window()->grab();
            // Then scrolls to the end, which is the state left for the capture.
            scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        },
        900);
}

}  // namespace

// The store entries differ only in arguments: -1 and 0 give the hovered card, 420 gives the
// scrolled cards, and 5 or 3 give the buy dialogs.
std::vector<Screen> heroesScreens() {
    return {
        {QStringLiteral("heroes/choice_three"),
         [](Renderer& r) { heroChoice(r, QStringLiteral("heroes/choice_three"), false, true); }},
        {QStringLiteral("heroes/choice_four"),
         [](Renderer& r) { heroChoice(r, QStringLiteral("heroes/choice_four"), true, true); }},
        {QStringLiteral("heroes/choice_hovered"),
         [](Renderer& r) { heroChoice(r, QStringLiteral("heroes/choice_hovered"), true, true, true); }},
        {QStringLiteral("heroes/choice_nothing_chosen"),
         [](Renderer& r) { heroChoice(r, QStringLiteral("heroes/choice_nothing_chosen"), false, false); }},
        {QStringLiteral("heroes/wardrobe"), [](Renderer& r) { wardrobe(r, QStringLiteral("heroes/wardrobe"), false); }},
        {QStringLiteral("heroes/store"), [](Renderer& r) { heroStore(r, QStringLiteral("heroes/store"), -1, 0); }},
        {QStringLiteral("heroes/store_cards"),
         [](Renderer& r) { heroStore(r, QStringLiteral("heroes/store_cards"), -1, 420); }},
        {QStringLiteral("heroes/store_last_row"),
         [](Renderer& r) { heroStoreLastRow(r, QStringLiteral("heroes/store_last_row")); }},
        {QStringLiteral("heroes/store_buy_dialog"),
         [](Renderer& r) { heroStore(r, QStringLiteral("heroes/store_buy_dialog"), 5, 0); }},
        {QStringLiteral("heroes/store_buy_dialog_no_gems"),
         [](Renderer& r) { heroStore(r, QStringLiteral("heroes/store_buy_dialog_no_gems"), 3, 0); }},
        {QStringLiteral("heroes/wardrobe_changed"),
         [](Renderer& r) { wardrobe(r, QStringLiteral("heroes/wardrobe_changed"), true); }},
    };
}

}  // namespace kestrova::screens
