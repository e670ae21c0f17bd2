/*
 * Builds the store screenshot scenes, which storeScreens lists as pairs of a scene name and a
 * function that calls renderApp with a setup lambda. Each setup navigates the router, polls for
 * the target widget with short settles, then clicks or types, so the captured frame shows a filled
 * cart, a hovered card, a coupon or a checkout state. Two scenes change shared fake-backend state
 * before rendering and restore it afterwards: the picture handler and the DemoStore approval
 * count.
 */
#include "catalog.h"

#include "app.h"
#include "app_router.h"
#include "app_services.h"
#include "demo_store.h"
#include "ui/store/checkout_screen.h"
#include "ui/store/coin_purchase_screen.h"
#include "ui/store/shopping_cart_screen.h"
#include "wait.h"
#include "widgets/animated_value.h"
#include "widgets/form/vantor_aura_text_field.h"
#include "widgets/vantor_aura/buttons/elevated_button.h"
#include "widgets/vantor_aura/buttons/shiny_button.h"

#include <QApplication>
#include <QEnterEvent>
#include <QLineEdit>

namespace kestrova::screens {

namespace {

// Polls up to 100 times with a settle of 50 between tries and returns nullptr if nothing turns up,
// so every caller must check. The default null name matches a T of any object name.
template <typename T>
T* waitForChild(App& app, const QString& name = QString()) {
    for (int i = 0; i < 100; ++i) {
        if (T* found = app.findChild<T*>(name))
            return found;
        Renderer::settle(50);
    }
    return nullptr;
}

// Opens the packs and puts pack `id` into the cart `times` times.
void fillCart(App& app, int id, int times) {
    kestrova::testing::waitFor(app.services().router.navigate(QStringLiteral("/dashboard/coin-purchase")));
    auto* screen = waitForChild<CoinPurchaseScreen>(app);
    if (screen == nullptr)
        return;
    // Waits, with a bound, for the packs to load; if they never do, the loop below finds no card
    // and returns.
    for (int i = 0; i < 100 && screen->packs().empty(); ++i)
        Renderer::settle(50);
    // With times = 0 the screen is only opened and its packs awaited, which is what packsVariant
    // uses.
    for (int i = 0; i < times; ++i) {
        QWidget* card = screen->findChild<QWidget*>(QStringLiteral("pack%1").arg(id));
        if (card == nullptr)
            return;
        // The quantity before the click lets the wait below see when the click reached the cart; a
        // GemPack holding only the id serves as the lookup key.
        const int before = screen->contents().quantityOf(GemPack({.id = id}));
        // Prefers the "add" icon button and falls back to "packButton"; if neither exists nothing
        // is clicked, and the wait below spends all 100 settles.
        if (auto* add = card->findChild<VantorAuraShiningIconButton*>(QStringLiteral("add")))
            add->click();
        else if (auto* button = card->findChild<VantorAuraElevatedButton*>(QStringLiteral("packButton")))
            button->click();
        for (int j = 0; j < 100 && screen->contents().quantityOf(GemPack({.id = id})) == before; ++j)
            Renderer::settle(50);
    }
}

void packsPage(Renderer& renderer) {
    // Clicks pack 2 twice, so the cart holds two of that pack.
    renderApp(renderer, QStringLiteral("store/coin_packs"), true, [](App& app) { fillCart(app, 2, 2); });
}

// The pointer over the first pack (its move ended); or every picture failing, so that the
// placeholder hero stands in.
void packsVariant(Renderer& renderer, const QString& name, bool hovered) {
    const QString pictures = QStringLiteral("/media/gem-packs/:name");
    // Keeps the current picture handler so it can be put back after the render; if none was set,
    // the restore below is skipped.
    const testing::FakeBackend::Handler served = renderer.backend().handlerOf(QStringLiteral("GET"), pictures);
    // For the placeholder scene, every picture request answers 404.
    if (!hovered)
        renderer.backend().on(QStringLiteral("GET"), pictures,
                              [](const testing::RecordedRequest&) { return testing::FakeReply::text("missing", 404); });
    renderApp(renderer, name, true, [hovered](App& app) {
        fillCart(app, 2, 0);
        // Gives the pictures time to load or fail before the hover.
        Renderer::settle(600);
        auto* screen = app.findChild<CoinPurchaseScreen*>();
        if (screen == nullptr || !hovered || screen->packCard(0) == nullptr)
            return;
        CoinPackCard* card = screen->packCard(0);
        // The same point, (10,10), is used for the local, window and screen positions.
        QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), QPointF(10, 10));
        QApplication::sendEvent(card, &enter);
        // Jumps the hover animation to its end so the capture does not catch it mid-way.
        card->hover()->finish();
    });
    // Puts the saved handler back so later scenes get pictures again.
    if (served)
        renderer.backend().on(QStringLiteral("GET"), pictures, served);
}

void cartPage(Renderer& renderer) {
    renderApp(renderer, QStringLiteral("store/cart_coupon"), true, [](App& app) {
        fillCart(app, 3, 1);
        kestrova::testing::waitFor(app.services().router.navigate(QStringLiteral("/dashboard/shopping-cart")));
        auto* cart = waitForChild<ShoppingCartScreen>(app);
        if (cart == nullptr)
            return;
        Renderer::settle(300);
        // Types the coupon and clicks apply; the result is left to the renderer's own capture
        // timing.
        cart->couponField()->lineEdit()->setText(QStringLiteral("KESTROVA10"));
        cart->applyButton()->click();
    });
}

void checkoutPage(Renderer& renderer, bool approved) {
    testing::DemoStore* store = testing::DemoStore::of(renderer.backend());
    // Saves approveAfterReads, which is 1 for the approved scene and 1000 for the pending one, and
    // is restored once the render returns so later scenes see the old value.
    const int reads = store->approveAfterReads;
    store->approveAfterReads = approved ? 1 : 1000;
    renderApp(
        renderer, approved ? QStringLiteral("store/checkout_approved") : QStringLiteral("store/checkout_pending"), true,
        [](App& app) {
            fillCart(app, 1, 1);
            kestrova::testing::waitFor(app.services().router.navigate(QStringLiteral("/dashboard/shopping-cart")));
            auto* cart = waitForChild<ShoppingCartScreen>(app);
            if (cart == nullptr)
                return;
            Renderer::settle(300);
            cart->payButton()->click();
            // Leaves time after paying for the checkout state to show.
            Renderer::settle(1200);
        });
    store->approveAfterReads = reads;
}

}  // namespace

// Each name here matches the name its function passes to renderApp.
std::vector<Screen> storeScreens() {
    return {
        {QStringLiteral("store/coin_packs"), [](Renderer& r) { packsPage(r); }},
        {QStringLiteral("store/coin_packs_hovered"),
         [](Renderer& r) { packsVariant(r, QStringLiteral("store/coin_packs_hovered"), true); }},
        {QStringLiteral("store/coin_packs_placeholder"),
         [](Renderer& r) { packsVariant(r, QStringLiteral("store/coin_packs_placeholder"), false); }},
        {QStringLiteral("store/cart_coupon"), [](Renderer& r) { cartPage(r); }},
        {QStringLiteral("store/checkout_pending"), [](Renderer& r) { checkoutPage(r, false); }},
        {QStringLiteral("store/checkout_approved"), [](Renderer& r) { checkoutPage(r, true); }},
    };
}

}  // namespace kestrova::screens
