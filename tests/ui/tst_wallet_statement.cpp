// The wallet statement against the fake back end: its rows (dates in a fixed zone, "Pagar" only
// for a payable purchase, missing amounts, unknown currencies), the balances, the reload after a
// checkout and the identity gate in front of the withdrawal.
#include "app.h"
#include "app_router.h"
#include "app_services.h"
#include "demo_world.h"
#include "list_testing.h"
#include "models/api/account.h"
#include "session/session_manager_service.h"
#include "theme/vantor_aura/theme.h"
#include "ui/wallet/transactions_screen.h"
#include "wait.h"
#include "widgets/animated_flip_counter.h"
#include "widgets/feedback/snack_bar.h"
#include "widgets/vantor_aura/buttons/elevated_button.h"
#include "widgets/vantor_aura/sliced_corner_container.h"
#include "world_test.h"

#include <QApplication>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include <ctime>

using namespace kestrova;
using namespace kestrova::testing;

namespace {

// Builds one transaction as the endpoint sends it: a fixed value and type, the status both as code
// and as display text, and coin as the default currency; a null amount leaves the key out
// entirely.
Json row(const char* id, const char* createdAt, const char* status, Json orderId, Json amount,
         const char* currency = "coin") {
    Json entry = {{"public_id", id},
                  {"created_at", createdAt},
                  {"value", "10.00"},
                  {"type", "PURCHASE"},
                  {"type_display", "Compra de moedas"},
                  {"status", status},
                  {"status_display", status},
                  {"currency", currency},
                  {"order__public_id", orderId}};
    if (!amount.is_null())
        entry["amount"] = amount;
    return entry;
}

// A label named after its route, so a test finds the page the router opened by its object name.
QWidget* placeholderPage(const QString& name) {
    auto* page = new QLabel(name);
    page->setObjectName(name);
    return page;
}

}  // namespace

// Opens the real TransactionsScreen inside the app's router, with every other route it can open
// replaced by a placeholder label, and checks what it shows from the fake back end.
class WalletStatementTest : public WorldTest {
    Q_OBJECT
private:
    // What the identity check double was asked and answers.
    int _verifications = 0;
    QString _verificationTitle;
    QString _verificationText;
    bool _approve = false;
    // The page's own loads, counted from its start.
    std::unique_ptr<QSignalSpy> _accountReads;
    std::unique_ptr<QSignalSpy> _listReads;

    qsizetype requests(const char* method, const QString& path) const {
        return _world.backend().requestsTo(QString::fromLatin1(method), path).size();
    }
    // The back end's copy of the demo player with `changes` applied.
    void serveAccount(const Json& changes) {
        Json account = _world.demo().account;
        account.update(changes);
        _world.backend().onJson(QStringLiteral("GET"), QStringLiteral("/api/v1/accounts/:id/"), account);
    }
    // Writes the same kind of merged account into the session as the current user and waits until
    // it is stored, which is what the page starts from.
    void storeAccount(const Json& changes) {
        Json account = _world.demo().account;
        account.update(changes);
        testing::waitFor(_world.services().session.setUser(Account::fromJson(account)));
    }

    // The app on the statement, with its balances and rows in.
    TransactionsScreen* openStatement(bool withVerification = true) {
        WalletSeams seams;
        if (withVerification)
            seams.identityVerification = [this](QWidget*, Account, QString title, QString text) -> QCoro::Task<bool> {
                ++_verifications;
                _verificationTitle = title;
                _verificationText = text;
                co_return _approve;
            };
        router().setPageBuilder(LobbyRoute::kName, [](const RouteData&) { return placeholderPage("lobby"); });
        router().setPageBuilder(WithdrawRoute::kName, [](const RouteData&) { return placeholderPage("withdraw"); });
        // The checkout placeholder's name carries the order id from the route arguments, so a test
        // can see which order was opened.
        router().setPageBuilder(CheckoutRoute::kName, [](const RouteData& data) {
            return placeholderPage(QStringLiteral("checkout:") + data.argsAs<CheckoutRouteArgs>()->orderId);
        });
        // seams is captured by value; both spies are attached while the screen is built, before
        // any load can finish.
        router().setPageBuilder(TransactionsRoute::kName, [this, seams](const RouteData& data) {
            auto* screen = new TransactionsScreen(*data.services, *data.router, seams);
            _accountReads = std::make_unique<QSignalSpy>(screen, &TransactionsScreen::accountLoaded);
            _listReads = std::make_unique<QSignalSpy>(screen, &TransactionsScreen::transactionsLoaded);
            return screen;
        });
        _world.showApp();
        // QTest's retrying macros return void when they fail, so they run inside lambdas; the
        // failure is still recorded, and the caller's checks stop the test.
        [&] { QTRY_VERIFY_WITH_TIMEOUT(router().activeChild() != nullptr, 30000); }();
        testing::waitFor(router().navigate(AppRouter::dashboardPath(TransactionsRoute::kName)));
        auto* screen = _world.app()->findChild<TransactionsScreen*>();
        // A navigation that built no screen yields null, which callers check.
        if (screen == nullptr)
            return nullptr;
        // Waits until the page's first account load and first list load have both finished.
        [&] {
            QTRY_COMPARE_WITH_TIMEOUT(_accountReads->size(), 1, 30000);
            QTRY_COMPARE_WITH_TIMEOUT(_listReads->size(), 1, 30000);
        }();
        return screen;
    }
    static ListView* table(TransactionsScreen* screen) { return listView(screen, QStringLiteral("table")); }

private Q_SLOTS:
    void initTestCase() {
        // Setting TZ and calling tzset fixes local time to a single zone, so the expected dates do
        // not depend on the machine running the tests.
        qputenv("TZ", "America/Sao_Paulo");
        tzset();
        installTheme(*qApp);
        // A slide time of zero makes snack bar messages appear without animation.
        SnackBarMessenger::setSlideMs(0);
    }
    void init() {
        _world.start();
        _world.newWindow();
        _world.signIn();
        _verifications = 0;
        _verificationTitle.clear();
        _verificationText.clear();
        _approve = false;
    }
    void cleanup() {
        // The world stops before the spies are freed.
        _world.stop();
        _accountReads.reset();
        _listReads.reset();
    }

    void formatDateTime_data() {
        QTest::addColumn<QString>("wire");
        QTest::addColumn<QString>("text");
        // 14:07 UTC is 11:07 in the fixed zone, three hours back.
        QTest::newRow("afternoon, three hours back") << "2024-03-05T14:07:00Z"
                                                     << "05/03/2024 11:07";
        // Three hours back from 02:30 UTC on 1 January crosses into the previous day and year.
        QTest::newRow("back into the last year") << "2024-01-01T02:30:00Z"
                                                 << "31/12/2023 23:30";
        // The wire's own offset is honoured: 08:05:59+02:00 is 06:05:59 UTC, hence 03:05 local,
        // with the seconds dropped.
        QTest::newRow("with its own offset") << "2024-07-09T08:05:59+02:00"
                                             << "09/07/2024 03:05";
        // Fractional seconds parse, and 03:00 UTC lands on local midnight.
        QTest::newRow("midnight local") << "2025-10-20T03:00:00.123456Z"
                                        << "20/10/2025 00:00";
    }
    void formatDateTime() {
        QFETCH(QString, wire);
        QFETCH(QString, text);
        const std::optional<DateTime> time = DateTime::parse(wire);
        QVERIFY(time.has_value());
        QCOMPARE(TransactionsScreen::formatDateTime(*time), text);
    }

    void currencyPicture_data() {
        QTest::addColumn<QString>("currency");
        QTest::addColumn<bool>("present");
        QTest::addColumn<QString>("picture");
        // Only the exact lowercase names gem and coin give a bundled picture; other letter case,
        // other bundled names, paths, addresses and an absent currency all give an empty string.
        QTest::newRow("gem") << "gem" << true << ":/assets/images/gem.png";
        QTest::newRow("coin") << "coin" << true << ":/assets/images/coin.png";
        QTest::newRow("another case") << "GEM" << true << "";
        QTest::newRow("a bundled picture that is no currency") << "logo" << true << "";
        QTest::newRow("a path") << "../../../etc/passwd" << true << "";
        QTest::newRow("an address") << "https://example.com/x" << true << "";
        QTest::newRow("none") << "" << false << "";
    }
    void currencyPicture() {
        QFETCH(QString, currency);
        QFETCH(bool, present);
        QFETCH(QString, picture);
        const std::optional<QString> given = present ? std::optional<QString>(currency) : std::nullopt;
        QCOMPARE(TransactionsScreen::currencyPicture(given), picture);
        // Any non-empty answer must be a picture that actually loads.
        if (!picture.isEmpty())
            QVERIFY(!QPixmap(picture).isNull());
    }

    // One row per transaction of the first page, in the reply's order; "Pagar" only for a pending
    // purchase with its order; a missing amount reads 0; an unknown currency shows the placeholder.
    void rowsAsSent() {
        // A1 is pending with an order, so it alone gets "Pagar"; A2 is pending without one; A3 is
        // approved; A4 is refused, has no amount and has an unknown currency.
        const Json results = Json::array({
            row("A1", "2024-03-05T14:07:00Z", "PENDING", "ped-0001", 500),
            row("A2", "2024-03-04T10:00:00Z", "PENDING", nullptr, 250),
            row("A3", "2024-03-03T10:00:00Z", "APPROVED", "ped-0002", 100, "gem"),
            row("A4", "2024-03-02T10:00:00Z", "REFUSED", nullptr, nullptr, "ticket"),
        });
        // The reply reports 14 transactions and a next page, yet only the four rows of this page
        // appear and only one request is made.
        _world.backend().onJson(
            QStringLiteral("GET"), QStringLiteral("/api/v1/transactions/"),
            {{"count", 14}, {"next", "/api/v1/transactions/?page=2"}, {"previous", nullptr}, {"results", results}});
        TransactionsScreen* screen = openStatement();
        QVERIFY(screen != nullptr);
        QTRY_COMPARE_WITH_TIMEOUT(listRows(table(screen)), 4, 30000);
        const ListView* lines = table(screen);
        const QStringList expectedIds{"A1", "A2", "A3", "A4"};
        for (int i = 0; i < 4; ++i)
            QCOMPARE(listText(lines, i, "id"), expectedIds[i]);
        QCOMPARE(listText(lines, 0, "date"), QStringLiteral("05/03/2024 11:07"));
        QVERIFY(lines->zone(0, QStringLiteral("pay")).has_value());
        QVERIFY(!lines->zone(1, QStringLiteral("pay")).has_value());
        QVERIFY(!lines->zone(2, QStringLiteral("pay")).has_value());
        QVERIFY(!lines->zone(3, QStringLiteral("pay")).has_value());
        QCOMPARE(listText(lines, 3, "amount"), QStringLiteral("0"));
        // A known currency is a picture; anything else the empty placeholder.
        const QString known = listText(lines, 2, "currency");
        QVERIFY(!known.isEmpty() && !QPixmap(known).isNull());
        QCOMPARE(listText(lines, 3, "currency"), QString());
        // The placeholder is drawn where the picture would be, as a drawing, not a picture.
        const auto drawn = recordRow(table(screen), 3)->drawn();
        QVERIFY(std::none_of(drawn.begin(), drawn.end(),
                             [](const PaintRecorder::Drawn& each) { return each.text.isEmpty(); }));
        const auto withPicture = recordRow(table(screen), 2)->drawn();
        QVERIFY(std::any_of(withPicture.begin(), withPicture.end(),
                            [](const PaintRecorder::Drawn& each) { return each.text.isEmpty(); }));
        QCOMPARE(requests("GET", QStringLiteral("/api/v1/transactions/")), 1);
    }

    // The back end's texts stay in their columns: a long description is cut short before the value,
    // a long status before its "Pagar", which stays whole and clickable.
    void longTextsStayInTheirColumns() {
        Json long_ = row("A1", "2024-03-05T14:07:00Z", "PENDING", "ped-0001", 500);
        long_["type_display"] = kLongName.toStdString();
        // The status is "Pendente_" followed by 60 letters, long enough to need cutting.
        long_["status_display"] = (QStringLiteral("Pendente_") + QString(60, QLatin1Char('w'))).toStdString();
        _world.backend().onJson(
            QStringLiteral("GET"), QStringLiteral("/api/v1/transactions/"),
            {{"count", 1}, {"next", nullptr}, {"previous", nullptr}, {"results", Json::array({long_})}});
        TransactionsScreen* screen = openStatement();
        QVERIFY(screen != nullptr);
        QTRY_COMPARE_WITH_TIMEOUT(listRows(table(screen)), 1, 30000);
        ListView* lines = table(screen);
        // An empty result means the long description is cut within its own column.
        const QString problem = cutToItsColumn(lines, 0, kLongName);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        const auto recorder = recordRow(lines, 0);
        const auto pay = recorder->textStarting(QStringLiteral("Pagar"));
        const auto status = recorder->textStarting(QStringLiteral("Pendente_"));
        QVERIFY(pay && status);
        QCOMPARE(pay->text, QStringLiteral("Pagar"));
        // The status ends in an ellipsis and stops before "Pagar" begins; "Pagar" is drawn whole,
        // centred inside its clickable zone, and within the row's right edge, allowing one pixel.
        QVERIFY(status->text.endsWith(QChar(0x2026)));
        QVERIFY(status->box.right() <= pay->box.left());
        QVERIFY(lines->zone(0, QStringLiteral("pay"))->rect.contains(pay->box.center().toPoint()));
        QVERIFY(pay->box.right() <= lines->rowRect(0).right() + 1);
    }

    // The balances as the back end has them, written without grouping.
    void balances() {
        // A null coin amount shows as 0 on the coin counter.
        serveAccount({{"gem_amount", 1500}, {"coin_amount", nullptr}});
        TransactionsScreen* screen = openStatement();
        QVERIFY(screen != nullptr);
        QTRY_COMPARE_WITH_TIMEOUT(screen->gemCounter()->value(), qint64(1500), 30000);
        QCOMPARE(screen->coinCounter()->value(), qint64(0));
        // Two standalone counters in the screen's font show that with grouping off, 1500 is drawn
        // narrower than with grouping on.
        AnimatedFlipCounter grouped(vantorAura().displayMedium);
        AnimatedFlipCounter plain(vantorAura().displayMedium);
        plain.setGrouping(false);
        grouped.setValue(1500);
        plain.setValue(1500);
        QVERIFY(plain.sizeHint().width() < grouped.sizeHint().width());
    }

    // The balance box starts under the title's band with the gap the other pages leave there (the
    // profile's columns, the cart), not on the band's lower rule.
    void theBalanceBoxStandsClearOfTheTitle() {
        constexpr int kGapUnderTheBand = 8;
        TransactionsScreen* screen = openStatement();
        QVERIFY(screen != nullptr);
        auto* frame = screen->findChild<SlicedCornerContainer*>();
        auto* box = screen->findChild<QWidget*>(QStringLiteral("balancePanel"));
        QVERIFY(frame != nullptr && box != nullptr);
        // The band's lower rule lies titleReach below the top of the frame's content; the balance
        // panel's top, mapped into the frame, must lie exactly 8 px below it.
        const int rule = frame->contentRect().top() + frame->titleReach();
        QTRY_COMPARE(box->mapTo(frame, QPoint(0, 0)).y() - rule, kGapUnderTheBand);
    }

    // Back from a checkout opened by "Pagar": both the list and the balances are read again.
    void payReloads() {
        const Json results = Json::array({row("A1", "2024-03-05T14:07:00Z", "PENDING", "ped-0042", 500)});
        _world.backend().onJson(QStringLiteral("GET"), QStringLiteral("/api/v1/transactions/"),
                                {{"count", 1}, {"next", nullptr}, {"previous", nullptr}, {"results", results}});
        TransactionsScreen* screen = openStatement();
        QVERIFY(screen != nullptr);
        QTRY_COMPARE_WITH_TIMEOUT(listRows(table(screen)), 1, 30000);
        // The list requests made so far, so the checks below count only what follows.
        const qsizetype listReads = requests("GET", QStringLiteral("/api/v1/transactions/"));
        const QString base = router().activeChild()->describeStack();
        // The click pushes CheckoutRoute onto the current stack and opens the placeholder for the
        // row's order, without reading the list or the account.
        QVERIFY(clickZone(table(screen), 0, QStringLiteral("pay")));
        QTRY_COMPARE_WITH_TIMEOUT(router().activeChild()->describeStack(), base + QStringLiteral(",CheckoutRoute"),
                                  30000);
        QVERIFY(_world.app()->findChild<QLabel*>(QStringLiteral("checkout:ped-0042")) != nullptr);
        QCOMPARE(requests("GET", QStringLiteral("/api/v1/transactions/")), listReads);
        QCOMPARE(_accountReads->size(), 1);
        // Popping back to the statement brings one more list request and one more load signal of
        // each kind.
        QVERIFY(router().pop());
        QTRY_COMPARE_WITH_TIMEOUT(requests("GET", QStringLiteral("/api/v1/transactions/")), listReads + 1, 30000);
        QTRY_COMPARE_WITH_TIMEOUT(_listReads->size(), 2, 30000);
        QTRY_COMPARE_WITH_TIMEOUT(_accountReads->size(), 2, 30000);
    }

    // "SACAR": an approved account goes straight on; a fresh approval after one read; otherwise
    // the verification, whose refusal leaves the page as it was.
    void withdrawGate_data() {
        // stored is the approval the page opens with; served is what later account reads return.
        QTest::addColumn<bool>("stored");
        QTest::addColumn<bool>("served");
        QTest::addColumn<bool>("approve");
        // accountReads counts the gate's reads beyond the page's first load.
        QTest::addColumn<int>("accountReads");
        QTest::addColumn<int>("verifications");
        QTest::addColumn<bool>("opens");
        // Already approved: no read and no verification. Approved since: one read finds it.
        // Otherwise the verification runs, and an approval is confirmed by a second read before
        // the page opens.
        QTest::newRow("approved already") << true << true << false << 0 << 0 << true;
        QTest::newRow("approved since") << false << true << false << 1 << 0 << true;
        QTest::newRow("verification refused") << false << false << false << 1 << 1 << false;
        QTest::newRow("verification approved") << false << false << true << 2 << 1 << true;
    }
    void withdrawGate() {
        QFETCH(bool, stored);
        QFETCH(bool, served);
        QFETCH(bool, approve);
        QFETCH(int, accountReads);
        QFETCH(int, verifications);
        QFETCH(bool, opens);
        // The session and the back end agree at first, so the page's first load sees the stored
        // approval; then served becomes what the gate's reads will find.
        storeAccount({{"is_kyc_approved", stored}});
        serveAccount({{"is_kyc_approved", stored}});
        _approve = approve;
        TransactionsScreen* screen = openStatement();
        QVERIFY(screen != nullptr);
        QVERIFY(screen->account() && screen->account()->isKycApproved() == stored);
        serveAccount({{"is_kyc_approved", served}});
        const QString base = router().activeChild()->describeStack();
        QVERIFY(base.endsWith(QStringLiteral("TransactionsRoute")));
        // Pressed twice: one gate, one page.
        QCoro::Task<> first = screen->goToWithdraw();
        testing::waitFor(screen->goToWithdraw());
        testing::waitFor(std::move(first));
        const QString expected = opens ? base + QStringLiteral(",WithdrawRoute") : base;
        QTRY_COMPARE_WITH_TIMEOUT(router().activeChild()->describeStack(), expected, 30000);
        // The page's own first load is subtracted.
        QCOMPARE(_accountReads->size() - 1, qsizetype(accountReads));
        QCOMPARE(_verifications, verifications);
        if (verifications > 0) {
            QCOMPARE(_verificationTitle, QStringLiteral("VERIFICAÇÃO NECESSÁRIA"));
            QCOMPARE(_verificationText,
                     QStringLiteral("Aponte a câmera do seu celular para o QRCode para iniciar o processo de "
                                    "verificação de identidade."));
        }
    }

    // Without the verification in the app yet, an unverified player stays on the statement.
    void withoutVerificationNothingOpens() {
        // With no verification seam, the unapproved demo player can only be read again, never sent
        // on.
        TransactionsScreen* screen = openStatement(false);
        QVERIFY(screen != nullptr);
        const QString base = router().activeChild()->describeStack();
        // The first press reads the account once more and opens nothing.
        click(screen->withdrawButton());
        QTRY_COMPARE_WITH_TIMEOUT(_accountReads->size(), 2, 30000);
        // A second press reads the account again only if the first opened nothing: an open withdrawal
        // holds the button until it closes.
        click(screen->withdrawButton());
        QTRY_COMPARE_WITH_TIMEOUT(_accountReads->size(), 3, 30000);
        QCOMPARE(router().activeChild()->describeStack(), base);
    }

    void buyOpensTheCoinPacks() {
        TransactionsScreen* screen = openStatement();
        QVERIFY(screen != nullptr);
        // The packs page builder is set after opening, as it is only needed once the button is
        // clicked.
        router().setPageBuilder(CoinPurchaseRoute::kName, [](const RouteData&) { return placeholderPage("packs"); });
        click(screen->buyButton());
        // The buy button goes to the coin packs under the dashboard path.
        QTRY_COMPARE_WITH_TIMEOUT(router().currentPath(), QStringLiteral("/dashboard/coin-purchase"), 30000);
    }
};

QTEST_MAIN(WalletStatementTest)
#include "tst_wallet_statement.moc"
