// The hero store against the fake back end: the cards, the buy dialog, the purchase's requests in
// their order with their bodies, the header's balances after it, refusals and a catalogue that
// fails.
#include "app.h"
#include "app_router.h"
#include "app_services.h"
#include "demo_world.h"
#include "models/api/account.h"
#include "providers/header_provider.h"
#include "theme/hero_colors.h"
#include "theme/vantor_aura/theme.h"
#include "ui/heroes/store_screen.h"
#include "wait.h"
#include "widgets/animated_flip_counter.h"
#include "widgets/feedback/snack_bar.h"
#include "widgets/kept_picture.h"
#include "widgets/rive/store_skin_rive.h"
#include "widgets/standard_icon_button.h"
#include "widgets/vantor_aura/buttons/elevated_button.h"
#include "widgets/vantor_aura/default_alert_dialog.h"
#include "world_test.h"

#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

using namespace kestrova;
using namespace kestrova::testing;

namespace {

// The demo catalogue's places: the player owns the first three.
constexpr int kNoGemPrice = 3;   // "Aprendiz", coins only
constexpr int kNoCoinPrice = 4;  // "Fênix", gems only, no artboard
constexpr int kAffordable = 5;   // "Sentinela", 250 gems or 1200 coins

QString amountText(QWidget* price) {
    QWidget* amount = price != nullptr ? price->findChild<QWidget*>(QStringLiteral("amount")) : nullptr;
    if (auto* label = qobject_cast<QLabel*>(amount))
        return label->text();
    if (auto* counter = qobject_cast<AnimatedFlipCounter*>(amount))
        return QString::number(counter->value());
    return QStringLiteral("?");
}

}  // namespace

class HeroStoreTest : public WorldTest {
    Q_OBJECT
private:


    // The store once its first read of the catalogue has been answered, whatever the answer.
    StoreScreen* openStore() {
        _world.signIn();
        _world.showApp();
        auto catalogueReads = std::make_shared<int>(0);
        router().setPageBuilder(StoreRoute::kName, [catalogueReads](const RouteData& data) {
            auto* screen = new StoreScreen(*data.services, *data.router);
            QObject::connect(screen, &StoreScreen::heroesLoaded, screen, [catalogueReads] { ++*catalogueReads; });
            return screen;
        });
        StoreScreen* screen = nullptr;
        [&] {
            QTRY_VERIFY_WITH_TIMEOUT(router().activeChild() != nullptr, 30000);
            testing::waitFor(router().navigate(AppRouter::dashboardPath(StoreRoute::kName)));
            QTRY_VERIFY_WITH_TIMEOUT((screen = _world.app()->findChild<StoreScreen*>()) != nullptr, 30000);
            QTRY_VERIFY_WITH_TIMEOUT(screen->account().has_value(), 30000);
            QTRY_VERIFY_WITH_TIMEOUT(*catalogueReads >= 1, 30000);
        }();
        return screen;
    }

    int storeReads() const {
        return int(_world.backend().requestsTo(QStringLiteral("GET"), QStringLiteral("/api/v1/heroes/store/")).size());
    }

    // The requests of the store's own calls from `from` on, in order.
    QStringList storeRequests(qsizetype from) const {
        QStringList seen;
        const QList<RecordedRequest>& all = _world.backend().requests();
        for (qsizetype i = from; i < all.size(); ++i) {
            const RecordedRequest& request = all[i];
            if (request.path.startsWith(QStringLiteral("/api/v1/heroes/")) ||
                request.path == QStringLiteral("/api/v1/accounts/1/"))
                seen.append(request.method + QLatin1Char(' ') + request.path);
        }
        return seen;
    }

    DefaultAlertDialog* openDialog(StoreScreen* screen, int index) {
        // The cards past the first row may come a turn after it.
        [&] { QTRY_VERIFY_WITH_TIMEOUT(screen->card(index) != nullptr, 30000); }();
        if (screen->card(index) == nullptr)
            return nullptr;
        click(screen->card(index)->button());
        [&] { QTRY_VERIFY_WITH_TIMEOUT(screen->buyDialog() != nullptr && screen->buyDialog()->isVisible(), 30000); }();
        return screen->buyDialog();
    }

    // Buys the open dialog's hero with coins; the back end makes the purchase at once, but its
    // answer waits for the stream.
    std::shared_ptr<FakeStream> buyWithTheAnswerHeld(StoreScreen* screen) {
        auto stream = std::make_shared<FakeStream>();
        const QString path = QStringLiteral("/api/v1/heroes/:id/buy/");
        const FakeBackend::Handler buy = _world.backend().handlerOf(QStringLiteral("POST"), path);
        _world.backend().on(QStringLiteral("POST"), path, [stream, buy](const RecordedRequest& request) {
            buy(request);
            return FakeReply::streamed(stream, 201, "application/json", 2);
        });
        click(screen->coinBuyButton());
        [&] {
            QTRY_COMPARE_WITH_TIMEOUT(
                _world.backend().requestsTo(QStringLiteral("POST"), QStringLiteral("/api/v1/heroes/6/buy/")).size(), 1,
                30000);
        }();
        return stream;
    }

    static std::optional<std::int64_t> coins(const std::optional<Account>& account) {
        return account ? account->coinAmount() : std::nullopt;
    }

private Q_SLOTS:
    void initTestCase() {
        installTheme(*qApp);
        SnackBarMessenger::setSlideMs(0);
    }
    void init() { _world.start(); }
    void cleanup() { _world.stop(); }

    // Every hero of the catalogue in its order; owned ones read "COMPRADO" and cannot be pressed; a
    // missing price reads as a dash, never as a number.
    // The scroll reaches the last row from the moment the cards are made, before their first
    // paint: the page never shows its last row cut off below an old bottom.
    void theLastRowIsInsideFromTheStart() {
        _world.signIn();
        _world.showApp();
        auto inside = std::make_shared<std::optional<bool>>();
        router().setPageBuilder(StoreRoute::kName, [inside](const RouteData& data) {
            auto* screen = new StoreScreen(*data.services, *data.router);
            QObject::connect(screen, &StoreScreen::heroesLoaded, screen, [screen, inside] {
                const auto* scroll = screen->findChild<QScrollArea*>();
                const HeroStoreCard* last = screen->card(int(screen->heroes().size()) - 1);
                *inside = last->mapTo(scroll->widget(), QPoint(0, last->height())).y() <= scroll->widget()->height();
            });
            return screen;
        });
        QTRY_VERIFY_WITH_TIMEOUT(router().activeChild() != nullptr, 30000);
        testing::waitFor(router().navigate(AppRouter::dashboardPath(StoreRoute::kName)));
        QTRY_VERIFY_WITH_TIMEOUT(inside->has_value(), 30000);
        QVERIFY(**inside);
    }

    void cardsFollowTheCatalogue() {
        StoreScreen* screen = openStore();
        QCOMPARE(int(screen->heroes().size()), 6);
        const QStringList names{QStringLiteral("ALDEÃO"),   QStringLiteral("RONIN"), QStringLiteral("GUARDIÃO"),
                                QStringLiteral("APRENDIZ"), QStringLiteral("FÊNIX"), QStringLiteral("SENTINELA")};
        for (int i = 0; i < 6; ++i) {
            HeroStoreCard* card = screen->card(i);
            QVERIFY(card != nullptr);
            QCOMPARE(card->findChild<QLabel*>(QStringLiteral("name"))->text(), names[i]);
            const bool owned = i < 3;
            QCOMPARE(card->button()->params().child, owned ? QStringLiteral("COMPRADO") : QStringLiteral("COMPRAR"));
            QCOMPARE(card->button()->isEnabled(), !owned);
        }
        QCOMPARE(amountText(screen->card(kNoGemPrice)->findChild<QWidget*>(QStringLiteral("gemPrice"))),
                 QStringLiteral("—"));
        QCOMPARE(amountText(screen->card(kNoGemPrice)->findChild<QWidget*>(QStringLiteral("coinPrice"))),
                 QStringLiteral("2500"));
        QCOMPARE(amountText(screen->card(kNoCoinPrice)->findChild<QWidget*>(QStringLiteral("coinPrice"))),
                 QStringLiteral("—"));
        QCOMPARE(screen->card(kNoCoinPrice)->skin()->params().artboardName, QStringLiteral("Placeholder"));
        QCOMPARE(screen->card(kAffordable)->skin()->params().artboardName, QStringLiteral("Guardian"));
        QVERIFY(!screen->card(0)->skin()->params().active);
        QCOMPARE(storeReads(), 1);
        QVERIFY(_world.snackTexts().isEmpty());
    }

    void rarityColours_data() {
        QTest::addColumn<QString>("rarity");
        QTest::addColumn<bool>("coloured");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("common") << QStringLiteral("COMMON") << true << hero_colors::commonCard;
        QTest::newRow("uncommon, the same grey") << QStringLiteral("UNCOMMON") << true << hero_colors::commonCard;
        QTest::newRow("rare") << QStringLiteral("RARE") << true << hero_colors::rareCard;
        QTest::newRow("epic") << QStringLiteral("EPIC") << true << hero_colors::epicCard;
        QTest::newRow("legendary") << QStringLiteral("LEGENDARY") << true << hero_colors::legendaryCard;
        QTest::newRow("unlisted") << QStringLiteral("MYTHIC") << false << QColor();
        QTest::newRow("lower case is another text") << QStringLiteral("rare") << false << QColor();
    }
    void rarityColours() {
        QFETCH(QString, rarity);
        QFETCH(bool, coloured);
        QFETCH(QColor, colour);
        const std::optional<QColor> found = heroRarityColour(rarity);
        QCOMPARE(found.has_value(), coloured);
        if (coloured)
            QCOMPARE(*found, colour);
        QVERIFY(!heroRarityColour(std::nullopt));
    }

    void buying_data() {
        QTest::addColumn<QString>("currency");
        QTest::addColumn<qint64>("coinCost");
        QTest::addColumn<qint64>("gemCost");
        QTest::addColumn<bool>("doubleClick");
        QTest::newRow("coins") << QStringLiteral("coin") << qint64(1200) << qint64(0) << false;
        QTest::newRow("gems") << QStringLiteral("gem") << qint64(0) << qint64(250) << false;
        // Both clicks of a double click before the event loop turns: one purchase.
        QTest::newRow("coins, a double click") << QStringLiteral("coin") << qint64(1200) << qint64(0) << true;
        QTest::newRow("gems, a double click") << QStringLiteral("gem") << qint64(0) << qint64(250) << true;
    }
    // The purchase with its currency, then the account read, then the list read again; the
    // snack bar names the hero; the header shows what the back end charged; the card reads
    // "COMPRADO"; every button of the dialog is disabled while the purchase runs.
    void buying() {
        QFETCH(QString, currency);
        QFETCH(qint64, coinCost);
        QFETCH(qint64, gemCost);
        QFETCH(bool, doubleClick);
        StoreScreen* screen = openStore();
        const Account before = *screen->account();
        DefaultAlertDialog* dialog = openDialog(screen, kAffordable);
        QCOMPARE(screen->coinBuyButton()->params().child, QStringLiteral("COMPRAR COM\nMOEDAS (1200)"));
        QCOMPARE(screen->gemBuyButton()->params().child, QStringLiteral("COMPRAR COM\nGEMAS (250)"));
        QCOMPARE(amountText(dialog->findChild<QWidget*>(QStringLiteral("dialogCoinPrice"))), QStringLiteral("1200"));
        QCOMPARE(amountText(dialog->findChild<QWidget*>(QStringLiteral("dialogGemPrice"))), QStringLiteral("250"));
        QVERIFY(screen->coinBuyButton()->isEnabled());
        QVERIFY(screen->gemBuyButton()->isEnabled());
        const qsizetype from = _world.backend().requests().size();
        QSignalSpy buying(screen, &StoreScreen::buyingChanged);
        QPointer<DefaultAlertDialog> shown(dialog);

        QWidget* price = currency == QLatin1String("coin") ? screen->coinBuyButton() : screen->gemBuyButton();
        QTest::mouseClick(price, Qt::LeftButton, {}, price->rect().center());
        if (doubleClick)
            QTest::mouseClick(price, Qt::LeftButton, {}, price->rect().center());
        QVERIFY(screen->isBuying());
        QVERIFY(!screen->coinBuyButton()->isEnabled());
        QVERIFY(!screen->gemBuyButton()->isEnabled());
        QVERIFY(!screen->closeBuyButton()->isEnabled());
        // Bought, its buttons stay off until the dialog has gone.
        QTRY_VERIFY_WITH_TIMEOUT(shown.isNull(), 30000);
        QVERIFY(!screen->isBuying());
        QTRY_COMPARE_WITH_TIMEOUT(screen->card(kAffordable)->button()->params().child, QStringLiteral("COMPRADO"),
                                  30000);
        QVERIFY(!screen->card(kAffordable)->button()->isEnabled());
        QCOMPARE(buying.size(), 2);

        QCOMPARE(storeRequests(from),
                 (QStringList{QStringLiteral("POST /api/v1/heroes/6/buy/"), QStringLiteral("GET /api/v1/accounts/1/"),
                              QStringLiteral("GET /api/v1/heroes/store/")}));
        const RecordedRequest bought =
            _world.backend().requestsTo(QStringLiteral("POST"), QStringLiteral("/api/v1/heroes/6/buy/")).first();
        QVERIFY(bought.json() == Json({{"currency", currency.toStdString()}}));
        const std::optional<Account>& header = _world.services().header.account();
        QCOMPARE(coins(header), std::optional<std::int64_t>(*before.coinAmount() - coinCost));
        QCOMPARE(header->gemAmount(), std::optional<std::int64_t>(*before.gemAmount() - gemCost));
        QCOMPARE(_world.snackTexts(), QStringList{QStringLiteral("Sentinela comprado com sucesso!")});
    }

    // The success snack bar comes first; the dialog stays open, its buttons disabled, until the
    // account has been read, and the header follows only then.
    void dialogClosesAfterTheAccountRead() {
        StoreScreen* screen = openStore();
        const std::optional<std::int64_t> before = coins(_world.services().header.account());
        Json charged = _world.demo().account;
        charged["coin_amount"] = 300;
        const QByteArray body = QByteArray::fromStdString(charged.dump());
        auto stream = std::make_shared<FakeStream>();
        _world.backend().on(QStringLiteral("GET"), QStringLiteral("/api/v1/accounts/1/"),
                            [stream, body](const RecordedRequest&) {
                                return FakeReply::streamed(stream, 200, "application/json", body.size());
                            });
        const qsizetype from = _world.backend().requests().size();
        QPointer<DefaultAlertDialog> dialog(openDialog(screen, kAffordable));
        click(screen->coinBuyButton());
        QTRY_COMPARE_WITH_TIMEOUT(storeRequests(from).size(), 2, 30000);
        QTRY_VERIFY_WITH_TIMEOUT(!_world.shownSnacks().isEmpty(), 30000);
        QCOMPARE(_world.shownSnacks().first().text, QStringLiteral("Sentinela comprado com sucesso!"));
        QCOMPARE(_world.shownSnacks().first().background, feedback_colors::success);
        QVERIFY(dialog && dialog->isVisible());
        QVERIFY(!screen->coinBuyButton()->isEnabled());
        QVERIFY(!screen->closeBuyButton()->isEnabled());
        QCOMPARE(coins(_world.services().header.account()), before);
        stream->write(body);
        QTRY_VERIFY_WITH_TIMEOUT(dialog.isNull() || !dialog->isVisible(), 30000);
        QCOMPARE(coins(_world.services().header.account()), std::optional<std::int64_t>(300));
    }

    void missingPrice_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("coinOffered");
        QTest::newRow("no gem price") << kNoGemPrice << true;
        QTest::newRow("no coin price") << kNoCoinPrice << false;
    }
    // A currency without a price shows a dash in its counter and its button, which cannot be
    // pressed; the other currency can.
    void missingPrice() {
        QFETCH(int, index);
        QFETCH(bool, coinOffered);
        StoreScreen* screen = openStore();
        DefaultAlertDialog* dialog = openDialog(screen, index);
        VantorAuraElevatedButton* missing = coinOffered ? screen->gemBuyButton() : screen->coinBuyButton();
        VantorAuraElevatedButton* offered = coinOffered ? screen->coinBuyButton() : screen->gemBuyButton();
        QVERIFY(!missing->isEnabled());
        QVERIFY(offered->isEnabled());
        QVERIFY(missing->params().child.endsWith(QStringLiteral("(—)")));
        QVERIFY(!offered->params().child.contains(QStringLiteral("—")));
        QCOMPARE(amountText(dialog->findChild<QWidget*>(coinOffered ? QStringLiteral("dialogGemPrice")
                                                                    : QStringLiteral("dialogCoinPrice"))),
                 QStringLiteral("—"));
        const qsizetype from = _world.backend().requests().size();
        // A purchase would be under way as the click returns.
        click(missing);
        QVERIFY(!screen->isBuying());
        QVERIFY(storeRequests(from).isEmpty());
        // Closing it: a new dialog of another hero follows that hero's prices.
        click(screen->closeBuyButton());
        QPointer<DefaultAlertDialog> closing(dialog);
        QTRY_VERIFY_WITH_TIMEOUT(closing.isNull() || !closing->isVisible(), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(screen->buyDialog() == nullptr, 30000);
        openDialog(screen, kAffordable);
        QVERIFY(screen->coinBuyButton()->isEnabled());
        QVERIFY(screen->gemBuyButton()->isEnabled());
    }

    // Too few gems: sent anyway; the back end's refusal is the one snack bar, the dialog closes,
    // and nothing is read again.
    void refusedPurchase() {
        StoreScreen* screen = openStore();
        const std::optional<Account> header = _world.services().header.account();
        QVERIFY(*screen->account()->gemAmount() < 2500);
        QPointer<DefaultAlertDialog> dialog(openDialog(screen, kNoCoinPrice));
        const qsizetype from = _world.backend().requests().size();
        click(screen->gemBuyButton());
        QTRY_VERIFY_WITH_TIMEOUT(dialog.isNull() || !dialog->isVisible(), 30000);
        QVERIFY(!screen->isBuying());
        QCOMPARE(storeRequests(from), QStringList{QStringLiteral("POST /api/v1/heroes/5/buy/")});
        QCOMPARE(_world.snackTexts(), QStringList{QStringLiteral("Saldo insuficiente.")});
        QCOMPARE(_world.services().header.account()->gemAmount(), header->gemAmount());
        QCOMPARE(screen->card(kNoCoinPrice)->button()->params().child, QStringLiteral("COMPRAR"));
        // Its buttons are ready again for the next try.
        QTRY_VERIFY_WITH_TIMEOUT(screen->buyDialog() == nullptr, 30000);
        openDialog(screen, kNoCoinPrice);
        QVERIFY(screen->gemBuyButton()->isEnabled());
        QVERIFY(screen->closeBuyButton()->isEnabled());
    }

    // A hero without an id goes nowhere: no request, and the store is ready again.
    void heroWithoutIdSendsNothing() {
        StoreScreen* screen = openStore();
        const qsizetype from = _world.backend().requests().size();
        const Hero nameless(HeroFields{.name = QStringLiteral("Sem número"), .priceCoins = 10});
        QVERIFY_THROWS_EXCEPTION(std::exception, testing::waitFor(screen->onBuyHero(nameless, QStringLiteral("coin"))));
        QVERIFY(!screen->isBuying());
        QVERIFY(storeRequests(from).isEmpty());
    }

    // Leaving while the purchase runs: it completes at the back end, and though the store has gone
    // the purchase is told and the header shows what it cost.
    void leavingDuringThePurchaseStillTellsIt() {
        StoreScreen* screen = openStore();
        const std::optional<std::int64_t> before = coins(_world.services().header.account());
        openDialog(screen, kAffordable);
        const std::shared_ptr<FakeStream> stream = buyWithTheAnswerHeld(screen);
        const qsizetype from = _world.backend().requests().size();
        QPointer<StoreScreen> store(screen);
        testing::waitFor(router().navigate(AppRouter::dashboardPath(LobbyRoute::kName)));
        QTRY_VERIFY_WITH_TIMEOUT(store.isNull(), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(
            _world.app()->findChild<DefaultAlertDialog*>(QStringLiteral("buyHeroDialog")) == nullptr, 30000);
        Json charged = _world.demo().account;
        charged["coin_amount"] = *before - 1200;
        _world.backend().onJson(QStringLiteral("GET"), QStringLiteral("/api/v1/accounts/1/"), charged);
        stream->write("{}");
        QTRY_COMPARE_WITH_TIMEOUT(coins(_world.services().header.account()),
                                  std::optional<std::int64_t>(*before - 1200), 30000);
        QCOMPARE(storeRequests(from).filter(QStringLiteral("accounts")).size(), 1);
        QCOMPARE(coins(testing::waitFor(_world.services().session.getCurrentUser())),
                 std::optional<std::int64_t>(*before - 1200));
        QVERIFY(_world.snackTexts().contains(QStringLiteral("Sentinela comprado com sucesso!")));
    }

    // While the purchase runs the dialog stays, as its disabled "FECHAR" says: neither Escape nor a
    // press beside it nor its close mark hides it; then the store, the header and the word follow.
    void theDialogStaysWhileThePurchaseRuns() {
        StoreScreen* screen = openStore();
        const std::optional<std::int64_t> before = coins(_world.services().header.account());
        QPointer<DefaultAlertDialog> dialog(openDialog(screen, kAffordable));
        QVERIFY(dialog != nullptr);
        const std::shared_ptr<FakeStream> stream = buyWithTheAnswerHeld(screen);
        QTest::keyClick(dialog, Qt::Key_Escape);
        QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(3, 3));
        click(dialog->closeButton());
        QCoreApplication::processEvents();
        QVERIFY(dialog && dialog->isVisible());

        Json charged = _world.demo().account;
        charged["coin_amount"] = *before - 1200;
        _world.backend().onJson(QStringLiteral("GET"), QStringLiteral("/api/v1/accounts/1/"), charged);
        stream->write("{}");
        QTRY_VERIFY_WITH_TIMEOUT(dialog.isNull() || !dialog->isVisible(), 30000);
        QTRY_COMPARE_WITH_TIMEOUT(screen->card(kAffordable)->button()->params().child, QStringLiteral("COMPRADO"),
                                  30000);
        QCOMPARE(coins(_world.services().header.account()), std::optional<std::int64_t>(*before - 1200));
        QVERIFY(_world.snackTexts().contains(QStringLiteral("Sentinela comprado com sucesso!")));

        // Once it is over, Escape closes the next dialog as a press beside it does.
        QPointer<DefaultAlertDialog> next(openDialog(screen, kNoGemPrice));
        QTest::keyClick(next, Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(next.isNull() || !next->isVisible(), 30000);
    }

    // A refused catalogue: the back end's text, then the store's own for 10 s; banner and heading
    // stay, no cards.
    void catalogueFails() {
        _world.backend().on(QStringLiteral("GET"), QStringLiteral("/api/v1/heroes/store/"), [](const RecordedRequest&) {
            return FakeReply::json({{"detail", "Fora do ar."}}, 503);
        });
        StoreScreen* screen = openStore();
        QTRY_VERIFY_WITH_TIMEOUT(!_world.shownSnacks().isEmpty(), 30000);
        QVERIFY(screen->heroes().empty());
        QVERIFY(screen->card(0) == nullptr);
        QVERIFY(screen->findChild<QWidget*>(QStringLiteral("banner"))->isVisible());
        const QStringList texts = _world.snackTexts();
        QCOMPARE(texts.size(), 2);
        QCOMPARE(texts.first(), QStringLiteral("Fora do ar."));
        QCOMPARE(texts.last(), QStringLiteral("Tivemos um problema ao listar os heróis. Tente novamente."));
    }

    void catalogueFailureLastsTenSeconds() {
        _world.backend().on(QStringLiteral("GET"), QStringLiteral("/api/v1/heroes/store/"), [](const RecordedRequest&) {
            return FakeReply::json(Json::array({1, 2}), 200);
        });
        StoreScreen* screen = openStore();
        QTRY_VERIFY_WITH_TIMEOUT(!_world.shownSnacks().isEmpty(), 30000);
        // A catalogue that cannot be read is told like a refused one.
        const SnackBarRequest snack = _world.shownSnacks().first();
        QCOMPARE(snack.text, QStringLiteral("Tivemos um problema ao listar os heróis. Tente novamente."));
        QCOMPARE(snack.duration, std::chrono::milliseconds(10000));
        QCOMPARE(snack.background, feedback_colors::error);
        QVERIFY(screen->card(0) == nullptr);
    }

    void emptyCatalogue() {
        _world.backend().onJson(QStringLiteral("GET"), QStringLiteral("/api/v1/heroes/store/"), Json::array());
        StoreScreen* screen = openStore();
        QCOMPARE(storeReads(), 1);
        QVERIFY(screen->card(0) == nullptr);
        QVERIFY(screen->findChild<QWidget*>(QStringLiteral("heading"))->isVisible());
        QVERIFY(_world.snackTexts().isEmpty());
    }

    // Scrolled until only the top of the last row shows, then on to the end, with the pointer on
    // none of them: each card of that row is drawn again whole, its skin's picture with it, not
    // left as the strip it was while the page hid the rest of it.
    void theLastRowIsDrawnWholeAfterAScroll() {
        constexpr int kStrip = 55;
        // The heroes' file as the program's start-up leaves it, so that every card shows its hero.
        testing::waitFor(services().heroes.prefetch());
        StoreScreen* screen = openStore();
        const int count = int(screen->heroes().size());
        QTRY_VERIFY_WITH_TIMEOUT(screen->card(count - 1) != nullptr, 30000);
        QList<HeroStoreCard*> lastRow;
        for (int i = 0; i < count; ++i)
            if (screen->card(i)->y() == screen->card(count - 1)->y())
                lastRow.append(screen->card(i));
        QVERIFY(lastRow.size() >= 2);
        for (HeroStoreCard* card : lastRow) {
            QTRY_VERIFY_WITH_TIMEOUT(!card->skin()->showsSpinner(), 30000);
            QVERIFY(card->cardOpacity() < 1);
        }
        auto* scroll = screen->findChild<QScrollArea*>();
        const int rowTop = lastRow.first()->mapTo(scroll->widget(), QPoint(0, 0)).y();
        scroll->verticalScrollBar()->setValue(rowTop + kStrip - scroll->viewport()->height());
        _world.window()->repaint();
        QList<int> pictures;
        QList<int> drawings;
        for (HeroStoreCard* card : lastRow) {
            QCOMPARE(KeptPicture::partInSight(*card).height(), kStrip);
            pictures.append(card->fadedPictures());
            drawings.append(card->skin()->animationView()->drawings());
        }

        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        _world.window()->repaint();
        for (int i = 0; i < lastRow.size(); ++i) {
            HeroStoreCard* card = lastRow[i];
            QCOMPARE(KeptPicture::partInSight(*card), card->rect());
            QVERIFY(card->cardOpacity() < 1);
            QVERIFY(card->fadedPictures() > pictures[i]);
            const RiveAnimationView* view = card->skin()->animationView();
            QVERIFY(view->drawings() > drawings[i]);
            // The skin's picture reaches far below the strip: down to where the card cuts it.
            const QRect inCard = KeptPicture::partInSight(*view);
            QVERIFY2(view->keptSize().height() > 3 * kStrip,
                     qPrintable(QStringLiteral("%1 of %2").arg(view->keptSize().height()).arg(inCard.height())));
        }
    }

    // The pointer on a card brings it to full opacity and the larger skin box; off it, back.
    void hover() {
        StoreScreen* screen = openStore();
        HeroStoreCard* card = screen->card(kAffordable);
        QCOMPARE(card->cardOpacity(), 0.8);
        QCOMPARE(card->skinBox(), QRect(-80, -50, 420, 420));
        QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), QPointF(10, 10));
        QApplication::sendEvent(card, &enter);
        QCOMPARE(screen->hoveredHeroes(), QList<Hero>{screen->heroes()[kAffordable]});
        card->finishAnimation();
        QCOMPARE(card->cardOpacity(), 1.0);
        QCOMPARE(card->skinBox(), QRect(-100, -100, 500, 500));
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(card, &leave);
        QVERIFY(screen->hoveredHeroes().isEmpty());
        card->finishAnimation();
        QCOMPARE(card->cardOpacity(), 0.8);
        QCOMPARE(card->skinBox(), QRect(-80, -50, 420, 420));
    }

    void bannerLeadsToTheCoinPacks() {
        StoreScreen* screen = openStore();
        click(screen->bannerButton());
        QTRY_COMPARE_WITH_TIMEOUT(router().currentPath(), AppRouter::dashboardPath(CoinPurchaseRoute::kName), 30000);
    }
};

QTEST_MAIN(HeroStoreTest)
#include "tst_hero_store.moc"
