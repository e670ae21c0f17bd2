// The cart page's sums and coupon, and the PIX checkout on a stepped clock against the fake back
// end's coin shop: polls until paid, one ending however replies overlap, the countdown, the QR
// picture's modules and the page reached without its order.
#include "app.h"
#include "app_router.h"
#include "app_services.h"
#include "core/api/custom_api_error.h"
#include "demo_store.h"
#include "demo_world.h"
#include "fake_backend.h"
#include "manual_clock.h"
#include "models/api/gem_pack.h"
#include "models/api/order.h"
#include "models/api/shopping_cart.h"
#include "picture_bombs.h"
#include "repo/shopping_cart_repo.h"
#include "test_support.h"
#include "theme/vantor_aura/theme.h"
#include "ui/lobby/lobby_screen.h"
#include "ui/store/checkout_screen.h"
#include "ui/store/coin_purchase_screen.h"
#include "ui/store/shopping_cart_screen.h"
#include "double_press.h"
#include "wait.h"
#include "widgets/animated_value.h"
#include "widgets/feedback/snack_bar.h"
#include "widgets/form/vantor_aura_text_field.h"
#include "widgets/remote_picture.h"
#include "widgets/vantor_aura/buttons/elevated_button.h"
#include "widgets/vantor_aura/buttons/shiny_button.h"
#include "widgets/vantor_aura/sliced_corner_container.h"
#include "world_test.h"

#include <QApplication>
#include <QEnterEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <qrencode.h>

using namespace kestrova;
using namespace kestrova::testing;
using namespace std::chrono_literals;

class StoreScreensTest : public WorldTest {
    Q_OBJECT
private:
    std::unique_ptr<ManualClock> _clock;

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

    // The coin packs on their own, with every pack's card built.
    CoinPurchaseScreen* openPacks(std::size_t packs = 4) {
        // The heroes' file as the program's start-up leaves it: the placeholder hero is drawn from it.
        testing::waitFor(_world.services().heroes.prefetch());
        auto* screen = new CoinPurchaseScreen(_world.services(), router());
        _world.newWindow(screen);
        [&] {
            QTRY_COMPARE_WITH_TIMEOUT(screen->packs().size(), packs, 30000);
            QVERIFY(screen->packCard(int(packs) - 1) != nullptr);
        }();
        return screen;
    }
    qsizetype pictureReads() const {
        qsizetype reads = 0;
        for (const RecordedRequest& request : _world.backend().requests())
            reads += request.path.startsWith(QStringLiteral("/media/gem-packs/"));
        return reads;
    }
    static QByteArray png(QSize size) {
        QImage image(size, QImage::Format_ARGB32);
        image.fill(0xffcc9900);
        return FakeReply::pngBytes(image);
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
        // Nothing left to fall due: no later poll can start a read.
        QCOMPARE(_clock->activeTimers(), 0);
        _clock->advance(30s);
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
        // The lobby beneath reads the account as it starts; only the checkout's read may meet the failure.
        // The lobby is the one on the stack: the one the app opened on may not be gone yet.
        const QString accountPath = QStringLiteral("/api/v1/accounts/%1/").arg(_world.demo().account["id"].get<int>());
        auto* lobby = qobject_cast<LobbyScreen*>(router().activeChild()->stack().front()->page.data());
        QVERIFY(lobby != nullptr);
        QTRY_VERIFY(!_world.backend().requestsTo(QStringLiteral("GET"), accountPath).isEmpty() && !lobby->isLoading());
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

    // --- the coin packs ---

    // A pack's picture comes from its address: the placeholder hero stands in while it loads and
    // for good when it cannot be had.
    void packPictures_data() {
        QTest::addColumn<QString>("address");  // "%1" is the back end's own address
        QTest::addColumn<bool>("shown");
        QTest::newRow("served") << "%1/media/gem-packs/1.png" << true;
        QTest::newRow("missing on the server") << "%1/media/nothing.png" << false;
        QTest::newRow("not a picture") << "%1/api/v1/gem_packs/" << false;
        QTest::newRow("no address") << "" << false;
        QTest::newRow("plain http elsewhere") << "http://cdn.kestrova.gg/1.png" << false;
    }
    void packPictures() {
        QFETCH(QString, address);
        QFETCH(bool, shown);
        const QString url = address.arg(_world.backend().baseUrl());
        _world.backend().onJson(
            QStringLiteral("GET"), QStringLiteral("/api/v1/gem_packs/"),
            {{"count", 1},
             {"next", nullptr},
             {"previous", nullptr},
             {"results", Json::array({{{"id", 1},
                                       {"amount", 500},
                                       {"price", "24.90"},
                                       {"image_url", url.isEmpty() ? Json() : Json(url.toStdString())}}})}});
        auto held = std::make_shared<FakeStream>();
        _world.backend().on(QStringLiteral("GET"), QStringLiteral("/media/gem-packs/:name"),
                            [held](const RecordedRequest&) { return FakeReply::streamed(held, 200, "image/png"); });
        CoinPurchaseScreen* screen = openPacks(1);
        CoinPackCard* card = screen->packCard(0);
        QVERIFY(card->showsPlaceholder());
        QVERIFY(!card->pictureRect().isEmpty());
        held->write(png(QSize(300, 200)));
        held->close();
        // Read on a worker: the picture comes a little after its bytes.
        QTRY_VERIFY_WITH_TIMEOUT(card->image()->state() == RemoteImage::State::failed ||
                                     card->image()->state() == RemoteImage::State::empty || !card->showsPlaceholder(),
                                 30000);
        QCOMPARE(card->showsPlaceholder(), !shown);
        // The card's width, in the picture's own proportions.
        QCOMPARE(card->pictureRect().width(), 286.0);
        if (shown)
            QCOMPARE(card->pictureRect().height(), 286.0 * 200 / 300);
    }

    // A pack's picture is kept at the size it is drawn, and only the part the card shows, read on a
    // worker: an 8190×4090 PNG shows (its red upper half on the card), in far less than 16 MB; what
    // is not a PNG or a JPEG within the reader's budgets leaves the placeholder.
    void packPicturesAreKeptAtTheShownSize_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QSize>("kept");  // empty: the placeholder stays
        QTest::newRow("taller than the card") << plainPng(300, 3000) << QSize(315, 375);
        QTest::newRow("an 8190x4090 PNG") << bandedPng(8190, 4090, 0xffff0000, 0xff0000ff) << QSize(315, 157);
        QTest::newRow("an SVG named .png") << dashedSvg() << QSize();
        QTest::newRow("past the pixel budget") << pngHeaderOnly(12000, 12000) << QSize();
    }
    void packPicturesAreKeptAtTheShownSize() {
        QFETCH(QByteArray, bytes);
        QFETCH(QSize, kept);
        const QString url = _world.backend().baseUrl() + QStringLiteral("/media/gem-packs/big.png");
        _world.backend().onJson(
            QStringLiteral("GET"), QStringLiteral("/api/v1/gem_packs/"),
            {{"count", 1},
             {"next", nullptr},
             {"previous", nullptr},
             {"results",
              Json::array({{{"id", 1}, {"amount", 500}, {"price", "24.90"}, {"image_url", url.toStdString()}}})}});
        _world.backend().on(QStringLiteral("GET"), QStringLiteral("/media/gem-packs/:name"),
                            [bytes](const RecordedRequest&) { return FakeReply::text(bytes, 200, "image/png"); });
        CoinPurchaseScreen* screen = openPacks(1);
        CoinPackCard* card = screen->packCard(0);
        QTRY_VERIFY_WITH_TIMEOUT(card->image()->state() == RemoteImage::State::failed || !card->showsPlaceholder(),
                                 30000);
        QCOMPARE(card->showsPlaceholder(), kept.isEmpty());
        if (kept.isEmpty()) {
            QVERIFY(card->keptPictureSize().width() <= 286);
            return;
        }
        QCOMPARE(card->keptPictureSize(), kept);
        const QSize decoded = card->image()->decoded().size();
        QVERIFY(qint64(decoded.width()) * decoded.height() * 4 < 16 * 1024 * 1024);
        if (bytes.startsWith("\x89PNG") && kept.height() < 200) {
            const QColor top = card->grab().toImage().pixelColor(143, 20);
            QVERIFY2(top.red() > 2 * top.blue() && top.red() > 60, qPrintable(top.name()));
        }
    }

    // Under the pointer a card brightens and its picture grows toward the corner over 300 ms; a
    // change of the cart keeps the cards and their pictures.
    void packCardsHoverAndStay() {
        CoinPurchaseScreen* screen = openPacks();
        CoinPackCard* card = screen->packCard(0);
        QTRY_VERIFY_WITH_TIMEOUT(!card->showsPlaceholder(), 30000);
        QCOMPARE(card->opacity(), 0.8);
        QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), QPointF(10, 10));
        QApplication::sendEvent(card, &enter);
        QVERIFY(card->hover()->isRunning());
        QCOMPARE(card->hover()->durationMs(), 300);
        card->hover()->finish();
        QCOMPARE(card->opacity(), 1.0);
        QCOMPARE(card->pictureRect().topLeft(), QPointF(-14, -20));
        QCOMPARE(card->pictureRect().width(), 314.6);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(card, &leave);
        card->hover()->finish();
        QCOMPARE(card->pictureRect().topLeft(), QPointF(0, 0));
        QCOMPARE(card->opacity(), 0.8);
        QVERIFY(!card->hover()->isRunning());

        const qsizetype reads = pictureReads();
        QCOMPARE(reads, 4);
        QSignalSpy updated(screen, &CoinPurchaseScreen::updated);
        click(card->findChild<QWidget*>(QStringLiteral("packButton")));
        QTRY_VERIFY_WITH_TIMEOUT(screen->contents().quantityOf(screen->packs()[0]) == 1, 30000);
        QCOMPARE(screen->packCard(0), card);
        QVERIFY(!card->showsPlaceholder());
        QCOMPARE(pictureReads(), reads);
        QTRY_VERIFY(card->findChild<QWidget*>(QStringLiteral("add")) != nullptr);
    }

    // In the program's window the four packs stand in one row inside the page: no sideways bar.
    void packsFitTheWindow() {
        CoinPurchaseScreen* screen = openPacks();
        screen->window()->resize(1280, 768);
        auto* scroll = screen->findChild<QScrollArea*>();
        QVERIFY(scroll != nullptr);
        QTRY_COMPARE(screen->width(), 1280);
        QCoreApplication::processEvents();
        QVERIFY(!scroll->horizontalScrollBar()->isVisible());
        for (int i = 0; i < 4; ++i) {
            const QRect card(screen->packCard(i)->mapTo(scroll->viewport(), QPoint(0, 0)), screen->packCard(i)->size());
            QCOMPARE(card.top(), screen->packCard(0)->mapTo(scroll->viewport(), QPoint(0, 0)).y());
            QVERIFY2(card.left() >= 0 && card.right() < scroll->viewport()->width(), qPrintable(QString::number(i)));
        }
    }

    // The thin slanted rule between the countdown's words and its clock.
    void checkoutCountdownDivider() {
        const QString id = makeOrder();
        CheckoutScreen* screen = openCheckout(id);
        QWidget* divider = screen->findChild<QWidget*>(QStringLiteral("countdownDivider"));
        QVERIFY(divider != nullptr);
        QCOMPARE(divider->width(), 16);
        QVERIFY(divider->height() > divider->width());
        for (QLabel* label : screen->findChildren<QLabel*>())
            QVERIFY(label->text() != QStringLiteral("/"));
    }

    // The "Carrinho" band reaches into the panel: both pages' headings start below it.
    void headingsBelowTheCartBand_data() {
        QTest::addColumn<bool>("checkout");
        QTest::newRow("cart") << false;
        QTest::newRow("checkout") << true;
    }
    void headingsBelowTheCartBand() {
        QFETCH(bool, checkout);
        QWidget* page = nullptr;
        if (checkout) {
            page = openCheckout(makeOrder());
        } else {
            page = new ShoppingCartScreen(_world.services(), router());
            _world.newWindow(page);
        }
        auto* frame = page->findChild<SlicedCornerContainer*>();
        QVERIFY(frame != nullptr);
        QWidget* heading = page->findChild<QWidget*>(QStringLiteral("cartHeading"));
        QTRY_VERIFY(heading->isVisible() && heading->height() > 0);
        QVERIFY(frame->titleReach() > 0);
        // The band's lower rule runs across the middle of its last divider.
        const QRect band = frame->titleHeader()->geometry();
        const int rule = band.bottom() - 8;
        const QRect title(heading->mapTo(frame, QPoint(0, 0)), heading->size());
        QVERIFY2(title.top() > rule, qPrintable(QStringLiteral("%1 under %2").arg(title.top()).arg(rule)));
    }

    void withoutItsOrderTheLobby() {
        _world.showApp();
        [&] { QTRY_VERIFY_WITH_TIMEOUT(router().activeChild() != nullptr, 30000); }();
        testing::waitFor(router().navigate(QStringLiteral("/dashboard/checkout")));
        QTRY_COMPARE_WITH_TIMEOUT(router().activeChild()->describeStack(), QStringLiteral("LobbyRoute"), 30000);
    }

    // PAGAR twice before the event loop turns: one order, whose checkout follows.
    void aDoubleClickOnPayPlacesOneOrder() {
        ShoppingCartRepository repo(_world.services().api, nullptr);
        testing::waitFor(repo.addItem(GemPack({.id = 2})));
        ManualClock* clock = _clock.get();
        router().setPageBuilder(CheckoutRoute::kName, [clock](const RouteData& data) {
            return new CheckoutScreen(*data.services, *data.router, data.argsAs<CheckoutRouteArgs>()->orderId, clock);
        });
        _world.showApp();
        QTRY_VERIFY_WITH_TIMEOUT(router().activeChild() != nullptr, 30000);
        testing::waitFor(router().navigate(AppRouter::dashboardPath(ShoppingCartRoute::kName)));
        auto* screen = _world.app()->findChild<ShoppingCartScreen*>();
        QVERIFY(screen != nullptr);
        QTRY_VERIFY_WITH_TIMEOUT(screen->cart().has_value(), 30000);
        QWidget* pay = screen->payButton();
        QTest::mouseClick(pay, Qt::LeftButton, {}, pay->rect().center());
        QTest::mouseClick(pay, Qt::LeftButton, {}, pay->rect().center());
        QTRY_VERIFY_WITH_TIMEOUT(_world.app()->findChild<CheckoutScreen*>() != nullptr, 30000);
        QCOMPARE(_world.backend().requestsTo(QStringLiteral("POST"), QStringLiteral("/api/v1/orders/")).size(), 1);
    }

    // The coupon and a pack's button, pressed twice while the first answer is held: one change of
    // the cart, and the control back once the answer is in.
    void aDoubleClickChangesTheCartOnce_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("gap");
        for (const std::chrono::milliseconds gap : kDoubleClickGaps) {
            QTest::addRow("coupon, %d ms", int(gap.count()))
                << "applyCoupon" << "PATCH" << "/api/v1/shopping_cart/coupon/" << "/api/v1/shopping_cart/coupon/"
                << int(gap.count());
            QTest::addRow("pack, %d ms", int(gap.count()))
                << "packButton" << "PATCH" << "/api/v1/shopping_cart/item/:id/" << "/api/v1/shopping_cart/item/1/"
                << int(gap.count());
        }
    }
    void aDoubleClickChangesTheCartOnce() {
        QFETCH(QString, control);
        QFETCH(QString, method);
        QFETCH(QString, route);
        QFETCH(QString, path);
        QFETCH(int, gap);
        HeldReplies held(_world.backend(), method, route);
        std::function<QWidget*()> button;
        if (control == QLatin1String("applyCoupon")) {
            auto* screen = new ShoppingCartScreen(_world.services(), router());
            _world.newWindow(screen);
            QTRY_VERIFY_WITH_TIMEOUT(screen->cart().has_value(), 30000);
            screen->couponField()->lineEdit()->setText(QStringLiteral("BEMVINDO5"));
            button = [screen] { return screen->applyButton(); };
        } else {
            CoinPurchaseScreen* screen = openPacks();
            QVERIFY(screen != nullptr);
            // The pack's controls are built again as the cart changes: each press finds the ones shown.
            button = [screen] { return screen->packCard(0)->bar()->findChild<QWidget*>(QStringLiteral("packButton")); };
        }
        QVERIFY(button() != nullptr);
        pressTwice(
            [&] {
                QWidget* shown = button();
                QTest::mouseClick(shown, Qt::LeftButton, {}, shown->rect().center());
            },
            std::chrono::milliseconds(gap));
        QTRY_COMPARE_WITH_TIMEOUT(_world.backend().requestsTo(method, path).size(), 1, 30000);
        held.release();
        QTRY_VERIFY_WITH_TIMEOUT(button()->isEnabled(), 30000);
        QTRY_COMPARE_WITH_TIMEOUT(requestsUnderWay(), 0, 30000);
        QCOMPARE(_world.backend().requestsTo(method, path).size(), 1);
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
        QTRY_VERIFY_WITH_TIMEOUT(!_world.shownSnacks().isEmpty(), 30000);
        QCOMPARE(_world.snackTexts(), QStringList{snack});
    }
};

QTEST_MAIN(StoreScreensTest)
#include "tst_store_screens.moc"
