// The battle pass page against the fake back end: the load and its failure, the rows, claims and
// their refusals, the purchase and its refusals, the header's balances, the missions panel and
// the track's scrolling.
#include "app.h"
#include "app_router.h"
#include "app_services.h"
#include "core/api/custom_api_error.h"
#include "demo_battle_pass.h"
#include "demo_world.h"
#include "models/api/season.h"
#include "router/placeholder_page.h"
#include "theme/vantor_aura/theme.h"
#include "ui/battle_pass/battle_pass_header.h"
#include "ui/battle_pass/battle_pass_screen.h"
#include "ui/battle_pass/battle_pass_state.h"
#include "ui/battle_pass/battle_pass_track.h"
#include "ui/dashboard/base_app_screen.h"
#include "wait.h"
#include "widgets/battle_pass/reward_item.h"
#include "widgets/feedback/snack_bar.h"
#include "widgets/feedback/toast.h"
#include "widgets/vantor_aura/buttons/elevated_button.h"
#include "world_test.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <ctime>

using namespace kestrova;
using namespace kestrova::testing;

namespace {

// Every wait in these tests and their helpers uses this timeout, in milliseconds (30000, so 30
// seconds).
constexpr int kWait = 30000;

// Builds a locked coin reward in which only the id, level and category vary, so that rows() can
// tell rewards apart by id alone; the amount of 10 and the status "Bloqueado" are the same for
// every reward it makes.
BattlePassReward reward(std::int64_t id, std::int64_t level, const char* category) {
    return BattlePassReward({.id = id,
                             .level = level,
                             .category = QString::fromLatin1(category),
                             .rewardType = QStringLiteral("COIN"),
                             .rewardAmount = 10,
                             .status = QStringLiteral("Bloqueado")});
}

}  // namespace

// Each test starts from the world that init() builds and cleanup() stops, so the fake replies a
// test registers, the window and the session do not carry over to the next test or data row.
class BattlePassScreenTest : public WorldTest {
    Q_OBJECT
private:

    // Reads the header's account and returns its coin amount when coins is true, otherwise its gem
    // amount; it returns -1 when no account is held or that amount is absent, which lets
    // openLoaded wait for a value of zero or more.
    std::int64_t headerBalance(bool coins) const {
        const auto& account = _world.services().header.account();
        if (!account)
            return -1;
        const auto& amount = coins ? account->coinAmount() : account->gemAmount();
        return amount ? *amount : -1;
    }
    // Finds the first BattlePassScreen anywhere under the app, and returns null while the page is
    // not open.
    BattlePassScreen* screen() const { return _world.app()->findChild<BattlePassScreen*>(); }

    // Opens the page and waits for its first load to end.
    BattlePassScreen* openLoaded() {
        // Waits until the router has finished the navigation, so the page is built before screen()
        // looks for it.
        testing::waitFor(router().navigate(AppRouter::dashboardPath(BattlePassRoute::kName)));
        BattlePassScreen* page = screen();
        // Returns null without waiting, so the caller's QVERIFY on the pointer is what fails the
        // test.
        if (page == nullptr)
            return nullptr;
        // The QTRY macros end a failing check with a plain return, which does not compile in a
        // function that returns a pointer, so each wait runs inside a void lambda; if it times
        // out, the test is marked failed and openLoaded still returns the page.
        [&] { QTRY_VERIFY_WITH_TIMEOUT(!page->state().isLoading(), kWait); }();
        // The header's first read of the account too, so that a later change is the page's own.
        [&] { QTRY_VERIFY_WITH_TIMEOUT(headerBalance(true) >= 0, kWait); }();
        return page;
    }
    // A failed QVERIFY here only leaves this helper, but the test is already marked failed; the
    // click lands 50 pixels in on each axis of the reward's icon.
    void clickReward(BattlePassScreen* page, qint64 id) {
        RewardItem* item = page->rewardItem(id);
        QVERIFY(item != nullptr && item->icon() != nullptr);
        QTest::mouseClick(item->icon(), Qt::LeftButton, {}, QPoint(50, 50));
    }
    // Returns the status of the first reward in the state with this id, or "?" when no reward has
    // it, so that a missing reward can never match an expected status.
    QString statusOf(BattlePassScreen* page, qint64 id) const {
        for (const BattlePassReward& reward : page->state().rewards())
            if (reward.id() == id)
                return reward.status();
        return QStringLiteral("?");
    }
    // Returns the first toast in the window's overlay that is not dismissed, or null when there is
    // no overlay or every toast is dismissed; the purchase tests use null to mean that no refusal
    // is on screen.
    ToastItem* toast() const {
        ToastOverlay* overlay = ToastOverlay::of(_world.window(), false);
        if (overlay == nullptr)
            return nullptr;
        for (ToastItem* item : overlay->items())
            if (!item->isDismissed())
                return item;
        return nullptr;
    }
    // Looks the button up by object name inside the purchase dialog, and gives null while no
    // dialog is open.
    VantorAuraElevatedButton* dialogButton(BattlePassScreen* page, const QString& name) const {
        return page->purchaseDialog() ? page->purchaseDialog()->findChild<VantorAuraElevatedButton*>(name) : nullptr;
    }

private Q_SLOTS:
    // Runs once, before any test of this class.
    void initTestCase() {
        // Dates on the page are local: one zone for every run.
        qputenv("TZ", "America/Sao_Paulo");
        // tzset makes the C library read TZ again after qputenv has changed it; without this call,
        // local-time conversions could keep using the previous zone.
        tzset();
        installTheme(*qApp);
        // Sets the snack bar's slide to 0 ms, so that snack texts can be checked without waiting
        // for an animation.
        SnackBarMessenger::setSlideMs(0);
    }
    // The order matters: the season reply is registered before the window opens and the user signs
    // in, so any read of the current season made during start-up already gets this reply.
    void init() {
        _world.start();
        // The season these tests read, whatever the ranking's demo season is.
        backend().onJson(QStringLiteral("GET"), QStringLiteral("/api/v1/seasons/current/"),
                         {{"id", 4},
                          {"name", "Temporada 4"},
                          {"start_date", "2026-12-01T00:00:00Z"},
                          {"end_date", "2027-01-31T23:59:59Z"},
                          {"rewards", Json::array()},
                          {"ranking", Json::array()},
                          {"logged_user", nullptr}});
        _world.newWindow();
        _world.signIn();
        // The page alone: the lobby beneath would talk to the real-time link.
        router().setPageBuilder(LobbyRoute::kName, [](const RouteData& data) {
            // Every lobby visit builds a plain placeholder page that has the lobby's name and
            // title.
            return new PlaceholderPage(data.def->name, pageTitle(data.def->name));
        });
        _world.showApp();
        // A signed-in app lands on the lobby; each test starts from that path.
        QTRY_COMPARE_WITH_TIMEOUT(router().currentPath(), QStringLiteral("/dashboard/lobby"), kWait);
    }
    void cleanup() { _world.stop(); }

    void endDate_data() {
        // Each row's season is parsed into a held Season only when it is not empty.
        QTest::addColumn<QString>("season");  // the reply's JSON; empty: no season held
        QTest::addColumn<QString>("text");
        QTest::newRow("no season") << ""
                                   << "--/--/--";
        // A season whose end date is null shows the same placeholder as no season at all.
        QTest::newRow("no end date") << R"({"id": 4, "end_date": null})"
                                     << "--/--/--";
        // 23:59:59 UTC on 31 January is 20:59:59 in São Paulo (UTC−3), still the same day, so the
        // text reads 31/01/27 in day/month/two-digit-year form.
        QTest::newRow("local day") << R"({"id": 4, "end_date": "2027-01-31T23:59:59Z"})"
                                   << "31/01/27";
        // 02:00 UTC on 1 January is 23:00 on 31 December in São Paulo, so the local day, not the
        // UTC day, is shown: 31/12/26.
        QTest::newRow("UTC next day is local today") << R"({"id": 4, "end_date": "2027-01-01T02:00:00Z"})"
                                                     << "31/12/26";
    }
    void endDate() {
        QFETCH(QString, season);
        QFETCH(QString, text);
        std::optional<Season> held;
        if (!season.isEmpty())
            held = Season::fromJson(*parseJson(season.toUtf8()));
        // passEndDateText receives either nullopt or the parsed season, never a season built from
        // empty text.
        QCOMPARE(passEndDateText(held), text);
    }

    // Free rewards by level, the first of a level only; paid ones in the order received.
    void rows() {
        // A pass with three levels: the free row has one slot per level, so its size is 3 whatever
        // the rewards are.
        const BattlePass pass(
            {.levels = {BattlePassLevel({.level = 1}), BattlePassLevel({.level = 2}), BattlePassLevel({.level = 3})}});
        // Tracing the free rewards: level 1 gets id 3; level 2 has none; level 3 gets id 1, the
        // first of that level in the list, and id 4 is dropped. The paid ids 2, 5 and 6 keep the
        // order of the list, whatever their levels.
        const std::vector<BattlePassReward> rewards = {reward(1, 3, "FREE"), reward(2, 1, "PAID"),
                                                       reward(3, 1, "FREE"), reward(4, 3, "FREE"),
                                                       reward(5, 3, "PAID"), reward(6, 2, "PAID")};
        const auto free = freeRewardRow(pass, rewards);
        QCOMPARE(free.size(), std::size_t(3));
        QCOMPARE(free[0]->id(), 3);
        // Level 2's slot is empty (nullopt) rather than missing, so the slots stay lined up with
        // the levels.
        QVERIFY(!free[1].has_value());
        QCOMPARE(free[2]->id(), 1);
        // The paid row holds rewards rather than optionals: it has no slot per level and no empty
        // slots.
        const auto paid = paidRewardRow(rewards);
        QCOMPARE(paid.size(), std::size_t(3));
        QCOMPARE(paid[0].id(), 2);
        QCOMPARE(paid[1].id(), 5);
        QCOMPARE(paid[2].id(), 6);
    }

    // The spinner first, then the pass with the season's end and the offer of the paid track.
    void loads() {
        testing::waitFor(router().navigate(AppRouter::dashboardPath(BattlePassRoute::kName)));
        BattlePassScreen* page = screen();
        QVERIFY(page != nullptr);
        // Checked right after the navigation returns, before the load's replies have been handled:
        // the state is still loading and the "loading" child is on the page.
        QVERIFY(page->state().isLoading());
        QVERIFY(page->findChild<QWidget*>(QStringLiteral("loading")) != nullptr);
        QTRY_VERIFY_WITH_TIMEOUT(!page->state().isLoading(), kWait);
        // The season's value is waited for on its own, after loading has ended.
        QTRY_VERIFY_WITH_TIMEOUT(page->state().season().value().has_value(), kWait);
        // These counts are those of the demo pass and its missions.
        QCOMPARE(page->state().rewards().size(), std::size_t(19));
        QCOMPARE(page->state().missions().size(), std::size_t(5));
        auto* end = page->findChild<QLabel*>(QStringLiteral("passEnd"));
        QVERIFY(end != nullptr);
        QCOMPARE(end->text(), QStringLiteral("Termina em 31/01/27"));
        // The label expects "Temporada 3", not the "Temporada 4" that init() registered for the
        // current-season reply.
        QCOMPARE(page->findChild<QLabel*>(QStringLiteral("passSeason"))->text(), QStringLiteral("Temporada 3"));
        // Without the paid pass, the offer ("getPass") and the paid track's lock are shown and the
        // premium badge is not.
        QVERIFY(page->findChild<QWidget*>(QStringLiteral("getPass")) != nullptr);
        QVERIFY(page->findChild<QWidget*>(QStringLiteral("premiumBadge")) == nullptr);
        QVERIFY(page->findChild<QWidget*>(QStringLiteral("paidLock")) != nullptr);
        // Level 7 has no free reward: its cell is empty.
        QVERIFY(page->rewardItem(8) != nullptr);
        // The pass is read exactly once during the page's load.
        QCOMPARE(backend().requestsTo(QStringLiteral("GET"), QStringLiteral("/api/v1/seasons/current/pass/")).size(),
                 1);
        // A load that succeeds shows no snack.
        QVERIFY(_world.snackTexts().isEmpty());
    }

    void loadFailure() {
        // Makes the demo pass's reads fail; openLoaded still returns the page, because loading
        // ends even when it fails.
        DemoBattlePass::of(backend())->failReads = true;
        BattlePassScreen* page = openLoaded();
        QVERIFY(page != nullptr);
        // After the failed read, the state holds no pass.
        QVERIFY(!(page->state().pass() != nullptr));
        QVERIFY(page->findChild<QLabel*>(QStringLiteral("loadFailed")) != nullptr);
        // The missions panel stays hidden when there is no pass.
        QVERIFY(!page->missionsPanel()->isVisible());
        // Exactly one snack is shown, the load's failure.
        QCOMPARE(_world.snackTexts(), QStringList{QStringLiteral("Erro ao carregar os dados do Passe de Batalha.")});
    }

    // The tile spins while its claim runs, turns obtained, and the header shows the coins.
    void claim() {
        BattlePassScreen* page = openLoaded();
        QVERIFY(page != nullptr);
        // The balance is taken after openLoaded, so the header's first read is already in it.
        const std::int64_t coins = headerBalance(true);
        QCOMPARE(statusOf(page, 3), QStringLiteral("Disponível"));
        // The spy is made before the click, so it cannot miss the claim's end.
        QSignalSpy ended(&page->state(), &BattlePassState::claimEnded);
        clickReward(page, 3);
        // Checked before the event loop turns: the claim is marked as running at once, and the
        // icon shows a spinner and takes no further clicks.
        QVERIFY(page->state().claimingRewardIds().contains(3));
        QVERIFY(page->rewardItem(3)->icon()->spinner() != nullptr);
        QVERIFY(!page->rewardItem(3)->icon()->isClickable());
        QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 1, kWait);
        QCOMPARE(statusOf(page, 3), QStringLiteral("Reivindicado"));
        QVERIFY(page->state().claimingRewardIds().isEmpty());
        QCOMPARE(page->rewardItem(3)->icon()->status(), RewardStatus::obtained);
        // The header shows the account as it is after the claim, without a reload of the page.
        QCOMPARE(headerBalance(true), coins + 150);
        QCOMPARE(
            backend()
                .requestsTo(QStringLiteral("POST"), QStringLiteral("/api/v1/seasons/current/pass/rewards/3/claim/"))
                .size(),
            1);
        QVERIFY(_world.snackTexts().isEmpty());
        // Nothing is read again.
        QCOMPARE(
            backend().requestsTo(QStringLiteral("GET"), QStringLiteral("/api/v1/seasons/current/pass/rewards/")).size(),
            1);
    }

    void claimRefused_data() {
        // Only the first field's first message is shown; a bare detail, an empty field list or a
        // body that is not JSON all fall back to the same general message.
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("snack");
        QTest::newRow("detail only") << 400 << R"({"detail": "Recompensa indisponível."})"
                                     << "Erro ao resgatar recompensa.";
        QTest::newRow("field errors: the first") << 400 << R"({"reward": ["Já resgatada."], "level": ["Baixo."]})"
                                                 << "Já resgatada.";
        QTest::newRow("empty field errors") << 400 << R"({"reward": []})"
                                            << "Erro ao resgatar recompensa.";
        QTest::newRow("server failure") << 500 << "falhou"
                                        << "Erro ao resgatar recompensa.";
    }
    // The override is registered after the load, so only claims reach it; ":id" makes it answer a
    // claim for any reward.
    void claimRefused() {
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(QString, snack);
        BattlePassScreen* page = openLoaded();
        QVERIFY(page != nullptr);
        const std::int64_t coins = headerBalance(true);
        backend().on(QStringLiteral("POST"), QStringLiteral("/api/v1/seasons/current/pass/rewards/:id/claim/"),
                     [status, body](const RecordedRequest&) {
                         const std::optional<Json> json = parseJson(body.toUtf8());
                         // A body that parses as JSON is sent as JSON; anything else, such as
                         // "falhou", is sent as plain text.
                         return json ? FakeReply::json(*json, status) : FakeReply::text(body.toUtf8(), status);
                     });
        QSignalSpy ended(&page->state(), &BattlePassState::claimEnded);
        clickReward(page, 3);
        QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 1, kWait);
        // The refusal yields exactly one snack, with the expected text.
        QCOMPARE(_world.snackTexts(), QStringList{snack});
        // The tile is restored: still available, no claim marked as running, clickable again, and
        // the balance unchanged.
        QCOMPARE(statusOf(page, 3), QStringLiteral("Disponível"));
        QVERIFY(page->state().claimingRewardIds().isEmpty());
        QVERIFY(page->rewardItem(3)->icon()->isClickable());
        QCOMPARE(headerBalance(true), coins);
    }

    // The claim went through but the account could not be read again: reported as the claim's
    // failure, the tile as it was until the next load.
    void claimWithoutAccountRefresh() {
        // openLoaded has already waited for the header's first account read, so only reads made
        // after the claim meet the failing reply.
        BattlePassScreen* page = openLoaded();
        QVERIFY(page != nullptr);
        // ":id" matches the account read of any account id.
        backend().on(QStringLiteral("GET"), QStringLiteral("/api/v1/accounts/:id/"),
                     [](const RecordedRequest&) { return FakeReply::text("falhou", 500); });
        QSignalSpy ended(&page->state(), &BattlePassState::claimEnded);
        clickReward(page, 4);
        QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 1, kWait);
        const QStringList snacks = _world.snackTexts();
        // Only the last snack must be the claim's failure; earlier snacks are not checked.
        QVERIFY(!snacks.isEmpty());
        QCOMPARE(snacks.last(), QStringLiteral("Erro ao resgatar recompensa."));
        // Although the claim's POST got through, the tile keeps "Disponível".
        QCOMPARE(statusOf(page, 4), QStringLiteral("Disponível"));
    }

    void purchaseRefused_data() {
        // Every row expects the same toast title; the description varies. A 400 with a detail
        // gives a shortage text that depends on the button pressed; a field error gives its first
        // message; an empty field list gives the shortage text again; a 500 or a reply that is not
        // JSON gives the general error text.
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("description");
        const QString refused = QStringLiteral("Erro ao comprar o passe");
        QTest::newRow("coins short") << "buyWithCoins" << 400 << R"({"detail": "Saldo insuficiente."})" << refused
                                     << "Você não tem moedas suficientes.";
        QTest::newRow("gems short") << "buyWithGems" << 400 << R"({"detail": "Saldo insuficiente."})" << refused
                                    << "Você não tem gemas suficientes.";
        QTest::newRow("field error") << "buyWithGems" << 400 << R"({"currency": ["Moeda inválida."]})" << refused
                                     << "Moeda inválida.";
        QTest::newRow("empty field errors")
            << "buyWithCoins" << 400 << R"({"currency": []})" << refused << "Você não tem moedas suficientes.";
        QTest::newRow("server failure") << "buyWithCoins" << 500 << R"({"detail": "Erro interno."})" << refused
                                        << "Ops, tivemos um erro";
        QTest::newRow("unreadable reply")
            << "buyWithCoins" << 502 << "<html>bad gateway</html>" << refused << "Ops, tivemos um erro";
    }
    void purchaseRefused() {
        QFETCH(QString, button);
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(QString, title);
        QFETCH(QString, description);
        BattlePassScreen* page = openLoaded();
        QVERIFY(page != nullptr);
        const std::int64_t coins = headerBalance(true);
        // A body that does not parse, such as the HTML of the 502 row, is sent with a text/html
        // content type.
        backend().on(QStringLiteral("POST"), QStringLiteral("/api/v1/seasons/current/pass/buy/"),
                     [status, body](const RecordedRequest&) {
                         const std::optional<Json> json = parseJson(body.toUtf8());
                         return json ? FakeReply::json(*json, status)
                                     : FakeReply::text(body.toUtf8(), status, "text/html");
                     });
        page->openPurchaseDialog();
        // The dialog's buttons may appear only after the event loop turns, so their creation is
        // waited for.
        QTRY_VERIFY_WITH_TIMEOUT(dialogButton(page, button) != nullptr, kWait);
        QSignalSpy ended(&page->state(), &BattlePassState::purchaseEnded);
        dialogButton(page, button)->click();
        QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 1, kWait);
        // purchaseEnded's first argument is false for a refused purchase.
        QCOMPARE(ended.first().first().toBool(), false);
        ToastItem* shown = toast();
        QVERIFY(shown != nullptr);
        QCOMPARE(shown->title(), title);
        // The description is read from the label named "purchaseFailure" inside the toast, not
        // from the toast's title.
        auto* text = shown->findChild<QLabel*>(QStringLiteral("purchaseFailure"));
        QVERIFY(text != nullptr);
        QCOMPARE(text->text(), description);
        // The dialog stays, its buttons ready again; nothing else said, nothing reloaded.
        QVERIFY(page->purchaseDialog() != nullptr);
        // A non-null onPressed means the button is ready to be pressed again.
        QVERIFY(dialogButton(page, button)->params().onPressed != nullptr);
        QVERIFY(_world.snackTexts().isEmpty());
        QCOMPARE(headerBalance(true), coins);
        // A single GET of the pass, the one from the load, shows the page was not reloaded after
        // the refusal.
        QCOMPARE(backend().requestsTo(QStringLiteral("GET"), QStringLiteral("/api/v1/seasons/current/pass/")).size(),
                 1);
    }

    // A double click on either price buys once: one request, the word of success and no word of
    // a refusal beside it.
    void aDoubleClickBuysOnce_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("currency");
        // The currency column is the value the purchase request must carry for that button.
        QTest::newRow("coins") << "buyWithCoins" << "coin";
        QTest::newRow("gems") << "buyWithGems" << "gem";
    }
    void aDoubleClickBuysOnce() {
        QFETCH(QString, button);
        QFETCH(QString, currency);
        BattlePassScreen* page = openLoaded();
        QVERIFY(page != nullptr);
        page->openPurchaseDialog();
        // The button must be visible as well as created, so that the mouse clicks are delivered to
        // it.
        QTRY_VERIFY_WITH_TIMEOUT(dialogButton(page, button) != nullptr && dialogButton(page, button)->isVisible(),
                                 kWait);
        QSignalSpy ended(&page->state(), &BattlePassState::purchaseEnded);
        VantorAuraElevatedButton* price = dialogButton(page, button);
        // Both clicks before the event loop turns: the second finds the purchase running.
        QTest::mouseClick(price, Qt::LeftButton, {}, price->rect().center());
        // This second click arrives while the first purchase is still running, so it must not send
        // a second request.
        QTest::mouseClick(price, Qt::LeftButton, {}, price->rect().center());
        QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 1, kWait);
        // purchaseEnded fires once, and with true, for the one purchase.
        QCOMPARE(ended.first().first().toBool(), true);
        QTRY_VERIFY_WITH_TIMEOUT(page->purchaseDialog() == nullptr, kWait);
        const QList<RecordedRequest> buys =
            backend().requestsTo(QStringLiteral("POST"), QStringLiteral("/api/v1/seasons/current/pass/buy/"));
        QCOMPARE(buys.size(), 1);
        // The body names the currency of the button that was clicked.
        QVERIFY(buys.first().json() == Json({{"currency", currency.toStdString()}}));
        // Success shows exactly one snack and no refusal toast.
        QCOMPARE(_world.snackTexts(), QStringList{QStringLiteral("Passe de batalha adquirido com sucesso!")});
        QVERIFY(toast() == nullptr);
    }

    // Bought with coins: the page reloads, the dialog closes, the premium badge replaces the
    // offer, and the header shows the balance the purchase left.
    void purchase() {
        BattlePassScreen* page = openLoaded();
        QVERIFY(page != nullptr);
        // Both balances are taken before the purchase, so the test can show that only the coins
        // changed.
        const std::int64_t coins = headerBalance(true);
        const std::int64_t gems = headerBalance(false);
        page->openPurchaseDialog();
        QTRY_VERIFY_WITH_TIMEOUT(dialogButton(page, QStringLiteral("buyWithCoins")) != nullptr, kWait);
        QSignalSpy ended(&page->state(), &BattlePassState::purchaseEnded);
        // click() triggers the button directly, without mouse events.
        dialogButton(page, QStringLiteral("buyWithCoins"))->click();
        QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 1, kWait);
        QCOMPARE(ended.first().first().toBool(), true);
        const QList<RecordedRequest> buys =
            backend().requestsTo(QStringLiteral("POST"), QStringLiteral("/api/v1/seasons/current/pass/buy/"));
        QCOMPARE(buys.size(), 1);
        QVERIFY(buys.first().json() == Json({{"currency", "coin"}}));
        QTRY_VERIFY_WITH_TIMEOUT(page->purchaseDialog() == nullptr, kWait);
        // After the reload, the player's progress has the paid pass, and the badge takes the place
        // of the offer and the lock.
        QVERIFY(page->state().pass()->playerProgress().hasPaidPass());
        QVERIFY(page->findChild<QWidget*>(QStringLiteral("premiumBadge")) != nullptr);
        QVERIFY(page->findChild<QWidget*>(QStringLiteral("getPass")) == nullptr);
        QVERIFY(page->findChild<QWidget*>(QStringLiteral("paidLock")) == nullptr);
        // Reward 12 reads "Disponível" after the reload.
        QCOMPARE(statusOf(page, 12), QStringLiteral("Disponível"));
        // The header's balance may change only after its own read, so it is waited for; the coins
        // drop by 1200 and the gems stay as they were.
        QTRY_COMPARE_WITH_TIMEOUT(headerBalance(true), coins - 1200, kWait);
        QCOMPARE(headerBalance(false), gems);
        QVERIFY(toast() == nullptr);
        // The level decorator is fetched without the session's token.
        QTRY_VERIFY_WITH_TIMEOUT(
            !backend().requestsTo(QStringLiteral("GET"), QStringLiteral("/media/battle-pass/decorator.png")).isEmpty(),
            kWait);
        // Every request for the decorator, not just the first one, must lack an Authorization
        // header.
        for (const RecordedRequest& request :
             backend().requestsTo(QStringLiteral("GET"), QStringLiteral("/media/battle-pass/decorator.png")))
            QVERIFY(!request.hasHeader("Authorization"));
    }

    void closeButtonAndOutsideClose() {
        BattlePassScreen* page = openLoaded();
        QVERIFY(page != nullptr);
        page->openPurchaseDialog();
        QTRY_VERIFY_WITH_TIMEOUT(dialogButton(page, QStringLiteral("closePurchase")) != nullptr, kWait);
        // The close button shuts the dialog; the dialog is then opened again to try the second way
        // of closing it.
        dialogButton(page, QStringLiteral("closePurchase"))->click();
        QTRY_VERIFY_WITH_TIMEOUT(page->purchaseDialog() == nullptr, kWait);
        page->openPurchaseDialog();
        // The click needs the dialog to be shown, not just created.
        QTRY_VERIFY_WITH_TIMEOUT(page->purchaseDialog() != nullptr && page->purchaseDialog()->isVisible(), kWait);
        // A click at (5, 5) of the dialog widget closes it as well.
        QTest::mouseClick(page->purchaseDialog(), Qt::LeftButton, {}, QPoint(5, 5));
        QTRY_VERIFY_WITH_TIMEOUT(page->purchaseDialog() == nullptr, kWait);
        // Neither way of closing sends a purchase request.
        QVERIFY(backend()
                    .requestsTo(QStringLiteral("POST"), QStringLiteral("/api/v1/seasons/current/pass/buy/"))
                    .isEmpty());
    }

    void missionsPanel() {
        BattlePassScreen* page = openLoaded();
        QVERIFY(page != nullptr);
        QWidget* panel = page->missionsPanel();
        QVERIFY(panel->isVisible());
        // The sizes are waited for with QTRY, because the panel may reach them only after the
        // event loop has turned.
        QTRY_COMPARE_WITH_TIMEOUT(panel->size(), QSize(286, 182), kWait);
        auto* toggle = panel->findChild<QAbstractButton*>(QStringLiteral("missionsToggle"));
        QVERIFY(toggle != nullptr);
        toggle->click();
        // The toggle sets the expanded flag at once, while the size follows later.
        QVERIFY(page->state().missionsExpanded());
        QTRY_COMPARE_WITH_TIMEOUT(panel->size(), QSize(400, 620), kWait);
        auto* dim = page->findChild<QWidget*>(QStringLiteral("missionsDim"));
        QVERIFY(dim != nullptr && dim->isVisible());
        // A click near the top-right of the dim collapses the panel and hides the dim before this
        // call returns.
        QTest::mouseClick(dim, Qt::LeftButton, {}, QPoint(dim->width() - 10, 10));
        QVERIFY(!page->state().missionsExpanded());
        QVERIFY(!dim->isVisible());
        QTRY_COMPARE_WITH_TIMEOUT(panel->size(), QSize(286, 182), kWait);
    }

    // The collapsed missions panel covers nothing of the track: below it when the page has the
    // room, beside it when the page is as short as the main window.
    void missionsPanelKeepsTheTrackInSight_data() {
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("beside");
        // At 768 pixels high, the panel must sit beside the track; at 1200 it fits below, with no
        // inset.
        QTest::newRow("the main window") << 768 << true;
        QTest::newRow("a tall window") << 1200 << false;
    }
    void missionsPanelKeepsTheTrackInSight() {
        QFETCH(int, height);
        QFETCH(bool, beside);
        // The window is resized before the page opens, so the first layout already has this
        // height.
        _world.window()->resize(1280, height);
        BattlePassScreen* page = openLoaded();
        QVERIFY(page != nullptr);
        QTRY_COMPARE_WITH_TIMEOUT(page->height(), height, kWait);
        QWidget* panel = page->missionsPanel();
        QTRY_COMPARE_WITH_TIMEOUT(panel->size(), QSize(286, 182), kWait);
        QWidget* track = page->trackPanel();
        // The track's rectangle is taken in the page's coordinates, so that it can be compared
        // with the panel's geometry.
        const auto trackRect = [&] { return QRect(track->mapTo(page, QPoint(0, 0)), track->size()); };
        QTRY_VERIFY_WITH_TIMEOUT(!trackRect().intersects(panel->geometry()), kWait);
        // Beside means that the track's left edge lies to the right of the panel's right edge, and
        // only then does the track get an inset.
        QCOMPARE(trackRect().left() > panel->geometry().right(), beside);
        QCOMPARE(page->trackInset() > 0, beside);
    }

    // The page is see-through: the frame's background, platform and hero show blurred beneath it,
    // drawn again only when the frame changes.
    void theFrameShowsBeneath() {
        // The heroes' file as the program's start-up leaves it.
        testing::waitFor(_world.services().heroes.prefetch());
        // The page opens after the heroes' file has been read, as it would be at start-up.
        BattlePassScreen* page = openLoaded();
        QVERIFY(page != nullptr);
        auto* frame = _world.app()->findChild<BaseAppScreen*>();
        QVERIFY(frame != nullptr);
        QSignalSpy changed(frame, &BaseAppScreen::backdropChanged);
        // The still backdrop is an image the size of the whole frame.
        const QImage before = frame->stillBackdrop();
        QCOMPARE(before.size(), frame->size());
        // A copy of the demo account with another equipped hero; setting it must emit
        // backdropChanged exactly once and change the image.
        Json account = _world.demo().account;
        account["equipped_hero"] = {
            {"id", 90}, {"hero", {{"id", 3}, {"name", "Ronin"}, {"artboard_name", "Ronin"}, {"is_owned", true}}}};
        _world.services().user()->setAccount(Account::fromJson(account));
        QCOMPARE(changed.size(), 1);
        QVERIFY(frame->stillBackdrop() != before);
        // Another page moves the hero: the backdrop follows.
        testing::waitFor(router().navigate(AppRouter::dashboardPath(LobbyRoute::kName)));
        // Going to another page emits the signal a second time.
        QCOMPARE(changed.size(), 2);
    }

    void trackScrolls() {
        BattlePassScreen* page = openLoaded();
        QVERIFY(page != nullptr);
        QScrollBar* bar = page->track()->horizontalScrollBar();
        // The scroll bar is always shown.
        QCOMPARE(page->track()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        // The track's content is 11 × 112 = 1232 pixels wide.
        QCOMPARE(page->track()->widget()->width(), 11 * 112);
        QCOMPARE(bar->value(), 0);
        // Scrolling left from 0 must leave the bar at 0; posted events and deferred deletes are
        // flushed first, so that any scroll step the call starts gets a chance to run.
        page->scrollRewards(-224);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QTRY_COMPARE_WITH_TIMEOUT(bar->value(), 0, kWait);
        auto* right = page->findChild<QAbstractButton*>(QStringLiteral("scrollRight"));
        QVERIFY(right != nullptr);
        right->click();
        // One press of the right button moves the bar by 224, or to the maximum when that is less.
        QTRY_COMPARE_WITH_TIMEOUT(bar->value(), std::min(224, bar->maximum()), kWait);
        // Step by step to the end: each step runs from where the track stands.
        for (int i = 0; i < 10 && bar->value() < bar->maximum(); ++i) {
            // Each target is worked out from where the bar stands now and clamped to the maximum,
            // for at most 10 steps; for example, a value of 448 with a maximum of 600 gives 600.
            const int next = std::min(bar->value() + 224, bar->maximum());
            page->scrollRewards(224);
            QTRY_COMPARE_WITH_TIMEOUT(bar->value(), next, kWait);
        }
        // The loop must have reached the end of the track.
        QCOMPARE(bar->value(), bar->maximum());
        // A rebuild (a claim's end) keeps the track where it was.
        const int kept = bar->value();
        QSignalSpy ended(&page->state(), &BattlePassState::claimEnded);
        // The claim happens while the track is scrolled to the end.
        clickReward(page, 3);
        QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 1, kWait);
        // The scroll bar is fetched again rather than through bar, so the check reads whatever bar
        // the track has once the claim has ended.
        QCOMPARE(page->track()->horizontalScrollBar()->value(), kept);
    }
};

// Creates the QApplication that the widget tests need and runs every private slot in order.
QTEST_MAIN(BattlePassScreenTest)
#include "tst_battle_pass_screen.moc"
