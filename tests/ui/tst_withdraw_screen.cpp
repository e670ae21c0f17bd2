// The PIX withdrawal against the fake back end: the quote's wait on a stepped clock, the key masks,
// the prefill from the last withdrawal, the checks, the request's body, one request per press, a
// refused form corrected and sent again, and the way back to the lobby.
#include "app.h"
#include "app_router.h"
#include "app_services.h"
#include "core/async.h"
#include "demo_world.h"
#include "manual_clock.h"
#include "models/api/account.h"
#include "providers/header_provider.h"
#include "session/session_manager_service.h"
#include "test_support.h"
#include "theme/colors.h"
#include "theme/vantor_aura/theme.h"
#include "ui/wallet/withdraw_screen.h"
#include "wait.h"
#include "widgets/feedback/snack_bar.h"
#include "widgets/form/app_select_field.h"
#include "widgets/form/decorated_text_field.h"
#include "widgets/form/select_search_dialog.h"
#include "core/text_editing_controller.h"
#include "widgets/vantor_aura/buttons/elevated_button.h"
#include "world_test.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

using namespace kestrova;
using namespace kestrova::testing;
using namespace std::chrono_literals;

namespace {

// Bank text in the screen's "code - name" form whose name itself holds " - ": bankCodeOf reads 260
// from before the first " - " and bankNameOf keeps the whole rest, dash included.
const QString kBank = QStringLiteral("260 - Nu Pagamentos S.A. - Instituição de Pagamento");

// Notes whether the widget it watches was ever enabled while it watched.
class EnabledWatch : public QObject {
public:
    using QObject::QObject;
    // Latches to true on the first enabling seen and is never set back, so one brief re-enabling
    // between press and check is enough to fail the test.
    bool enabled = false;

protected:
    // Runs on an EnabledChange, when isEnabled already gives the new state, so only a change to
    // enabled counts; returning false lets the event reach the button as usual.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::EnabledChange && static_cast<QWidget*>(watched)->isEnabled())
            enabled = true;
        return false;
    }
};

}  // namespace

// Each test gets a freshly started world with a new window and a signed-in user, plus a new
// ManualClock, from init; cleanup tears both down again.
class WithdrawScreenTest : public WorldTest {
    Q_OBJECT
private:
    // Handed to every WithdrawScreen the route builds, so the quote's wait only passes when a test
    // calls advance, never on real time.
    std::unique_ptr<ManualClock> _clock;

    // Counts every recorded cash_out POST, refused or accepted, so a refused send followed by a
    // corrected one counts 2.
    qsizetype withdrawals() const {
        return _world.backend().requestsTo(QStringLiteral("POST"), QStringLiteral("/api/v1/cash_out/")).size();
    }
    // The recorded quote requests in arrival order; each carries the amount asked in its
    // gem_amount query item.
    QList<RecordedRequest> quotes() const {
        return _world.backend().requestsTo(QStringLiteral("GET"), QStringLiteral("/api/v1/gems_value/"));
    }
    // Copies the demo account, replaces only gem_amount and stores the result as the session's
    // user, waiting until the store has finished.
    void storeGems(std::int64_t gems) {
        Json account = _world.demo().account;
        account["gem_amount"] = gems;
        testing::waitFor(_world.services().session.setUser(Account::fromJson(account)));
    }

    // The app on the withdrawal, loaded, on the stepped clock.
    WithdrawScreen* openWithdrawal() {
        // The builder keeps this raw pointer; the unique_ptr stays the owner and lives until
        // cleanup, past every screen built here.
        ManualClock* clock = _clock.get();
        // A bare label stands in for the lobby, so the way back can be checked through the
        // router's stack alone.
        router().setPageBuilder(LobbyRoute::kName, [](const RouteData&) {
            auto* page = new QLabel(QStringLiteral("lobby"));
            return page;
        });
        // Every navigation to the withdrawal builds a new screen on the test's clock.
        router().setPageBuilder(WithdrawRoute::kName, [clock](const RouteData& data) {
            return new WithdrawScreen(*data.services, *data.router, clock);
        });
        _world.showApp();
        // The QTRY macro returns from its function on failure, which would not compile in a
        // function returning a pointer; the lambda gives it a void function to leave, and the test
        // is marked failed.
        [&] { QTRY_VERIFY_WITH_TIMEOUT(router().activeChild() != nullptr, 30000); }();
        testing::waitFor(router().navigate(AppRouter::dashboardPath(WithdrawRoute::kName)));
        // Null when no screen was built; every caller checks this with QVERIFY before going on.
        auto* screen = _world.app()->findChild<WithdrawScreen*>();
        if (screen == nullptr)
            return nullptr;
        // Banks and loading must both be done, or a later setText of the bank or a submit could
        // run before the list the checks read has come.
        [&] { QTRY_VERIFY_WITH_TIMEOUT(!screen->isLoading() && !screen->banks().empty(), 30000); }();
        return screen;
    }
    // Focus first so the key clicks reach the line edit; keyClicks types at the cursor, so text is
    // added to what the field already holds.
    static void type(DecoratedTextField* field, const QString& text) {
        field->lineEdit()->setFocus();
        QTest::keyClicks(field->lineEdit(), text);
    }
    // A form that passes every check of the client.
    void fill(WithdrawScreen* screen, const QString& name = QStringLiteral("Maria Souza")) {
        // Typed rather than set, so the amount field's filtering and the quote's wait both run;
        // 250 is above the 100 minimum that belowTheMinimum shows.
        type(screen->amountField(), QStringLiteral("250"));
        screen->fullName()->setText(name);
        screen->bank()->setText(kBank);
        // The type is chosen before the key is typed, because choosing a type empties the key (as
        // keyMasks checks).
        screen->chooseKeyType(QStringLiteral("CPF"));
        // Eleven digits, shown as 123.456.789-09 under the CPF mask and sent as the bare digits.
        type(screen->pixKeyField(), QStringLiteral("12345678909"));
    }
    QString dashboardStack() const {
        StackRouter* child = router().activeChild();
        // Falls back to the root router's stack while no child router is active.
        return child != nullptr ? child->describeStack() : router().describeStack();
    }
    // Found by object name anywhere under the app; null while the confirmation is not up.
    QWidget* sentDialog() const { return _world.app()->findChild<QWidget*>(QStringLiteral("withdrawalSentDialog")); }

private Q_SLOTS:
    void initTestCase() {
        installTheme(*qApp);
        // Snack bars appear with no slide, so their texts can be read straight after the call that
        // shows them.
        SnackBarMessenger::setSlideMs(0);
    }
    void init() {
        _world.start();
        _world.newWindow();
        _world.signIn();
        _clock = std::make_unique<ManualClock>();
    }
    void cleanup() {
        // The world stops before the clock goes, so the clock still exists while the screens given
        // it are torn down.
        _world.stop();
        _clock.reset();
    }

    // The key types' list opens with its three entries drawn on the field's fill, one row each.
    void theKeyTypeListShowsItsEntries() {
        WithdrawScreen* screen = openWithdrawal();
        QVERIFY(screen != nullptr);
        QComboBox* list = screen->keyTypeList();
        list->showPopup();
        QAbstractItemView* view = list->view();
        QTRY_VERIFY_WITH_TIMEOUT(view->isVisible(), 30000);
        QCOMPARE(view->model()->rowCount(), 3);
        QStringList shown;
        for (int row = 0; row < 3; ++row) {
            const QModelIndex index = view->model()->index(row, 0);
            const QRect box = view->visualRect(index);
            // Each row must be at least one line of the list's font tall, so its text is not
            // clipped.
            QVERIFY(box.height() >= QFontMetrics(list->font()).height());
            // Every row in sight, one under the other.
            QVERIFY2(box.top() >= 0 && box.bottom() < view->viewport()->height(),
                     qPrintable(QStringLiteral("row %1 at %2..%3 of %4")
                                    .arg(row)
                                    .arg(box.top())
                                    .arg(box.bottom())
                                    .arg(view->viewport()->height())));
            shown.append(index.data().toString());
        }
        QCOMPARE(shown, (QStringList{QStringLiteral("Celular"), QStringLiteral("CPF"), QStringLiteral("E-mail")}));
        // The popup's base and text colours must match the field's fill and white, not the default
        // palette.
        QCOMPARE(view->palette().color(QPalette::Base), QColor(palette::fieldFill));
        QCOMPARE(view->palette().color(QPalette::Text), QColor(palette::white));
        list->hidePopup();
    }

    // How a bank's text is split: the code is the whole number before the first " - ", the name is
    // what follows it; with no valid code the name is the whole text, except when the digits are
    // only too big for a qint64, where the split still happens.
    void bankText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("code");
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << "341 - Itaú Unibanco S.A." << qint64(341) << "Itaú Unibanco S.A.";
        QTest::newRow("a dash in the name") << kBank << qint64(260) << "Nu Pagamentos S.A. - Instituição de Pagamento";
        // An empty code gives no code and leaves the text whole, leading " - " included.
        QTest::newRow("no code") << " - Banco Sem Código" << qint64(-1) << " - Banco Sem Código";
        QTest::newRow("letters for a code") << "abc - Banco" << qint64(-1) << "abc - Banco";
        // Twenty nines overflow a qint64, so no code is read, yet the name after the dash is still
        // taken.
        QTest::newRow("a code too long to hold") << "99999999999999999999 - Banco" << qint64(-1) << "Banco";
        // "001" reads as the number 1.
        QTest::newRow("leading zeros") << "001 - Banco do Brasil S.A." << qint64(1) << "Banco do Brasil S.A.";
    }
    void bankText() {
        QFETCH(QString, text);
        QFETCH(qint64, code);
        QFETCH(QString, name);
        const std::optional<qint64> read = WithdrawScreen::bankCodeOf(text);
        // value_or(-1) lets the table write "no code" as -1.
        QCOMPARE(read.value_or(-1), code);
        QCOMPARE(WithdrawScreen::bankNameOf(text), name);
    }

    // Typed into the key field after choosing its type: what shows and what would be sent.
    void keyMasks_data() {
        QTest::addColumn<QString>("keyType");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("sent");
        QTest::newRow("CPF") << "CPF"
                             << "12345678909"
                             << "123.456.789-09"
                             << "12345678909";
        // Of "1a2b3.4-5" only the five digits stay, shown as far as the CPF mask goes: "123.45".
        QTest::newRow("CPF takes digits only") << "CPF"
                                               << "1a2b3.4-5"
                                               << "123.45"
                                               << "12345";
        // Fifteen digits typed, but only the first eleven are kept.
        QTest::newRow("CPF full") << "CPF"
                                  << "123456789099999"
                                  << "123.456.789-09"
                                  << "12345678909";
        QTest::newRow("phone") << "PHONE_NUMBER"
                               << "11987654321"
                               << "(11) 98765-4321"
                               << "11987654321";
        QTest::newRow("e-mail as typed") << "EMAIL"
                                         << "Ana.B+pix@Mail.com"
                                         << "Ana.B+pix@Mail.com"
                                         << "Ana.B+pix@Mail.com";
        QTest::newRow("no type: letters and digits") << ""
                                                     << "ab-C9!x"
                                                     << "abC9x"
                                                     << "abC9x";
    }
    void keyMasks() {
        QFETCH(QString, keyType);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, sent);
        WithdrawScreen* screen = openWithdrawal();
        QVERIFY(screen != nullptr);
        // A key is put in first so the test can see that choosing a type empties it; with no type
        // chosen it is emptied by hand instead.
        screen->pixKey()->setText(QStringLiteral("x"));
        screen->chooseKeyType(keyType);
        if (!keyType.isEmpty())
            QCOMPARE(screen->pixKey()->text(), QString());
        else
            screen->pixKey()->clear();
        type(screen->pixKeyField(), typed);
        QCOMPARE(screen->pixKeyField()->lineEdit()->text(), shown);
        // What would be sent is the mask's unmask of the controller's text, not the shown text.
        QCOMPARE(screen->pixMask().unmask(screen->pixKey()->text()), sent);
    }

    // Amounts below the minimum are R$ 0,00 at once; from 100 the back end quotes the last
    // amount typed once the typing pauses.
    void quoteWaitsForThePause() {
        WithdrawScreen* screen = openWithdrawal();
        QVERIFY(screen != nullptr);
        // A quote of zero is shown before anything is typed.
        QCOMPARE(screen->quoteText(), QStringLiteral("R$ 0,00"));
        // "1", then "10": below the minimum, so R$ 0,00 shows at once and nothing is asked.
        type(screen->amountField(), QStringLiteral("1"));
        QCOMPARE(screen->quoteText(), QStringLiteral("R$ 0,00"));
        type(screen->amountField(), QStringLiteral("0"));
        QCOMPARE(screen->quoteText(), QStringLiteral("R$ 0,00"));
        type(screen->amountField(), QStringLiteral("0"));
        // At "100" the minimum is reached and the screen shows it is waiting instead of asking at
        // once.
        QCOMPARE(screen->quoteText(), QStringLiteral("carregando"));
        // One millisecond short of the delay nothing has been asked, nor is anything on its way.
        _clock->advance(WithdrawScreen::kQuoteDelay - 1ms);
        QCOMPARE(requestsUnderWay(QStringLiteral("/gems_value/")), 0);
        QCOMPARE(quotes().size(), 0);
        // Still typing: the wait starts again and only the last amount is asked.
        type(screen->amountField(), QStringLiteral("5"));
        _clock->advance(WithdrawScreen::kQuoteDelay - 1ms);
        QCOMPARE(quotes().size(), 0);
        QSignalSpy changed(screen, &WithdrawScreen::quoteChanged);
        // The last millisecond completes the wait counted from "5", so exactly one request goes
        // out, for 1005.
        _clock->advance(1ms);
        QTRY_COMPARE_WITH_TIMEOUT(quotes().size(), 1, 30000);
        QCOMPARE(quotes()[0].query.queryItemValue(QStringLiteral("gem_amount")), QStringLiteral("1005"));
        QTRY_COMPARE_WITH_TIMEOUT(screen->quoteText(), QStringLiteral("R$ 100,50"), 30000);
        QCOMPARE(screen->amount()->text(), QStringLiteral("1005"));
    }

    // A quote still on its way when another amount is typed is dropped when it comes.
    void aLateQuoteIsDropped() {
        WithdrawScreen* screen = openWithdrawal();
        QVERIFY(screen != nullptr);
        const QString path = QStringLiteral("/api/v1/gems_value/");
        // The default handler is kept so the wrapper can build real replies.
        const FakeBackend::Handler real = _world.backend().handlerOf(QStringLiteral("GET"), path);
        auto stream = std::make_shared<FakeStream>();
        auto held = std::make_shared<QByteArray>();
        // The first quote's real reply body is held back and answered with an open stream of the
        // same length but nothing written yet, so that reply stays on its way; later requests find
        // held filled and get their real reply.
        _world.backend().on(QStringLiteral("GET"), path, [real, stream, held](const RecordedRequest& request) {
            FakeReply reply = real(request);
            if (!held->isEmpty())
                return reply;
            *held = reply.body;
            return FakeReply::streamed(stream, 200, "application/json", held->size());
        });
        // Asks the quote for 300 gems, which the wrapper holds.
        type(screen->amountField(), QStringLiteral("300"));
        _clock->advance(WithdrawScreen::kQuoteDelay);
        // Waits until the first request has reached the back end and its body is held.
        QTRY_VERIFY_WITH_TIMEOUT(!held->isEmpty(), 30000);
        // The amount becomes 3000; its quote is answered at once and shows R$ 300,00.
        type(screen->amountField(), QStringLiteral("0"));
        _clock->advance(WithdrawScreen::kQuoteDelay);
        QTRY_COMPARE_WITH_TIMEOUT(screen->quoteText(), QStringLiteral("R$ 300,00"), 30000);
        QSignalSpy changed(screen, &WithdrawScreen::quoteChanged);
        // Only now does the reply for 300 arrive; it belongs to an amount no longer in the field,
        // so the quote stays and quoteChanged never fires.
        stream->write(*held);
        stream->close();
        // The late reply handled: nothing of it is on its way any more.
        QTRY_COMPARE(requestsUnderWay(QStringLiteral("/gems_value/")), 0);
        QVERIFY(changed.isEmpty());
        QCOMPARE(screen->quoteText(), QStringLiteral("R$ 300,00"));
        // One request for 300 and one for 3000.
        QCOMPARE(quotes().size(), 2);
    }

    // Emptying the field asks nothing and keeps the last quote; a wait under way is dropped.
    void emptyingKeepsTheQuote() {
        WithdrawScreen* screen = openWithdrawal();
        QVERIFY(screen != nullptr);
        type(screen->amountField(), QStringLiteral("300"));
        _clock->advance(WithdrawScreen::kQuoteDelay);
        // 300 gems are quoted at R$ 30,00.
        QTRY_COMPARE_WITH_TIMEOUT(screen->quoteText(), QStringLiteral("R$ 30,00"), 30000);
        // "3000" starts a new wait, which emptying the field must drop.
        type(screen->amountField(), QStringLiteral("0"));
        screen->amountField()->lineEdit()->selectAll();
        QTest::keyClick(screen->amountField()->lineEdit(), Qt::Key_Backspace);
        QCOMPARE(screen->amount()->text(), QString());
        // Ten seconds is far past the delay, so a wait that had survived would have asked by now.
        _clock->advance(10s);
        QCOMPARE(requestsUnderWay(QStringLiteral("/gems_value/")), 0);
        QCOMPARE(quotes().size(), 1);
        QCOMPARE(screen->quoteText(), QStringLiteral("R$ 30,00"));
    }

    // The amount takes digits only, and no more than a whole number always holds.
    void amountIsCapped() {
        WithdrawScreen* screen = openWithdrawal();
        QVERIFY(screen != nullptr);
        // Only the digits of "12a3-4.5" stay: "12345".
        type(screen->amountField(), QStringLiteral("12a3-4.5"));
        QCOMPARE(screen->amount()->text(), QStringLiteral("12345"));
        screen->amountField()->lineEdit()->clear();
        // Forty nines are cut to kAmountDigits nines.
        type(screen->amountField(), QString(40, QLatin1Char('9')));
        QCOMPARE(screen->amount()->text(), QString(WithdrawScreen::kAmountDigits, QLatin1Char('9')));
    }

    void belowTheMinimum() {
        WithdrawScreen* screen = openWithdrawal();
        QVERIFY(screen != nullptr);
        fill(screen);
        // The 250 typed by fill is cleared, so the amount is exactly 99.
        screen->amountField()->lineEdit()->clear();
        type(screen->amountField(), QStringLiteral("99"));
        testing::waitFor(screen->submit());
        // The field is marked but with a blank text; the message itself comes as a snack.
        QVERIFY(screen->amountField()->errorText().has_value());
        QCOMPARE(screen->amountField()->errorText()->trimmed(), QString());
        QCOMPARE(_world.snackTexts(), QStringList{QStringLiteral("O valor mínimo de saque é de 100 gemas")});
        QCOMPARE(withdrawals(), 0);
    }

    // An empty form marks all four fields as required, sends nothing and leaves the button usable.
    void emptyFormShowsEachField() {
        WithdrawScreen* screen = openWithdrawal();
        QVERIFY(screen != nullptr);
        testing::waitFor(screen->submit());
        const std::optional<QString> required(QStringLiteral("Campo obrigatório"));
        QCOMPARE(screen->amountField()->errorText(), required);
        QCOMPARE(screen->fullNameField()->errorText(), required);
        QCOMPARE(screen->bankField()->errorText(), required);
        QCOMPARE(screen->pixKeyField()->errorText(), required);
        QCOMPARE(withdrawals(), 0);
        QVERIFY(screen->confirmButton()->isEnabled());
    }

    // The balance bounds the amount: the whole balance may go, a gem more may not.
    void balanceBoundsTheAmount_data() {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<bool>("sent");
        QTest::newRow("more than the balance") << "150" << false;
        QTest::newRow("one gem more") << "121" << false;
        QTest::newRow("the whole balance") << "120" << true;
    }
    void balanceBoundsTheAmount() {
        QFETCH(QString, amount);
        QFETCH(bool, sent);
        storeGems(120);
        WithdrawScreen* screen = openWithdrawal();
        QVERIFY(screen != nullptr);
        // The back end's copy is stored on arrival; the check reads the stored account.
        storeGems(120);
        fill(screen);
        screen->amountField()->lineEdit()->clear();
        type(screen->amountField(), amount);
        // Runs detached, as the outcome is either a dialog or a snack and the test waits for
        // whichever comes.
        runDetached(screen, screen->submit());
        QTRY_VERIFY_WITH_TIMEOUT(sentDialog() != nullptr || !_world.shownSnacks().isEmpty(), 30000);
        if (sent) {
            QVERIFY(sentDialog() != nullptr);
            QCOMPARE(withdrawals(), 1);
            QVERIFY(_world.backend().requestsTo(QStringLiteral("POST"), QStringLiteral("/api/v1/cash_out/"))
                        .first()
                        .json()["gem_amount"] == Json(120));
            QVERIFY(!_world.snackTexts().contains(QStringLiteral("Saldo insuficiente")));
        } else {
            QCOMPARE(_world.snackTexts(), QStringList{QStringLiteral("Saldo insuficiente")});
            QCOMPARE(withdrawals(), 0);
        }
    }

    // A bank the back end gave without a code cannot be sent.
    void bankWithoutCode() {
        // One bank with a name and no code, one with a code and no name.
        _world.backend().onJson(QStringLiteral("GET"), QStringLiteral("/api/v1/bank_records/"),
                                Json::array({{{"bank_name", "Banco Sem Código"}}, {{"bank_code", 341}}}));
        WithdrawScreen* screen = openWithdrawal();
        QVERIFY(screen != nullptr);
        fill(screen);
        // bankText with no code gives " - Banco Sem Código", the form bankCodeOf reads as no code.
        screen->bank()->setText(WithdrawScreen::bankText(std::nullopt, QStringLiteral("Banco Sem Código")));
        QCOMPARE(screen->bank()->text(), QStringLiteral(" - Banco Sem Código"));
        testing::waitFor(screen->submit());
        // The bank field carries a message of its own, not a blank mark.
        QVERIFY(screen->bankField()->errorText().has_value());
        QVERIFY(!screen->bankField()->errorText()->isEmpty());
        QCOMPARE(withdrawals(), 0);
    }

    // The request as sent (keys in the wire order), the confirmation, and after "FECHAR" the
    // account read again into the header and the lobby alone on the stack; the button stays off
    // until the page has gone, so nothing can be sent twice meanwhile.
    void sendsAndReturnsToTheLobby() {
        WithdrawScreen* screen = openWithdrawal();
        QVERIFY(screen != nullptr);
        fill(screen);
        // The balance before the send, to check it falls by exactly the 250 sent.
        const std::int64_t gems = _world.demo().account["gem_amount"].get<std::int64_t>();
        // Installed before the click, so any enabling from the press onward is seen.
        EnabledWatch watch;
        screen->confirmButton()->installEventFilter(&watch);
        click(screen->confirmButton());
        // Off as soon as the click returns, before any reply.
        QVERIFY(!screen->confirmButton()->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(sentDialog() != nullptr, 30000);
        const QList<RecordedRequest> sent =
            _world.backend().requestsTo(QStringLiteral("POST"), QStringLiteral("/api/v1/cash_out/"));
        QCOMPARE(sent.size(), 1);
        // Amount and bank code go as numbers, the bank's name is the text after its first " - ",
        // and the key is the unmasked digits.
        QCOMPARE(QString::fromUtf8(sent[0].json().dump()),
                 QStringLiteral(R"({"gem_amount":250,"full_name":"Maria Souza",)"
                                R"("bank_name":"Nu Pagamentos S.A. - Instituição de Pagamento","bank_code":260,)"
                                R"("pix_key":"12345678909","pix_key_type":"CPF"})"));
        QVERIFY(sentDialog()->findChild<QLabel*>() != nullptr);
        QStringList texts;
        for (const QLabel* label : sentDialog()->findChildren<QLabel*>())
            texts.append(label->text());
        QVERIFY(texts.contains(QStringLiteral("Solicitação enviada")));
        // The confirmation's close button is found by its object name "close".
        click(sentDialog()->findChild<QWidget*>(QStringLiteral("close")));
        QTRY_COMPARE_WITH_TIMEOUT(dashboardStack(), QStringLiteral("LobbyRoute"), 30000);
        // Off from the press until the page went.
        QVERIFY(!watch.enabled);
        QTRY_VERIFY_WITH_TIMEOUT(sentDialog() == nullptr, 30000);
        // Both the header and the stored session must show the balance less 250.
        const std::optional<Account>& header = _world.services().header.account();
        QVERIFY(header.has_value());
        QCOMPARE(header->gemAmount(), std::optional<std::int64_t>(gems - 250));
        const std::optional<Account> stored = testing::waitFor(_world.services().session.getCurrentUser());
        QCOMPARE(stored->gemAmount(), std::optional<std::int64_t>(gems - 250));
    }

    // Presses while a request runs send nothing more.
    void onePressOneRequest() {
        // Every withdrawal is refused with 503 and a detail message.
        _world.backend().on(QStringLiteral("POST"), QStringLiteral("/api/v1/cash_out/"), [](const RecordedRequest&) {
            return FakeReply::json({{"detail", "Fora do ar."}}, 503);
        });
        WithdrawScreen* screen = openWithdrawal();
        QVERIFY(screen != nullptr);
        fill(screen);
        QSignalSpy finished(screen, &WithdrawScreen::submitFinished);
        // Two clicks and a direct submit while the first is still on its way: one request and one
        // submitFinished in all.
        click(screen->confirmButton());
        click(screen->confirmButton());
        runDetached(screen, screen->submit());
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 30000);
        QCOMPARE(requestsUnderWay(QStringLiteral("/cash_out/")), 0);
        QCOMPARE(withdrawals(), 1);
        QCOMPARE(finished.size(), 1);
        // After the failure the button is on again, so the user can retry.
        QVERIFY(screen->confirmButton()->isEnabled());
        // The back end's detail is shown as the snack's text.
        QVERIFY(_world.snackTexts().contains(QStringLiteral("Fora do ar.")));
    }

    // A refusal marks the fields it names; editing a field clears its mark, and the corrected
    // form goes through.
    void refusedThenCorrected() {
        WithdrawScreen* screen = openWithdrawal();
        QVERIFY(screen != nullptr);
        // The name "Maria" alone passes the client's checks, so one request goes and the back end
        // refuses it.
        fill(screen, QStringLiteral("Maria"));
        QSignalSpy finished(screen, &WithdrawScreen::submitFinished);
        testing::waitFor(screen->submit());
        QCOMPARE(withdrawals(), 1);
        // The refusal's message for full_name marks that field and is kept in serverErrors under
        // the same key.
        QCOMPARE(screen->fullNameField()->errorText(),
                 std::optional<QString>(QStringLiteral("Informe o nome completo do titular.")));
        QCOMPARE(screen->serverErrors().value(QStringLiteral("full_name")),
                 QStringLiteral("Informe o nome completo do titular."));
        // The snack gives a general message, not the field's.
        QCOMPARE(_world.snackTexts(), QStringList{QStringLiteral("Erro ao solicitar saque. Tente novamente")});
        QCOMPARE(screen->fullName()->text(), QStringLiteral("Maria"));
        // Typing " Souza" after "Maria" gives "Maria Souza" and clears the field's mark and its
        // server error.
        type(screen->fullNameField(), QStringLiteral(" Souza"));
        QCOMPARE(screen->fullNameField()->errorText(), std::nullopt);
        QVERIFY(!screen->serverErrors().contains(QStringLiteral("full_name")));
        click(screen->confirmButton());
        QTRY_VERIFY_WITH_TIMEOUT(sentDialog() != nullptr, 30000);
        QCOMPARE(withdrawals(), 2);
    }

    // The same refusal sent again unchanged is refused again: the old marks never block a send.
    void staleErrorsNeverBlock() {
        WithdrawScreen* screen = openWithdrawal();
        QVERIFY(screen != nullptr);
        fill(screen, QStringLiteral("Maria"));
        testing::waitFor(screen->submit());
        QCOMPARE(withdrawals(), 1);
        // The back end now takes it.
        _world.backend().onJson(QStringLiteral("POST"), QStringLiteral("/api/v1/cash_out/"), Json::object(), 201);
        click(screen->confirmButton());
        QTRY_VERIFY_WITH_TIMEOUT(sentDialog() != nullptr, 30000);
        QCOMPARE(withdrawals(), 2);
    }

    // The last withdrawal fills the form in: the key in its mask, sent as its digits.
    void prefilledFromTheLastWithdrawal() {
        // The :id segment matches any account id.
        _world.backend().onJson(QStringLiteral("GET"), QStringLiteral("/api/v1/accounts/:id/pix_transfer_data/"),
                                {{"gem_amount", 100},
                                 {"full_name", "Maria Souza"},
                                 {"bank_name", "Nu Pagamentos S.A. - Instituição de Pagamento"},
                                 {"bank_code", 260},
                                 {"pix_key", "12345678909"},
                                 {"pix_key_type", "CPF"}});
        WithdrawScreen* screen = openWithdrawal();
        QVERIFY(screen != nullptr);
        QTRY_COMPARE_WITH_TIMEOUT(screen->fullName()->text(), QStringLiteral("Maria Souza"), 30000);
        QCOMPARE(screen->bank()->text(), kBank);
        // The select field's chosen value matches its text, not just the text.
        QCOMPARE(screen->bankField()->selectedValue(), std::optional<QString>(kBank));
        QCOMPARE(screen->pixKeyType()->text(), QStringLiteral("CPF"));
        QCOMPARE(screen->keyTypeList()->currentText(), QStringLiteral("CPF"));
        // The saved digits are shown in the CPF mask.
        QCOMPARE(screen->pixKeyField()->lineEdit()->text(), QStringLiteral("123.456.789-09"));
        type(screen->amountField(), QStringLiteral("100"));
        click(screen->confirmButton());
        QTRY_VERIFY_WITH_TIMEOUT(sentDialog() != nullptr, 30000);
        const QList<RecordedRequest> sent =
            _world.backend().requestsTo(QStringLiteral("POST"), QStringLiteral("/api/v1/cash_out/"));
        QCOMPARE(sent.size(), 1);
        // Sent as the bare digits, not as the masked text.
        QCOMPARE(sent[0].json()["pix_key"].get<std::string>(), std::string("12345678909"));
    }

    void nothingToPrefill() {
        WithdrawScreen* screen = openWithdrawal();
        QVERIFY(screen != nullptr);
        // The signed-in account's id is 1, so the screen's prefill request goes to this path.
        QTRY_VERIFY_WITH_TIMEOUT(
            !_world.backend()
                 .requestsTo(QStringLiteral("GET"), QStringLiteral("/api/v1/accounts/1/pix_transfer_data/"))
                 .isEmpty(),
            30000);
        // Its reply handled: nothing of it is on its way any more.
        QTRY_COMPARE(requestsUnderWay(QStringLiteral("/pix_transfer_data/")), 0);
        QCOMPARE(screen->fullName()->text(), QString());
        QCOMPARE(screen->bank()->text(), QString());
        // No key type is chosen: the list's index stays −1.
        QCOMPARE(screen->keyTypeList()->currentIndex(), -1);
    }
};

QTEST_MAIN(WithdrawScreenTest)
#include "tst_withdraw_screen.moc"
