// The coin shop's state without its widgets, over the fake back end: the packs, the cart changed
// and its coupon, the order placed and read on a stepped clock until it ends however it ends; the
// cart's refusals; an outage of the order's reads; and a cart read that a later change overtook.
#include "ui/store/coin_order_state.h"
#include "world_test.h"

#include "app_services.h"
#include "demo_store.h"
#include "demo_world.h"
#include "fake_backend.h"
#include "manual_clock.h"
#include "wait.h"

#include <QSignalSpy>
#include <QTest>

using namespace kestrova;
using namespace kestrova::testing;
using namespace std::chrono_literals;

namespace {

// Used in anOvertakenCartReadIsDropped to look up and replace the back end's handler for cart
// reads.
const QString kCart = QStringLiteral("/api/v1/shopping_cart/");
// A route pattern where :id stands for any order's id, so replacing its handler affects every
// order read; request counts use the concrete path instead.
const QString kOrders = QStringLiteral("/api/v1/orders/:id/");

}  // namespace

class CoinOrderStateTest : public WorldTest {
    Q_OBJECT
private:
    // Rebuilt in each init at the current wall time, so an order's payment window is measured from
    // the test's start.
    std::unique_ptr<ManualClock> _clock;

    DemoStore& store() const { return *DemoStore::of(backend()); }
    // Counts recorded requests of one method to one path, so a test can prove that a press or a
    // poll sent exactly so many calls, or none.
    int requests(const char* method, const QString& path) const {
        return int(backend().requestsTo(QString::fromLatin1(method), path).size());
    }
    // Gives -1 when there is no account or no coin amount, so a missing balance never passes for a
    // zero one.
    std::int64_t coinsInHeader() const {
        const auto& account = _world.services().header.account();
        return account && account->coinAmount() ? *account->coinAmount() : -1;
    }
    // An order of one 1000-coin pack, placed as the cart page places it.
    QString placedOrder() {
        CoinOrderState state(_world.services().api, _world.services().session, *_clock);
        testing::waitFor(state.changeCart(GemPack({.id = 2}), true));
        return testing::waitFor(state.placeOrder());
    }

private Q_SLOTS:
    void init() {
        _world.startSignedIn();
        // Milliseconds since the epoch times 1000 give the microseconds that
        // fromMicrosecondsSinceEpoch expects.
        _clock = std::make_unique<ManualClock>(
            *DateTime::fromMicrosecondsSinceEpoch(QDateTime::currentMSecsSinceEpoch() * 1000, false));
    }
    void cleanup() {
        _world.stop();
        _clock.reset();
    }

    // The packs, a pack put in twice and taken out once, a coupon, then the order.
    void packsCartAndOrder() {
        CoinOrderState state(_world.services().api, _world.services().session, *_clock);
        QSignalSpy packsChanged(&state, &CoinOrderState::packsChanged);
        // One load emits packsChanged once; the demo store serves four packs.
        testing::waitFor(state.loadPacks());
        QCOMPARE(packsChanged.size(), 1);
        QCOMPARE(state.packs().value()->size(), std::size_t(4));
        testing::waitFor(state.loadCart());
        QVERIFY(state.contents().isEmpty());

        // The second pack, whose id is 2, as the PATCH path checked below shows.
        const GemPack pack = state.packs().value()->at(1);
        // Started but not awaited, so the pack is still marked busy while its request runs.
        QCoro::Task<> adding = state.changeCart(pack, true);
        QVERIFY(state.busyPacks().contains(*pack.id()));
        // A second press while the change runs sends nothing.
        testing::waitFor(state.changeCart(pack, true));
        testing::waitFor(adding);
        QVERIFY(state.busyPacks().isEmpty());
        QCOMPARE(state.contents().quantityOf(pack), 1);
        QCOMPARE(requests("PATCH", QStringLiteral("/api/v1/shopping_cart/item/2/")), 1);
        // Quantity goes 1 → 2 → 1, and one pack of this kind comes to 1000 coins.
        testing::waitFor(state.changeCart(pack, true));
        testing::waitFor(state.changeCart(pack, false));
        QCOMPARE(state.contents().quantityOf(pack), 1);
        QCOMPARE(state.contents().coinAmount(), qint64(1000));

        QSignalSpy applied(&state, &CoinOrderState::couponApplied);
        testing::waitFor(state.applyCoupon(QStringLiteral("KESTROVA10")));
        QCOMPARE(applied.size(), 1);
        QVERIFY(!state.isApplyingCoupon());
        QCOMPARE(state.cart().value()->cart.couponName().value_or(QString()), QStringLiteral("KESTROVA10"));
        // A discount of 4,99 taken from a 49,90 price leaves 44,91 to pay.
        QCOMPARE(state.contents().discount().text(), QStringLiteral("4,99"));
        QCOMPARE(state.contents().totalToPay().text(), QStringLiteral("44,91"));

        const QString id = testing::waitFor(state.placeOrder());
        QVERIFY(!id.isEmpty());
        QCOMPARE(requests("POST", QStringLiteral("/api/v1/orders/")), 1);
    }

    // The store settles an order at its third read. A 30-minute window leaves time for that read;
    // a 0-minute window, with the clock already a minute on, means the order is expired at its
    // first read.
    void orderEndings_data() {
        QTest::addColumn<QString>("status");    // what the back end makes of the order
        QTest::addColumn<int>("minutesToPay");  // the offer's window
        QTest::addColumn<CoinOrderState::Ending>("ending");
        QTest::addColumn<int>("reads");
        QTest::addColumn<int>("coins");  // what the header gains
        QTest::newRow("paid at the third read") << "APPROVED" << 30 << CoinOrderState::Ending::paid << 3 << 1000;
        QTest::newRow("declined") << "DECLINED" << 30 << CoinOrderState::Ending::declined << 3 << 0;
        QTest::newRow("expired before it is paid") << "APPROVED" << 0 << CoinOrderState::Ending::expired << 1 << 0;
    }
    // Read, counted down and polled on the clock until the order ends: once, timers gone.
    void orderEndings() {
        QFETCH(QString, status);
        QFETCH(int, minutesToPay);
        QFETCH(CoinOrderState::Ending, ending);
        QFETCH(int, reads);
        QFETCH(int, coins);
        store().approveAfterReads = 3;
        store().finalStatus = status;
        store().paymentWindow = std::chrono::minutes(minutesToPay);
        const QString id = placedOrder();
        const QString path = QStringLiteral("/api/v1/orders/%1/").arg(id);
        // One minute passes before the watch, so a 30-minute window has about 29 minutes left and
        // a 0-minute one is already past due.
        _clock->advance(1min);
        // Refreshes the account so the header's balance is a baseline taken before the order can
        // pay anything.
        testing::waitFor(_world.services().user()->refresh());
        const std::int64_t before = coinsInHeader();

        CoinOrderState state(_world.services().api, _world.services().session, *_clock);
        QSignalSpy read(&state, &CoinOrderState::orderRead);
        QSignalSpy ticked(&state, &CoinOrderState::countdownTicked);
        QSignalSpy ended(&state, &CoinOrderState::ended);
        state.watchOrder(id);
        // Polling runs every 5 s of clock time: 500 ms gives one countdown tick and no read, 4500
        // ms more gives the second read, and a further 5 s gives the third, where the store's
        // final status ends the order.
        if (ending != CoinOrderState::Ending::expired) {
            QTRY_COMPARE_WITH_TIMEOUT(read.size(), 1, 30000);
            QVERIFY(state.isPolling());
            QVERIFY(state.isCountingDown());
            _clock->advance(500ms);
            QCOMPARE(ticked.size(), 1);
            // 29 minutes minus half a second lies strictly between 28 and 30.
            QVERIFY(*state.timeLeft() > 28min && *state.timeLeft() < 30min);
            _clock->advance(4500ms);
            QTRY_COMPARE_WITH_TIMEOUT(read.size(), 2, 30000);
            QCOMPARE(ended.size(), 0);
            _clock->advance(5s);
        }
        QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 1, 30000);
        QCOMPARE(int(ended.first().first().value<CoinOrderState::Ending>()), int(ending));
        QVERIFY(state.isFinished());
        // Nothing left to fall due: no later read can start.
        QCOMPARE(_clock->activeTimers(), 0);
        QVERIFY(!state.isPolling() && !state.isCountingDown());
        _clock->advance(30s);
        QVERIFY(!state.order().isLoading());
        QCOMPARE(requests("GET", path), reads);
        QCOMPARE(ended.size(), 1);

        // The header gains coins only after this reread; a paid order adds 1000 and the other
        // endings add 0.
        testing::waitFor(state.rereadAccount());
        QCOMPARE(coinsInHeader(), before + coins);
    }

    void cartRefusals_data() {
        QTest::addColumn<QString>("action");  // "coupon" or "add"
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("kind");  // Failure::Kind
        QTest::addColumn<QString>("text");
        QTest::newRow("coupon refused") << "coupon"
                                        << "/api/v1/shopping_cart/coupon/"
                                        << QByteArray(R"({"detail": "Cupom expirado."})") << 400
                                        << int(Failure::Kind::refused) << "Cupom expirado.";
        // The reply is a 200, but a pack id that is not a number makes the cart unreadable; its
        // text is left unchecked.
        QTest::newRow("a line not understood")
            << "add"
            << "/api/v1/shopping_cart/item/:id/"
            << QByteArray(R"({"total": "1.00", "items": [{"gem_pack_id": "dois", "gem_pack__price": "1.00"}]})") << 200
            << int(Failure::Kind::unreadable) << "";
    }
    // The failure is said once, the cart stays as it was and its controls come back.
    void cartRefusals() {
        QFETCH(QString, action);
        QFETCH(QString, path);
        QFETCH(QByteArray, reply);
        QFETCH(int, status);
        QFETCH(int, kind);
        QFETCH(QString, text);
        CoinOrderState state(_world.services().api, _world.services().session, *_clock);
        const GemPack pack({.id = 1});
        // A first add under the normal handler gives the cart a known state that the failure must
        // leave alone.
        testing::waitFor(state.changeCart(pack, true));
        QCOMPARE(state.contents().quantityOf(pack), 1);
        // Replaced only after that first add, so only the call under test meets the refusal.
        backend().on(QStringLiteral("PATCH"), path, [reply, status](const RecordedRequest&) {
            return FakeReply::text(reply, status, "application/json");
        });
        QSignalSpy couponFailed(&state, &CoinOrderState::couponFailed);
        QSignalSpy unreadable(&state, &CoinOrderState::cartUnreadable);
        if (action == QLatin1String("coupon"))
            testing::waitFor(state.applyCoupon(QStringLiteral("VELHO")));
        else
            testing::waitFor(state.changeCart(pack, true));
        QSignalSpy& told = action == QLatin1String("coupon") ? couponFailed : unreadable;
        // Exactly one of the two signals fires, and it is the one that belongs to the action.
        QCOMPARE(couponFailed.size() + unreadable.size(), 1);
        QCOMPARE(told.size(), 1);
        const Failure failure = told.first().first().value<Failure>();
        QCOMPARE(int(failure.kind), kind);
        if (!text.isEmpty())
            QCOMPARE(failure.text, text);
        // After the failure, the quantity is still 1, no coupon is set, and no pack or coupon
        // control stays busy.
        QCOMPARE(state.contents().quantityOf(pack), 1);
        QVERIFY(state.cart().value()->cart.couponName().value_or(QString()).isEmpty());
        QVERIFY(state.busyPacks().isEmpty());
        QVERIFY(!state.isApplyingCoupon());
    }

    // While the back end is away the order stays and the outage is said once; a good read ends
    // it, and the next outage is said again. A missing order is said at once and never polled.
    void orderOutages() {
        const QString id = placedOrder();
        CoinOrderState state(_world.services().api, _world.services().session, *_clock);
        QSignalSpy read(&state, &CoinOrderState::orderRead);
        QSignalSpy unavailable(&state, &CoinOrderState::orderUnavailable);
        state.watchOrder(id);
        QTRY_COMPARE_WITH_TIMEOUT(read.size(), 1, 30000);
        const QString code = *state.order().value()->pixCopyAndPaste();
        // The real handler is kept so that the wrapper can pass reads through once the outage
        // ends.
        const FakeBackend::Handler real = backend().handlerOf(QStringLiteral("GET"), kOrders);
        auto away = std::make_shared<bool>(true);
        backend().on(QStringLiteral("GET"), kOrders, [real, away](const RecordedRequest& request) {
            return *away ? FakeReply::json({{"detail", "Fora do ar."}}, 503) : real(request);
        });
        int reads = 1;
        // Each poll advances one 5 s interval and waits for orderRead, which fires for failed
        // reads as well as good ones.
        const auto poll = [&] {
            _clock->advance(5s);
            ++reads;
            QTRY_COMPARE_WITH_TIMEOUT(int(read.size()), reads, 30000);
        };
        poll();
        poll();
        // Two failed reads in a row report the outage only once.
        QCOMPARE(unavailable.size(), 1);
        QCOMPARE(int(unavailable.first().first().value<Failure>().kind), int(Failure::Kind::requestFailed));
        // The order shown before the outage stays, so its payment code is still there to copy.
        QCOMPARE(*state.order().value()->pixCopyAndPaste(), code);
        QVERIFY(state.isPolling());
        *away = false;
        poll();
        // A good read clears the failure, which re-arms the report: the next run of failures is
        // reported a second time.
        QVERIFY(!state.order().failure());
        *away = true;
        poll();
        poll();
        QCOMPARE(unavailable.size(), 2);

        CoinOrderState missing(_world.services().api, _world.services().session, *_clock);
        QSignalSpy missingRead(&missing, &CoinOrderState::orderRead);
        QSignalSpy missingUnavailable(&missing, &CoinOrderState::orderUnavailable);
        *away = false;
        // No such order exists in the store: the refusal comes at the first read, and polling
        // never starts.
        missing.watchOrder(QStringLiteral("ped-9999"));
        QTRY_COMPARE_WITH_TIMEOUT(missingRead.size(), 1, 30000);
        QCOMPARE(missingUnavailable.size(), 1);
        const Failure failure = missingUnavailable.first().first().value<Failure>();
        QCOMPARE(int(failure.kind), int(Failure::Kind::refused));
        QCOMPARE(failure.text, QStringLiteral("Não encontrado."));
        QVERIFY(!missing.isPolling());
    }

    // A change of the cart overtakes the read under way: the read's older cart, coming later, is
    // dropped.
    void anOvertakenCartReadIsDropped() {
        auto held = std::make_shared<FakeStream>();
        const QByteArray emptyCart(R"({"total": "0.00", "total_to_pay": "0.00", "items": []})");
        const FakeBackend::Handler real = backend().handlerOf(QStringLiteral("GET"), kCart);
        // The reply keeps the body's declared length but holds it back, so the read stays open
        // until the test writes to the stream.
        backend().on(QStringLiteral("GET"), kCart, [held, length = emptyCart.size()](const RecordedRequest&) {
            return FakeReply::streamed(held, 200, "application/json", length);
        });
        CoinOrderState state(_world.services().api, _world.services().session, *_clock);
        QSignalSpy changed(&state, &CoinOrderState::cartChanged);
        QSignalSpy cartRead(&state, &CoinOrderState::cartRead);
        QCoro::Task<> reading = state.loadCart();
        // Waits until the read has reached the back end, so the cart change below truly overtakes
        // it.
        QTRY_COMPARE_WITH_TIMEOUT(requests("GET", kCart), 1, 30000);
        const GemPack pack({.id = 3});
        testing::waitFor(state.changeCart(pack, true));
        QCOMPARE(state.contents().quantityOf(pack), 1);
        const qsizetype redraws = changed.size();

        // Writing and closing deliver the older, empty cart only after the change has landed.
        held->write(emptyCart);
        held->close();
        testing::waitFor(reading);
        // The late empty cart is dropped: the pack stays in, cartRead never fires, and cartChanged
        // gets no extra emission.
        QCOMPARE(state.contents().quantityOf(pack), 1);
        QCOMPARE(cartRead.size(), 0);
        // Nothing to redraw for a reply nobody waits for.
        QCOMPARE(changed.size(), redraws);
    }
};

QTEST_MAIN(CoinOrderStateTest)
#include "tst_coin_order_state.moc"
