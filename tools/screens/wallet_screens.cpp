/*
 * Builds the wallet screenshot scenes: walletScreens pairs each name with a function that calls
 * renderApp and drives the app into the wanted state. The statement and some withdrawal scenes
 * first seed the back end through a ShoppingCartRepository, with an order or a past withdrawal, so
 * the screen loads that data. The four withdrawal scenes share one function that branches on the
 * scene name. The conversion and transfer scenes push a route on the stack router through
 * runDetached instead of navigating, then poll for the screen.
 */
#include "catalog.h"

#include "app.h"
#include "app_router.h"
#include "app_services.h"
#include "core/async.h"
#include "models/api/cash_out.h"
#include "models/api/gem_pack.h"
#include "models/api/order.h"
#include "repo/shopping_cart_repo.h"
#include "ui/wallet/gem_conversion_screen.h"
#include "ui/wallet/gem_transaction_screen.h"
#include "ui/wallet/transactions_screen.h"
#include "ui/wallet/withdraw_screen.h"
#include "wait.h"
#include "widgets/animated_flip_counter.h"
#include "core/text_editing_controller.h"
#include "widgets/vantor_aura/buttons/elevated_button.h"

namespace kestrova::screens {

namespace {

// Polls up to 100 times with a settle of 50 between tries and returns nullptr when no match
// appears.
template <typename T>
T* walletChild(App& app, const QString& name = QString()) {
    for (int i = 0; i < 100; ++i) {
        if (T* found = app.findChild<T*>(name))
            return found;
        Renderer::settle(50);
    }
    return nullptr;
}

void statementPage(Renderer& renderer) {
    renderApp(renderer, QStringLiteral("wallet/statement"), true, [](App& app) {
        // A purchase still waiting for its payment shows "Pagar".
        ShoppingCartRepository cart(app.services().api, nullptr);
        // Adds pack 2 and turns the cart into an order, both awaited before navigating, so the
        // statement already has this order when it loads.
        testing::waitFor(cart.addItem(GemPack({.id = 2})));
        testing::waitFor(cart.createOrder());
        testing::waitFor(app.services().router.navigate(AppRouter::dashboardPath(TransactionsRoute::kName)));
        auto* screen = walletChild<TransactionsScreen>(app);
        if (screen == nullptr)
            return;
        // Waits until both the transaction list and the account have arrived, up to 100 tries.
        for (int i = 0; i < 100 && (screen->transactions().empty() || !screen->account()); ++i)
            Renderer::settle(50);
        Renderer::settle(300);
        // Jumps both counters to their final values so the capture does not show them rolling.
        screen->gemCounter()->finishRoll();
        screen->coinCounter()->finishRoll();
    });
}

// Navigates, waits for the screen, then waits for its loading to end. It may return nullptr, and
// the closing settle runs either way.
WithdrawScreen* openWithdrawal(App& app) {
    testing::waitFor(app.services().router.navigate(AppRouter::dashboardPath(WithdrawRoute::kName)));
    auto* screen = walletChild<WithdrawScreen>(app);
    for (int i = 0; screen != nullptr && i < 100 && screen->isLoading(); ++i)
        Renderer::settle(50);
    Renderer::settle(200);
    return screen;
}

// A last withdrawal on the back end, so that the form opens filled in.
void withdrawOnce(App& app) {
    // The repository posts a withdrawal with fixed demo details, so the form can open filled in
    // with them.
    ShoppingCartRepository repo(app.services().api, nullptr);
    const CashOut last({.gemAmount = 100,
                        .fullName = QStringLiteral("Demo Kestrova da Silva"),
                        .bankName = QStringLiteral("Nu Pagamentos S.A. - Instituição de Pagamento"),
                        .bankCode = 260,
                        .pixKey = QStringLiteral("12345678909"),
                        .pixKeyType = QStringLiteral("CPF")});
    testing::waitFor(repo.withdraw(last));
}

void withdrawalPage(Renderer& renderer, const QString& name) {
    renderApp(renderer, QStringLiteral("wallet/") + name, true, [name](App& app) {
        // withdraw_empty and withdraw_errors skip the seeded withdrawal, so their form opens
        // blank; withdraw_filled and withdraw_sent get it.
        if (name != QLatin1String("withdraw_empty") && name != QLatin1String("withdraw_errors"))
            withdrawOnce(app);
        WithdrawScreen* screen = openWithdrawal(app);
        if (screen == nullptr)
            return;
        // Fills the form by hand, including the partial email "demo@" under the EMAIL key type,
        // submits it and leaves time for the screen's response to show.
        if (name == QLatin1String("withdraw_errors")) {
            screen->amount()->setText(QStringLiteral("250"));
            screen->fullName()->setText(QStringLiteral("Demo"));
            screen->chooseKeyType(QStringLiteral("EMAIL"));
            screen->pixKey()->setText(QStringLiteral("demo@"));
            screen->bank()->setText(QStringLiteral("260 - Nu Pagamentos S.A. - Instituição de Pagamento"));
            screen->confirmButton()->click();
            Renderer::settle(1200);
            return;
        }
        if (name == QLatin1String("withdraw_empty"))
            return;
        // Both withdraw_filled and withdraw_sent type 250 over the seeded form and settle so it
        // can react.
        screen->amount()->setText(QStringLiteral("250"));
        Renderer::settle(900);
        // Only withdraw_sent submits, then waits up to 100 tries for the "withdrawalSentDialog"
        // widget.
        if (name == QLatin1String("withdraw_sent")) {
            screen->confirmButton()->click();
            for (int i = 0; i < 100 && app.findChild<QWidget*>(QStringLiteral("withdrawalSentDialog")) == nullptr; ++i)
                Renderer::settle(50);
        }
    });
}

void conversionPage(Renderer& renderer, bool review) {
    renderApp(
        renderer, review ? QStringLiteral("wallet/conversion_review") : QStringLiteral("wallet/conversion_amount"),
        true, [review](App& app) {
            StackRouter& root = app.services().router;
            // The push result is dropped by an empty callback; since the push is not awaited, the
            // screen is polled for next.
            runDetached(
                &app, root.push(GemConversionRoute()), [](std::optional<QVariant>) {}, QStringLiteral("converter"));
            auto* screen = walletChild<GemConversionScreen>(app);
            // The loop waits for loading to end and the account to arrive, and it stops at once
            // when the screen is null, which is checked just after.
            for (int i = 0; screen != nullptr && i < 100 && (screen->isLoading() || !screen->account()); ++i)
                Renderer::settle(50);
            if (screen == nullptr)
                return;
            screen->gems()->setText(QStringLiteral("25"));
            // Types 25 gems and passes the same text to convertGemsFeedback; the review scene then
            // moves on with goToRevision.
            screen->convertGemsFeedback(QStringLiteral("25"));
            if (review)
                screen->goToRevision();
        });
}

void transferPage(Renderer& renderer) {
    renderApp(renderer, QStringLiteral("wallet/gem_transfer"), true, [](App& app) {
        StackRouter& root = app.services().router;
        runDetached(
            &app, root.push(GemTransactionRoute()), [](std::optional<QVariant>) {}, QStringLiteral("transfer"));
        // If the transfer screen never appears, nothing is typed and the blank screen is captured.
        if (auto* screen = walletChild<GemTransactionScreen>(app))
            screen->amount()->setText(QStringLiteral("25"));
    });
}

}  // namespace

// Each name here matches the name its function passes to renderApp, and the withdrawal names match
// the branches in withdrawalPage.
std::vector<Screen> walletScreens() {
    return {
        {QStringLiteral("wallet/statement"), [](Renderer& r) { statementPage(r); }},
        {QStringLiteral("wallet/withdraw_empty"),
         [](Renderer& r) { withdrawalPage(r, QStringLiteral("withdraw_empty")); }},
        {QStringLiteral("wallet/withdraw_filled"),
         [](Renderer& r) { withdrawalPage(r, QStringLiteral("withdraw_filled")); }},
        {QStringLiteral("wallet/withdraw_errors"),
         [](Renderer& r) { withdrawalPage(r, QStringLiteral("withdraw_errors")); }},
        {QStringLiteral("wallet/withdraw_sent"),
         [](Renderer& r) { withdrawalPage(r, QStringLiteral("withdraw_sent")); }},
        {QStringLiteral("wallet/conversion_amount"), [](Renderer& r) { conversionPage(r, false); }},
        {QStringLiteral("wallet/conversion_review"), [](Renderer& r) { conversionPage(r, true); }},
        {QStringLiteral("wallet/gem_transfer"), [](Renderer& r) { transferPage(r); }},
    };
}

}  // namespace kestrova::screens
