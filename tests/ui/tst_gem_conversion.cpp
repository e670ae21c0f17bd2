// The gem converter against the fake back end: the amount cut to the balance, the preview, the
// review of the text as typed, the request's body, one request per press, the refusals, and the
// header's new balances after a conversion. The gem transfer page beside it closes and sends
// nothing.
#include "app.h"
#include "app_router.h"
#include "app_services.h"
#include "core/async.h"
#include "demo_world.h"
#include "double_press.h"
#include "models/api/account.h"
#include "providers/header_provider.h"
#include "session/session_manager_service.h"
#include "test_support.h"
#include "theme/vantor_aura/theme.h"
#include "ui/wallet/gem_conversion_screen.h"
#include "ui/wallet/gem_transaction_screen.h"
#include "wait.h"
#include "widgets/custom_app_bar.h"
#include "widgets/feedback/snack_bar.h"
#include "widgets/form/app_text_field.h"
#include "core/text_editing_controller.h"
#include "widgets/standard_icon_button.h"
#include "widgets/text_link_button.h"
#include "widgets/vantor_aura/buttons/elevated_button.h"
#include "world_test.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

using namespace kestrova;
using namespace kestrova::testing;

// Each test function, and each data row, gets its own world: init starts it, opens a window and
// signs in, and cleanup stops it. So the fake back end's handlers and records never carry over
// from one test to the next.
class GemConversionTest : public WorldTest {
    Q_OBJECT
private:

    // Counts the POST requests the fake back end has recorded on the converter's path. The tests
    // use this count as the number of conversions sent.
    qsizetype conversions() const {
        return _world.backend().requestsTo(QStringLiteral("POST"), QStringLiteral("/api/v1/gem_converter/")).size();
    }
    // Copies the demo account, sets its gem balance, and serves it as the account reply. It must
    // run before openConverter, because the screen reads the account as it opens.
    void serveGems(std::int64_t gems) {
        Json account = _world.demo().account;
        account["gem_amount"] = gems;
        _world.backend().onJson(QStringLiteral("GET"), QStringLiteral("/api/v1/accounts/:id/"), account);
    }

    // The app with the converter over the lobby, its account read.
    GemConversionScreen* openConverter() {
        // The lobby is built as a bare label, so the stack under the converter holds no real lobby
        // page with requests of its own.
        router().setPageBuilder(LobbyRoute::kName,
                                [](const RouteData&) { return new QLabel(QStringLiteral("lobby")); });
        _world.showApp();
        // QTRY macros return from the function they sit in when they fail. A lambda returning void
        // lets them run here. On a timeout the failure is recorded and the helper carries on,
        // which is why every caller checks for a null screen.
        [&] { QTRY_VERIFY_WITH_TIMEOUT(router().activeChild() != nullptr, 30000); }();
        // The push's result is dropped. Only the screen it builds matters, found below with
        // findChild.
        runDetached(_world.app(), router().push(GemConversionRoute()), [](std::optional<QVariant>) {});
        GemConversionScreen* screen = nullptr;
        [&] {
            QTRY_VERIFY_WITH_TIMEOUT((screen = _world.app()->findChild<GemConversionScreen*>()) != nullptr, 30000);
            // Balance, clamping and preview all depend on the account. Waiting for it here keeps
            // later checks from seeing a balance that is still empty.
            QTRY_VERIFY_WITH_TIMEOUT(!screen->isLoading() && screen->account().has_value(), 30000);
        }();
        return screen;
    }
    // The app with the transfer page over the lobby.
    GemTransactionScreen* openTransfer() {
        router().setPageBuilder(LobbyRoute::kName,
                                [](const RouteData&) { return new QLabel(QStringLiteral("lobby")); });
        _world.showApp();
        [&] { QTRY_VERIFY_WITH_TIMEOUT(router().activeChild() != nullptr, 30000); }();
        runDetached(_world.app(), router().push(GemTransactionRoute()), [](std::optional<QVariant>) {});
        GemTransactionScreen* screen = nullptr;
        [&] {
            QTRY_VERIFY_WITH_TIMEOUT((screen = _world.app()->findChild<GemTransactionScreen*>()) != nullptr, 30000);
        }();
        return screen;
    }
    // The caret goes to the end without selecting, so the keys append to what the field holds. On
    // a fresh screen that is "0", so typing "07" leaves "007".
    static void type(GemConversionScreen* screen, const QString& text) {
        screen->gemField()->lineEdit()->setFocus();
        screen->gemField()->lineEdit()->end(false);
        QTest::keyClicks(screen->gemField()->lineEdit(), text);
    }
    // Select all, then Backspace, empties the field. Without it, typing "500" over the starting
    // "0" would give "0500".
    static void clear(GemConversionScreen* screen) {
        screen->gemField()->lineEdit()->selectAll();
        QTest::keyClick(screen->gemField()->lineEdit(), Qt::Key_Backspace);
    }

private Q_SLOTS:
    void initTestCase() {
        installTheme(*qApp);
        // Snack bars take no time to slide in, so snackTexts sees a message as soon as it is
        // raised.
        SnackBarMessenger::setSlideMs(0);
    }
    void init() {
        _world.start();
        _world.newWindow();
        _world.signIn();
    }
    void cleanup() { _world.stop(); }

    // The demo account's gem balance is 1250. At zero gems the preview is 0 and the main action
    // stays disabled.
    void startsAtZero() {
        GemConversionScreen* screen = openConverter();
        QVERIFY(screen != nullptr);
        QCOMPARE(screen->gems()->text(), QStringLiteral("0"));
        QCOMPARE(screen->coinPreview(), qint64(0));
        QVERIFY(!screen->mainAction()->isEnabled());
        QCOMPARE(screen->balanceLabel()->text(), QStringLiteral("1250"));
    }

    // Above the balance the text becomes the balance, the caret at its end.
    void cutToTheBalance() {
        // A balance of 120 makes "500" over the limit. The field shows "120", the caret sits at 3
        // (its length), and the preview is 480, four coins a gem, as every preview here shows.
        serveGems(120);
        GemConversionScreen* screen = openConverter();
        QVERIFY(screen != nullptr);
        clear(screen);
        type(screen, QStringLiteral("500"));
        QCOMPARE(screen->gems()->text(), QStringLiteral("120"));
        QCOMPARE(screen->gemField()->lineEdit()->text(), QStringLiteral("120"));
        QCOMPARE(screen->gemField()->lineEdit()->cursorPosition(), 3);
        QCOMPARE(screen->coinPreview(), qint64(480));
        QVERIFY(screen->mainAction()->isEnabled());
    }

    void clearingPutsZeroBack() {
        GemConversionScreen* screen = openConverter();
        QVERIFY(screen != nullptr);
        // Typing 25 gems previews 100 coins. Clearing puts "0" back rather than leaving the field
        // empty.
        type(screen, QStringLiteral("25"));
        QCOMPARE(screen->coinPreview(), qint64(100));
        QVERIFY(screen->mainAction()->isEnabled());
        clear(screen);
        QCOMPARE(screen->gems()->text(), QStringLiteral("0"));
        QCOMPARE(screen->coinPreview(), qint64(0));
        QVERIFY(!screen->mainAction()->isEnabled());
    }

    // The review shows the text as typed; the request sends its number; the header shows the
    // balances the back end answers with, and the converter closes.
    void convertsAndShowsTheNewBalances() {
        GemConversionScreen* screen = openConverter();
        QVERIFY(screen != nullptr);
        // The account is captured before converting, so the expected balances are worked out from
        // it: gems minus 7, coins plus 28.
        const Json before = _world.demo().account;
        type(screen, QStringLiteral("07"));
        QCOMPARE(screen->gems()->text(), QStringLiteral("007"));
        QCOMPARE(screen->coinPreview(), qint64(28));
        click(screen->mainAction());
        QVERIFY(screen->isReviewing());
        QCOMPARE(screen->reviewGems()->text(), QStringLiteral("-007"));
        // In review the same button reads "Confirmar". A second press on it sends the request.
        QCOMPARE(screen->mainAction()->params().child, QStringLiteral("Confirmar"));
        click(screen->mainAction());
        QTRY_VERIFY_WITH_TIMEOUT(_world.app()->findChild<GemConversionScreen*>() == nullptr, 30000);
        const QList<RecordedRequest> sent =
            _world.backend().requestsTo(QStringLiteral("POST"), QStringLiteral("/api/v1/gem_converter/"));
        QCOMPARE(sent.size(), 1);
        QCOMPARE(QString::fromUtf8(sent[0].body), QStringLiteral(R"({"gems":7})"));
        const std::optional<Account>& header = _world.services().header.account();
        QVERIFY(header.has_value());
        // The header takes its balances straight from the back end's answer. In the fake back end
        // that is the demo account moved by 7 gems and 28 coins.
        QCOMPARE(header->gemAmount(), std::optional<std::int64_t>(before["gem_amount"].get<std::int64_t>() - 7));
        QCOMPARE(header->coinAmount(), std::optional<std::int64_t>(before["coin_amount"].get<std::int64_t>() + 28));
        // The session's current user is fetched again on each poll, until its gem balance matches.
        // It may catch up later than the header does.
        QTRY_COMPARE_WITH_TIMEOUT(testing::waitFor(_world.services().session.getCurrentUser())->gemAmount(),
                                  std::optional<std::int64_t>(before["gem_amount"].get<std::int64_t>() - 7), 30000);
        QCOMPARE(router().describeStack().count(QStringLiteral("GemConversionRoute")), 0);
        QVERIFY(_world.snackTexts().contains(QStringLiteral("Gemas convertidas com sucesso")));
    }

    // Refused: the back end's detail, or "Erro inesperado" without one; the review stays, ready
    // to send again.
    void refused_data() {
        // One row carries a detail, which becomes the snack text. The other carries only field
        // errors, which yields the generic message.
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("text");
        QTest::newRow("with a detail") << 400 << QByteArray(R"({"detail":"Saldo de gemas insuficiente."})")
                                       << "Saldo de gemas insuficiente.";
        QTest::newRow("field errors only")
            << 400 << QByteArray(R"({"gems":["Informe um número válido."]})") << "Erro inesperado";
    }
    void refused() {
        QFETCH(int, status);
        QFETCH(QByteArray, reply);
        QFETCH(QString, text);
        // Every POST to the converter answers with the row's status and body, whatever was sent.
        _world.backend().on(
            QStringLiteral("POST"), QStringLiteral("/api/v1/gem_converter/"),
            [status, reply](const RecordedRequest&) { return FakeReply::text(reply, status, "application/json"); });
        GemConversionScreen* screen = openConverter();
        QVERIFY(screen != nullptr);
        type(screen, QStringLiteral("5"));
        // The screen is put straight into review, so the next press is the confirming one.
        screen->goToRevision();
        // The spy is attached before the press, so the single submitFinished of this attempt is
        // counted.
        QSignalSpy finished(screen, &GemConversionScreen::submitFinished);
        click(screen->mainAction());
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 30000);
        const QStringList snacks = _world.snackTexts();
        QVERIFY(!snacks.isEmpty());
        QCOMPARE(snacks.last(), text);
        QVERIFY(screen->isReviewing());
        QVERIFY(screen->mainAction()->isEnabled());
        // A refusal leaves the screen in review with its button enabled, and the balance is still
        // the unmoved 1250.
        QCOMPARE(screen->balanceLabel()->text(), QStringLiteral("1250"));
    }

    // Presses while a conversion runs send nothing more.
    void onePressOneRequest() {
        GemConversionScreen* screen = openConverter();
        QVERIFY(screen != nullptr);
        type(screen, QStringLiteral("3"));
        screen->goToRevision();
        click(screen->mainAction());
        // Right after the press the screen is submitting and the button is disabled. The second
        // click lands on a disabled button.
        QVERIFY(screen->isSubmitting());
        QVERIFY(!screen->mainAction()->isEnabled());
        click(screen->mainAction());
        // Calling submitConversion directly skips the button. Even so, the count below stays at
        // one request.
        runDetached(screen, screen->submitConversion());
        QTRY_VERIFY_WITH_TIMEOUT(_world.app()->findChild<GemConversionScreen*>() == nullptr, 30000);
        QCOMPARE(requestsUnderWay(QStringLiteral("/gem_converter/")), 0);
        QCOMPARE(conversions(), 1);
    }

    // "Confirmar" pressed twice: one conversion, whether the second press finds the first still
    // waiting for its answer or the converter on its way out after it.
    void aDoubleClickConvertsOnce_data() {
        // Every gap from kDoubleClickGaps gets two rows. In one the reply is held until released;
        // in the other it comes at once.
        QTest::addColumn<bool>("held");
        QTest::addColumn<int>("gap");
        for (const std::chrono::milliseconds gap : kDoubleClickGaps) {
            QTest::addRow("answer held, %d ms", int(gap.count())) << true << int(gap.count());
            QTest::addRow("answered at once, %d ms", int(gap.count())) << false << int(gap.count());
        }
    }
    void aDoubleClickConvertsOnce() {
        QFETCH(bool, held);
        QFETCH(int, gap);
        std::optional<HeldReplies> holding;
        if (held)
            holding.emplace(_world.backend(), QStringLiteral("POST"), QStringLiteral("/api/v1/gem_converter/"));
        GemConversionScreen* screen = openConverter();
        QVERIFY(screen != nullptr);
        type(screen, QStringLiteral("3"));
        screen->goToRevision();
        VantorAuraElevatedButton* confirm = screen->mainAction();
        // The converter can close after a quick answer, deleting the button before the second
        // press. The QPointer turns that press into nothing instead of a click on a deleted
        // widget.
        const QPointer<VantorAuraElevatedButton> button(confirm);
        pressTwice(
            [&] {
                if (button)
                    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
            },
            std::chrono::milliseconds(gap));
        // The test waits until the first POST has been recorded before releasing a held reply.
        // That way both presses happen while it is pending.
        QTRY_COMPARE_WITH_TIMEOUT(conversions(), 1, 30000);
        if (holding)
            holding->release();
        QTRY_VERIFY_WITH_TIMEOUT(_world.app()->findChild<GemConversionScreen*>() == nullptr, 30000);
        QTRY_COMPARE_WITH_TIMEOUT(requestsUnderWay(QStringLiteral("/gem_converter/")), 0, 30000);
        QCOMPARE(conversions(), 1);
        // Exactly one success snack is shown, matching the single request.
        QCOMPARE(_world.snackTexts().count(QStringLiteral("Gemas convertidas com sucesso")), 1);
    }

    // "Cancelar" closes the converter, at either step, and sends nothing.
    void cancelCloses() {
        GemConversionScreen* screen = openConverter();
        QVERIFY(screen != nullptr);
        type(screen, QStringLiteral("3"));
        // Only the review step is exercised here, by putting the screen in review before pressing
        // "Cancelar".
        screen->goToRevision();
        click(screen->cancelButton());
        QTRY_VERIFY_WITH_TIMEOUT(_world.app()->findChild<GemConversionScreen*>() == nullptr, 30000);
        QCOMPARE(conversions(), 0);
    }

    void transferCloses_data() {
        QTest::addColumn<bool>("backArrow");
        QTest::newRow("back arrow") << true;
        QTest::newRow("Cancelar") << false;
    }
    void transferCloses() {
        QFETCH(bool, backArrow);
        GemTransactionScreen* screen = openTransfer();
        QVERIFY(screen != nullptr);
        // The route must be on the stack first, so the count of zero below shows that closing
        // removed it.
        QVERIFY(router().describeStack().contains(QStringLiteral("GemTransactionRoute")));
        if (backArrow)
            click(screen->findChild<CustomAppBar*>()->backButton());
        else
            click(screen->cancelButton());
        QTRY_VERIFY_WITH_TIMEOUT(_world.app()->findChild<GemTransactionScreen*>() == nullptr, 30000);
        QCOMPARE(router().describeStack().count(QStringLiteral("GemTransactionRoute")), 0);
    }

    // "Continuar" is there and enabled, and pressing it changes nothing: no request, the page stays.
    void transferContinueSendsNothing() {
        GemTransactionScreen* screen = openTransfer();
        QVERIFY(screen != nullptr);
        QTest::keyClicks(screen->amountField()->lineEdit(), QStringLiteral("25"));
        // Records are cleared after typing, so only requests the press might cause are checked.
        _world.backend().clearRecords();
        QVERIFY(screen->continueButton()->isEnabled());
        click(screen->continueButton());
        // Pending events run once, so a request started by the press would be recorded before the
        // loop looks.
        QCoreApplication::processEvents();
        // Every request after the press must be a GET. The failure message names the method and
        // path of any other request.
        for (const RecordedRequest& request : _world.backend().requests())
            QVERIFY2(request.method == QLatin1String("GET"),
                     qPrintable(request.method + QLatin1Char(' ') + request.path));
        QCOMPARE(_world.app()->findChild<GemTransactionScreen*>(), screen);
        QCOMPARE(screen->amount()->text(), QStringLiteral("25"));
        QCOMPARE(conversions(), 0);
    }
};

QTEST_MAIN(GemConversionTest)
#include "tst_gem_conversion.moc"
