// A double click on a button that spends or requests sends one request, counted at the fake back
// end: the second press at 30 ms and at 80 ms, and, for a button that closes its dialog, the moment
// the dialog begins to fade out; each press goes through the window as a player's lands. One row per
// button; a row opens its page and names the button, the request it sends and what the page shows
// once it has.
#include "app.h"
#include "app_router.h"
#include "app_services.h"
#include "core/text_editing_controller.h"
#include "demo_world.h"
#include "models/api/account.h"
#include "models/api/gem_pack.h"
#include "repo/shopping_cart_repo.h"
#include "router/placeholder_page.h"
#include "test_support.h"
#include "theme/vantor_aura/theme.h"
#include "ui/battle_pass/battle_pass_screen.h"
#include "ui/battle_pass/battle_pass_state.h"
#include "ui/heroes/hero_store_card.h"
#include "ui/heroes/store_screen.h"
#include "ui/league_page/league_page_state.h"
#include "ui/league_page/league_screen.h"
#include "ui/store/checkout_screen.h"
#include "ui/store/shopping_cart_screen.h"
#include "ui/wallet/withdraw_screen.h"
#include "wait.h"
#include "widgets/battle_pass/reward_item.h"
#include "widgets/feedback/snack_bar.h"
#include "widgets/form/decorated_text_field.h"
#include "widgets/vantor_aura/buttons/elevated_button.h"
#include "widgets/vantor_aura/default_alert_dialog.h"
#include "world_test.h"

#include <QEventLoop>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <chrono>
#include <functional>
#include <vector>

using namespace kestrova;
using namespace kestrova::testing;
using namespace std::chrono_literals;

// Declared ahead so that `Row` can hold a function taking `DoubleClickTest&` before the class is
// defined.
class DoubleClickTest;

namespace {

// Milliseconds allowed for every poll in this file and for the wait on a dialog's pop: 30 s.
constexpr int kWait = 30000;

// What a row hands the test: the button, the request it sends, and what shows once it is done.
struct Pressed {
    // A `QPointer`, so a button deleted along with its page reads as null instead of dangling; the
    // test needs it non-null and visible before pressing.
    QPointer<QWidget> button;
    // Together with `path`, this is matched against the fake back end's log of received requests.
    QString method;
    QString path;
    // Polled after the presses until it returns true; the rows capture `QPointer`s, so a page that
    // is gone makes it return false rather than crash.
    std::function<bool()> done;
};

// A button that spends or requests: how to reach it, and whether its press closes a dialog.
struct Row {
    const char* name;
    std::function<Pressed(DoubleClickTest&)> open;
    // When true, the row gets a third data row that presses again as its dialog fades.
    bool closesItsDialog = false;
};

// A sentinel for the `gapMs` column: real gaps are positive milliseconds, and this value selects
// `clickThenAgainAsItFades` instead.
constexpr int kAsItFades = -1;

// A press, then another at the same place as soon as the press has closed its dialog: the dialog
// is then fading out, still drawn where the player clicked.
void clickThenAgainAsItFades(StackRouter& router, QWidget* button) {
    QWidget* top = button->window();
    QWindow* window = top->windowHandle();
    QVERIFY(window != nullptr);
    // The click point is taken in window coordinates before the first press, because the button
    // may be gone afterwards; the second press lands on whatever is drawn there.
    const QPoint at = button->mapTo(top, button->rect().center());
    bool popped = false;
    QEventLoop loop;
    // Connected before the click, so a pop emitted during `mouseClick` itself is not missed; the
    // `popped` flag then skips the loop entirely.
    QObject::connect(&router, &StackRouter::didPop, &loop, [&popped, &loop] {
        popped = true;
        loop.quit();
    });
    // Guards the loop, which quits after `kWait` even if no pop comes; the `QVERIFY` below then
    // fails, returning from this helper only.
    QTimer::singleShot(kWait, &loop, &QEventLoop::quit);
    QTest::mouseClick(window, Qt::LeftButton, {}, at);
    if (!popped)
        loop.exec();
    QVERIFY(popped);
    QTest::mouseClick(window, Qt::LeftButton, {}, at);
}

}  // namespace

class DoubleClickTest : public WorldTest {
    Q_OBJECT
public:
    // The lambda is needed because a failing `QTRY_VERIFY` does a bare `return`, which cannot
    // compile in a function returning `Page*`. On failure only the lambda returns, `page` stays
    // null, and the caller gets null.
    template <typename Page>
    Page* open(const QString& path) {
        Page* page = nullptr;
        [&] {
            testing::waitFor(router().navigate(path));
            QTRY_VERIFY_WITH_TIMEOUT((page = _world.app()->findChild<Page*>()) != nullptr, kWait);
        }();
        return page;
    }

    Pressed battlePass(const QString& button) {
        BattlePassScreen* page = open<BattlePassScreen>(AppRouter::dashboardPath(BattlePassRoute::kName));
        // An empty `Pressed` has a null button, which fails the first check in
        // `oneRequestPerDoubleClick`.
        if (page == nullptr)
            return {};
        [&] { QTRY_VERIFY_WITH_TIMEOUT(!page->state().isLoading() && page->state().pass() != nullptr, kWait); }();
        page->openPurchaseDialog();
        // Looks the dialog up on each call, giving null while no purchase dialog exists; `button`
        // is the object name of the dialog's button.
        const auto found = [page, button] {
            return page->purchaseDialog() ? page->purchaseDialog()->findChild<VantorAuraElevatedButton*>(button)
                                          : nullptr;
        };
        [&] { QTRY_VERIFY_WITH_TIMEOUT(found() != nullptr && found()->isVisible(), kWait); }();
        const QPointer<BattlePassScreen> shown(page);
        // Done once the dialog has closed and no purchase is under way.
        return {found(), QStringLiteral("POST"), QStringLiteral("/api/v1/seasons/current/pass/buy/"),
                [shown] { return shown && shown->purchaseDialog() == nullptr && !shown->state().isPurchasing(); }};
    }

    Pressed rewardClaim() {
        BattlePassScreen* page = open<BattlePassScreen>(AppRouter::dashboardPath(BattlePassRoute::kName));
        if (page == nullptr)
            return {};
        // Every read in: each rebuilds the rewards.
        [&] {
            // Waits until the page has loaded its season and the icon of reward item 3 is visible,
            // since the icon is the button that gets pressed.
            QTRY_VERIFY_WITH_TIMEOUT(!page->state().isLoading() && page->state().season().hasValue() &&
                                         page->rewardItem(3) != nullptr && page->rewardItem(3)->icon() != nullptr &&
                                         page->rewardItem(3)->icon()->isVisible(),
                                     kWait);
        }();
        const QPointer<BattlePassScreen> shown(page);
        return {page->rewardItem(3)->icon(), QStringLiteral("POST"),
                QStringLiteral("/api/v1/seasons/current/pass/rewards/3/claim/"), [shown] {
                    // Done when no claim is running and reward 3 carries the status
                    // `"Reivindicado"`; a missing reward 3 counts as not done.
                    if (!shown || !shown->state().claimingRewardIds().isEmpty())
                        return false;
                    for (const BattlePassReward& reward : shown->state().rewards())
                        if (reward.id() == 3)
                            return reward.status() == QLatin1String("Reivindicado");
                    return false;
                }};
    }

    Pressed hero(bool coins) {
        StoreScreen* page = open<StoreScreen>(AppRouter::dashboardPath(StoreRoute::kName));
        if (page == nullptr)
            return {};
        constexpr int affordable = 5;  // 1200 coins or 250 gems
        [&] {
            QTRY_VERIFY_WITH_TIMEOUT(page->account().has_value() && page->card(affordable) != nullptr, kWait);
            // Pressing the card's button opens the buy dialog, whose coin or gem button is the one
            // pressed twice.
            click(page->card(affordable)->button());
            QTRY_VERIFY_WITH_TIMEOUT(page->buyDialog() != nullptr && page->buyDialog()->isVisible(), kWait);
        }();
        const QPointer<StoreScreen> shown(page);
        return {coins ? page->coinBuyButton() : page->gemBuyButton(), QStringLiteral("POST"),
                QStringLiteral("/api/v1/heroes/6/buy/"),
                [shown] { return shown && shown->buyDialog() == nullptr && !shown->isBuying(); }};
    }

    Pressed pay() {
        // A cart repository over the same API adds gem pack 2 before the page opens, so the cart
        // page has something to pay for.
        ShoppingCartRepository cart(services().api, nullptr);
        testing::waitFor(cart.addItem(GemPack({.id = 2})));
        ShoppingCartScreen* page = open<ShoppingCartScreen>(AppRouter::dashboardPath(ShoppingCartRoute::kName));
        if (page == nullptr)
            return {};
        [&] { QTRY_VERIFY_WITH_TIMEOUT(page->cart().has_value(), kWait); }();
        AppRouter& shown = router();
        // Captures the router by reference; done once the dashboard's top route is Checkout.
        return {page->payButton(), QStringLiteral("POST"), QStringLiteral("/api/v1/orders/"), [&shown] {
                    return shown.activeChild() != nullptr && shown.activeChild()->top() != nullptr &&
                           shown.activeChild()->top()->def->name == QString(CheckoutRoute::kName);
                }};
    }

    Pressed withdrawal() {
        WithdrawScreen* page = open<WithdrawScreen>(AppRouter::dashboardPath(WithdrawRoute::kName));
        if (page == nullptr)
            return {};
        [&] { QTRY_VERIFY_WITH_TIMEOUT(!page->isLoading() && !page->banks().empty(), kWait); }();
        // Typed key by key into the focused field, as a player would; the name and bank fields are
        // set directly instead.
        const auto type = [](DecoratedTextField* field, const QString& text) {
            field->lineEdit()->setFocus();
            QTest::keyClicks(field->lineEdit(), text);
        };
        type(page->amountField(), QStringLiteral("250"));
        page->fullName()->setText(QStringLiteral("Maria Souza"));
        page->bank()->setText(QStringLiteral("260 - Nu Pagamentos S.A. - Instituição de Pagamento"));
        page->chooseKeyType(QStringLiteral("CPF"));
        type(page->pixKeyField(), QStringLiteral("12345678909"));
        // Done when the sent-confirmation dialog exists or the path is back at the lobby, because
        // the second press may already have closed that dialog.
        const QPointer<QWidget> app = _world.app();
        AppRouter& shown = router();
        // The confirmation shows; the second press may have closed it already, back to the lobby.
        return {page->confirmButton(), QStringLiteral("POST"), QStringLiteral("/api/v1/cash_out/"), [app, &shown] {
                    return (app && app->findChild<QWidget*>(QStringLiteral("withdrawalSentDialog")) != nullptr) ||
                           shown.currentPath() == QLatin1String("/dashboard/lobby");
                }};
    }

    Pressed leagueJoin() {
        // This local `open` hides the member template `open` inside this function; it is the
        // league id used in both the route and the request path.
        constexpr int open = 1;  // entries open, 100 coins
        // A player with the game's account linked, as joining asks.
        Json account = _world.demo().account;
        account["gamer_name"] = "Demo#BR1";
        testing::waitFor(services().session.setUser(Account::fromJson(account)));
        testing::waitFor(router().navigate(QStringLiteral("/dashboard/leagues/%1").arg(open)));
        // Read right after navigation with no poll; if it is null, the `QVERIFY` inside the lambda
        // returns early, `confirm` stays null, and an empty `Pressed` follows.
        LeagueScreen* page = _world.app()->findChild<LeagueScreen*>();
        QWidget* confirm = nullptr;
        [&] {
            QVERIFY(page != nullptr);
            QTRY_VERIFY_WITH_TIMEOUT(page->state().isReady(), kWait);
            click(page->joinButton());
            QTRY_VERIFY_WITH_TIMEOUT(
                (confirm = _world.window()->findChild<QWidget*>(QStringLiteral("joinConfirmationDialog"))) != nullptr &&
                    confirm->isVisible(),
                kWait);
        }();
        if (confirm == nullptr)
            return {};
        const QPointer<LeagueScreen> shown(page);
        QWidget* window = _world.window();
        // The dialog's child named `"confirm"` is the button pressed; done once the join has
        // finished and the dialog is gone.
        return {confirm->findChild<QWidget*>(QStringLiteral("confirm")), QStringLiteral("POST"),
                QStringLiteral("/api/v1/leagues/%1/participants/").arg(open), [shown, window] {
                    return shown && !shown->state().joinAction().isRunning() &&
                           window->findChild<QWidget*>(QStringLiteral("joinConfirmationDialog")) == nullptr;
                }};
    }

private:
    static const std::vector<Row>& rows() {
        // The third field is left at `false` for the reward, `PAGAR` and withdrawal rows, so those
        // rows get only the two timed gaps.
        static const std::vector<Row> all{
            {"battle pass with coins", [](DoubleClickTest& test) { return test.battlePass(QStringLiteral("buyWithCoins")); }, true},
            {"battle pass with gems", [](DoubleClickTest& test) { return test.battlePass(QStringLiteral("buyWithGems")); }, true},
            {"battle pass reward", [](DoubleClickTest& test) { return test.rewardClaim(); }},
            {"hero with coins", [](DoubleClickTest& test) { return test.hero(true); }, true},
            {"hero with gems", [](DoubleClickTest& test) { return test.hero(false); }, true},
            {"PAGAR", [](DoubleClickTest& test) { return test.pay(); }},
            {"withdrawal", [](DoubleClickTest& test) { return test.withdrawal(); }},
            {"league join", [](DoubleClickTest& test) { return test.leagueJoin(); }, true},
        };
        return all;
    }

private Q_SLOTS:
    void initTestCase() {
        installTheme(*qApp);
        // A slide time of 0 makes snack bars appear and leave with no slide animation for every
        // test in this file.
        SnackBarMessenger::setSlideMs(0);
    }
    void init() {
        _world.start();
        _world.newWindow();
        _world.signIn();
        // The pages alone: the lobby beneath would talk to the real-time link.
        router().setPageBuilder(LobbyRoute::kName, [](const RouteData& data) {
            return new PlaceholderPage(data.def->name, pageTitle(data.def->name));
        });
        _world.showApp();
        QTRY_COMPARE_WITH_TIMEOUT(router().currentPath(), QStringLiteral("/dashboard/lobby"), kWait);
    }
    void cleanup() { _world.stop(); }

    // Five rows close their dialog and get three data rows each, and the other three get two each:
    // 5 × 3 + 3 × 2 = 21 cases.
    void oneRequestPerDoubleClick_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("gapMs");
        for (std::size_t i = 0; i < rows().size(); ++i) {
            for (const int gap : {30, 80})
                QTest::addRow("%s, %d ms", rows()[i].name, gap) << int(i) << gap;
            if (rows()[i].closesItsDialog)
                QTest::addRow("%s, as its dialog fades", rows()[i].name) << int(i) << kAsItFades;
        }
    }
    void oneRequestPerDoubleClick() {
        QFETCH(int, row);
        QFETCH(int, gapMs);
        const Pressed pressed = rows()[std::size_t(row)].open(*this);
        QVERIFY(pressed.button != nullptr && pressed.button->isVisible());
        // Zero requests before the press, so the single request counted at the end belongs to this
        // double click.
        QCOMPARE(backend().requestsTo(pressed.method, pressed.path).size(), 0);
        if (gapMs == kAsItFades)
            clickThenAgainAsItFades(router().root(), pressed.button);
        else
            clickTwice(pressed.button, std::chrono::milliseconds(gapMs));
        QTRY_VERIFY_WITH_TIMEOUT(pressed.done(), kWait);
        // A second press sends its request before it returns: none is on its way now.
        QTRY_COMPARE_WITH_TIMEOUT(requestsUnderWay(pressed.path), 0, kWait);
        // Exactly one request for the two presses; both the 30 ms and 80 ms gaps and the fading
        // case must give this count.
        QCOMPARE(backend().requestsTo(pressed.method, pressed.path).size(), 1);
    }
};

QTEST_MAIN(DoubleClickTest)
#include "tst_double_clicks.moc"
