// The cart page's sums and coupon, and the PIX checkout on a stepped clock against the fake back
// end's coin shop: polls until paid, one ending however replies overlap, the countdown, the QR
// picture's modules and the page reached without its order.
#include "app.h"
#include "app_router.h"
#include "app_services.h"
#include "core/api/custom_api_error.h"
#include "demo_store.h"
#include "demo_world.h"
#include "manual_clock.h"
#include "models/api/gem_pack.h"
#include "models/api/order.h"
#include "models/api/shopping_cart.h"
#include "repo/shopping_cart_repo.h"
#include "theme/vantor_aura/theme.h"
#include "ui/store/checkout_screen.h"
#include "ui/store/shopping_cart_screen.h"
#include "wait.h"
#include "widgets/feedback/snack_bar.h"
#include "widgets/form/vantor_aura_text_field.h"
#include "widgets/vantor_aura/buttons/shiny_button.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <qrencode.h>

using namespace kestrova;
using namespace kestrova::testing;
using namespace std::chrono_literals;

class StoreScreensTest : public QObject {
    Q_OBJECT
private:
    DemoWorld _world;
    std::unique_ptr<ManualClock> _clock;

    AppRouter& router() const { return _world.router(); }
    std::int64_t coinsInHeader() const {
        const auto& account = _world.services().header.account();
        return account && account->coinAmount() ? *account->coinAmount() : -1;
    }
    qsizetype orderReads(const QString& id) const {
        return _world.backend().requestsTo(QStringLiteral("GET"), QStringLiteral("/api/v1/orders/%1/").arg(id)).size();
    }

    // An order of one 1000-coin pack, made as the cart page makes it.
    QString makeOrder() {
        ShoppingCartRepository repo(_world.services().api, nullptr);
        testing::waitFor(repo.addItem(GemPack({.id = 2})));
        return *testing::waitFor(repo.createOrder()).publicId();
    }

    // The app on the lobby with the checkout of `orderId` above it, on the stepped clock.
    CheckoutScreen* openCheckout(const QString& orderId) {
        ManualClock* clock = _clock.get();
        router().setPageBuilder(CheckoutRoute::kName, [clock](const RouteData& data) {
            return new CheckoutScreen(*data.services, *data.router, data.argsAs<CheckoutRouteArgs>()->orderId, clock);
        });
        _world.showApp();
        [&] { QTRY_VERIFY_WITH_TIMEOUT(router().activeChild() != nullptr, 30000); }();
        testing::waitFor(
            router().activeChild()->replaceAll(std::vector<PageRouteInfo>{LobbyRoute(), CheckoutRoute(orderId)}));
        return _world.app()->findChild<CheckoutScreen*>();
    }

private Q_SLOTS:
    void initTestCase() {
        installTheme(*qApp);
        SnackBarMessenger::setSlideMs(0);
    }
    void init() {
        _world.start();
        _world.newWindow();
        _world.signIn();
        _clock = std::make_unique<ManualClock>(
            *DateTime::fromMicrosecondsSinceEpoch(QDateTime::currentMSecsSinceEpoch() * 1000, false));
    }
    void cleanup() {
        _world.stop();
        _clock.reset();
    }

    void printDuration_data() {
        QTest::addColumn<qint64>("ms");
        QTest::addColumn<QString>("text");
        QTest::newRow("hours left out") << qint64((3600 + 5 * 60 + 9) * 1000) << "05:09";
        QTest::newRow("under a second") << qint64(999) << "00:00";
        QTest::newRow("one minute") << qint64(60000) << "01:00";
        QTest::newRow("after the expiry") << qint64(-61000) << "00:00";
    }
    void printDuration() {
        QFETCH(qint64, ms);
        QFETCH(QString, text);
        QCOMPARE(CheckoutScreen::printDuration(std::chrono::milliseconds(ms)), text);
    }

    // Pending reads, then paid: one snack, one pop, timers gone, the header's coins up.
    void pendingThenApproved() {
        DemoStore::of(_world.backend())->approveAfterReads = 3;
        const QString id = makeOrder();
        CheckoutScreen* screen = openCheckout(id);
        QVERIFY(screen != nullptr);
        QSignalSpy finished(screen, &CheckoutScreen::finished);
        QSignalSpy read(screen, &CheckoutScreen::orderRead);
        QTRY_VERIFY_WITH_TIMEOUT(screen->order().has_value(), 30000);
        QCOMPARE(screen->countdownText(), QStringLiteral("-"));
        QVERIFY(screen->isPolling());
        _clock->advance(500ms);
        QVERIFY(screen->countdownText().startsWith(QStringLiteral("29:")));
        QCOMPARE(screen->copyCode(), DemoStore::of(_world.backend())->pixCode(id));

        // The square shows the code's own modules.
        const QImage shown = screen->qrSquare()->grab().toImage();
        const QByteArray code = screen->copyCode().toUtf8();
        QRcode* expected = QRcode_encodeString8bit(code.constData(), 0, QR_ECLEVEL_M);
        QVERIFY(expected != nullptr);
        const qreal module = qreal(shown.width()) / (expected->width + 8);
        int wrong = 0;
        for (int y = 0; y < expected->width; ++y)
            for (int x = 0; x < expected->width; ++x) {
                const QPoint centre(int((x + 4.5) * module), int((y + 4.5) * module));
                const bool dark = qGray(shown.pixel(centre)) < 128;
                wrong += dark != bool(expected->data[y * expected->width + x] & 1);
            }
        QRcode_free(expected);
        QCOMPARE(wrong, 0);

        const std::int64_t before = _world.demo().account["coin_amount"].get<std::int64_t>();
        _clock->advance(5s);
        QTRY_COMPARE_WITH_TIMEOUT(read.size(), 2, 30000);
        QCOMPARE(orderReads(id), 2);
        QCOMPARE(finished.size(), 0);
        _clock->advance(5s);
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 30000);
        QCOMPARE(_clock->activeTimers(), 0);
        QCOMPARE(coinsInHeader(), before + 1000);
        QTRY_COMPARE_WITH_TIMEOUT(router().activeChild()->describeStack(), QStringLiteral("LobbyRoute"), 30000);
        QCOMPARE(_world.snackTexts(), QStringList{QStringLiteral("Seu pagamento foi recebido")});
    }

    // Polls that fall due while a read is still under way start nothing: one read, one ending.
    void overlappingTicksGiveOnePop() {
        DemoStore::of(_world.backend())->approveAfterReads = 2;
        const QString id = makeOrder();
        CheckoutScreen* screen = openCheckout(id);
        QSignalSpy finished(screen, &CheckoutScreen::finished);
        QTRY_VERIFY_WITH_TIMEOUT(screen->order().has_value(), 30000);
        // Three polls before the event loop sees any reply.
        _clock->advance(15s);
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 30000);
        QCOMPARE(orderReads(id), 2);
        _clock->advance(30s);
        QTest::qWait(50);
        QCOMPARE(finished.size(), 1);
        QCOMPARE(orderReads(id), 2);
        QCOMPARE(router().activeChild()->describeStack(), QStringLiteral("LobbyRoute"));
        QCOMPARE(_world.snackTexts(), QStringList{QStringLiteral("Seu pagamento foi recebido")});
    }

    // A failing account read leaves the payment's result said and the page closed.
    void accountReadFailureKeepsTheResult() {
        DemoStore::of(_world.backend())->approveAfterReads = 2;
        DemoStore::of(_world.backend())->finalStatus = QStringLiteral("DECLINED");
        const QString id = makeOrder();
        CheckoutScreen* screen = openCheckout(id);
        QSignalSpy finished(screen, &CheckoutScreen::finished);
        QTRY_VERIFY_WITH_TIMEOUT(screen->order().has_value(), 30000);
        _world.backend().on(QStringLiteral("GET"), QStringLiteral("/api/v1/accounts/:id/"), [](const RecordedRequest&) {
            return FakeReply::json({{"detail", "Fora do ar."}}, 503);
        });
        _clock->advance(5s);
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 30000);
        QCOMPARE(_world.snackTexts(),
                 (QStringList{QStringLiteral("Fora do ar."), QStringLiteral("Seu pagamento foi recusado")}));
        QCOMPARE(router().activeChild()->describeStack(), QStringLiteral("LobbyRoute"));
    }

    // While the back end is away the order stays on screen and the page says so once, not at every
    // poll; a read that comes back well says nothing; the next outage is told again.
    void anOutageIsToldOnce() {
        const QString id = makeOrder();
        CheckoutScreen* screen = openCheckout(id);
        QSignalSpy read(screen, &CheckoutScreen::orderRead);
        QTRY_VERIFY_WITH_TIMEOUT(screen->order().has_value(), 30000);
        QTRY_COMPARE_WITH_TIMEOUT(read.size(), 1, 30000);
        const QString orders = QStringLiteral("/api/v1/orders/:id/");
        const FakeBackend::Handler real = _world.backend().handlerOf(QStringLiteral("GET"), orders);
        auto away = std::make_shared<bool>(true);
        _world.backend().on(QStringLiteral("GET"), orders, [real, away](const RecordedRequest& request) {
            return *away ? FakeReply::json({{"detail", "Fora do ar."}}, 503) : real(request);
        });
        const auto poll = [&](int reads) {
            _clock->advance(5s);
            QTRY_COMPARE_WITH_TIMEOUT(read.size(), reads, 30000);
        };
        poll(2);
        poll(3);
        poll(4);
        QVERIFY(screen->order().has_value());
        QVERIFY(screen->isPolling());
        QCOMPARE(_world.snackTexts(), QStringList{QStringLiteral("Não conseguimos carregar este pedido")});
        *away = false;
        poll(5);
        QVERIFY(_world.snackTexts().isEmpty());
        *away = true;
        poll(6);
        poll(7);
        QCOMPARE(_world.snackTexts(), QStringList{QStringLiteral("Não conseguimos carregar este pedido")});
    }

    void withoutItsOrderTheLobby() {
        _world.showApp();
        [&] { QTRY_VERIFY_WITH_TIMEOUT(router().activeChild() != nullptr, 30000); }();
        testing::waitFor(router().navigate(QStringLiteral("/dashboard/checkout")));
        QTRY_COMPARE_WITH_TIMEOUT(router().activeChild()->describeStack(), QStringLiteral("LobbyRoute"), 30000);
    }

    // Totals as sent, in cents: 100.10 with 90.05 to pay is a discount of exactly 10,05.
    void cartSums() {
        _world.backend().onJson(
            QStringLiteral("GET"), QStringLiteral("/api/v1/shopping_cart/"),
            {{"total", "100.10"},
             {"total_to_pay", 90.05},
             {"items", Json::array({{{"gem_pack_id", 1}, {"gem_pack__price", "50.05"}, {"gem_pack__amount", 500}},
                                    {{"gem_pack_id", "1"}, {"gem_pack__price", 50.05}}})},
             {"coupon__name", "BEMVINDO5"}});
        auto* screen = new ShoppingCartScreen(_world.services(), router());
        _world.newWindow(screen);
        QTRY_VERIFY_WITH_TIMEOUT(screen->cart().has_value(), 30000);
        QCOMPARE(screen->coinsText(), QStringLiteral("500"));
        QCOMPARE(screen->priceText(), QStringLiteral("100,10"));
        QCOMPARE(screen->discountText(), QStringLiteral("10,05"));
        QCOMPARE(screen->totalText(), QStringLiteral("90,05"));
        QCOMPARE(screen->couponField()->lineEdit()->text(), QStringLiteral("BEMVINDO5"));
    }

    void couponRefusal_data() {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("snack");
        QTest::newRow("no detail") << QByteArray(R"({"name":["Inválido."]})") << "Erro nos dados enviados";
        QTest::newRow("detail") << QByteArray(R"({"detail":"Cupom expirado."})") << "Cupom expirado.";
    }
    void couponRefusal() {
        QFETCH(QByteArray, reply);
        QFETCH(QString, snack);
        _world.backend().on(
            QStringLiteral("PATCH"), QStringLiteral("/api/v1/shopping_cart/coupon/"),
            [reply](const RecordedRequest&) { return FakeReply::text(reply, 400, "application/json"); });
        auto* screen = new ShoppingCartScreen(_world.services(), router());
        _world.newWindow(screen);
        QTRY_VERIFY_WITH_TIMEOUT(screen->cart().has_value(), 30000);
        screen->couponField()->lineEdit()->setText(QStringLiteral("XYZ"));
        screen->applyButton()->click();
        QTRY_COMPARE_WITH_TIMEOUT(
            _world.backend()
                .requestsTo(QStringLiteral("PATCH"), QStringLiteral("/api/v1/shopping_cart/coupon/"))
                .size(),
            1, 30000);
        const auto shown = [this] {
            SnackBarMessenger* messenger = SnackBarMessenger::of(_world.window(), false);
            return messenger != nullptr && messenger->current() != nullptr;
        };
        QTRY_VERIFY_WITH_TIMEOUT(shown(), 30000);
        QCOMPARE(_world.snackTexts(), QStringList{snack});
    }
};

QTEST_MAIN(StoreScreensTest)
#include "tst_store_screens.moc"
