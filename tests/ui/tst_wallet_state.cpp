// The wallet's state without its widgets, over the fake back end: the balances and the statement
// with their failures, an overtaken read, the quote on its own clock, and how a withdrawal and a
// conversion end, also once their page has gone.
#include "app_services.h"
#include "core/async.h"
#include "demo_world.h"
#include "fake_backend.h"
#include "manual_clock.h"
#include "providers/header_provider.h"
#include "session/session_manager_service.h"
#include "test_support.h"
#include "ui/wallet/wallet_state.h"
#include "wait.h"
#include "world_test.h"

#include <QSignalSpy>
#include <QTest>

using namespace kestrova;
using namespace kestrova::testing;
using namespace std::chrono_literals;

namespace {

// Builds a withdrawal of 250 gems with fixed bank and key fields, so only the holder's name varies
// between data rows: a full name is accepted, and a single word is refused on the full_name field.
CashOut cashOut(const QString& fullName) {
    return CashOut({.gemAmount = 250,
                    .fullName = fullName,
                    .bankName = QStringLiteral("Nu Pagamentos S.A. - Instituição de Pagamento"),
                    .bankCode = 260,
                    .pixKey = QStringLiteral("12345678909"),
                    .pixKeyType = QStringLiteral("CPF")});
}

}  // namespace

// Drives a WalletState built on the world's api and session services and on a manual clock, so the
// quote's delay only elapses when a test advances the clock.
class WalletStateTest : public WorldTest {
    Q_OBJECT
private:
    // Handed to each WalletState as a raw pointer, so cleanup frees it only after the state is
    // gone.
    std::unique_ptr<ManualClock> _clock;
    // Tests reset this while a task is still running, to act out the page going away mid-request.
    std::unique_ptr<WalletState> _state;

    // The demo account's starting gem balance, used as the baseline for balances that should be
    // unchanged or reduced.
    std::int64_t demoGems() const { return _world.demo().account["gem_amount"].get<std::int64_t>(); }
    // Destroys any earlier state and builds a fresh one, so a test calls this once and keeps the
    // reference; a second call would leave the first reference dangling.
    WalletState& state() {
        _state = std::make_unique<WalletState>(services().api, services().session, _clock.get());
        return *_state;
    }
    // Reads the gem amount the session has stored for the current user, as opposed to the header's
    // copy, waiting for the session's answer.
    std::optional<std::int64_t> storedGems() const {
        return testing::waitFor(services().session.getCurrentUser())->gemAmount();
    }

private Q_SLOTS:
    void init() {
        _world.startSignedIn();
        // A new clock for each test, so delays left over from one test cannot fire in the next.
        _clock = std::make_unique<ManualClock>();
    }
    void cleanup() {
        // The state goes first because it refers to the services and the clock; the world stops
        // next, then the clock is freed.
        _state.reset();
        _world.stop();
        _clock.reset();
    }

    // The stored account shows at once, the back end's follows; the statement's first page.
    void theBalancesAndTheStatement() {
        // The back end is made to answer 1500 gems, unlike the stored demo balance, so each check
        // shows which of the two sources the wallet is showing.
        Json account = _world.demo().account;
        account["gem_amount"] = 1500;
        backend().onJson(QStringLiteral("GET"), QStringLiteral("/api/v1/accounts/:id/"), account);
        WalletState& wallet = state();
        QSignalSpy changed(&wallet, &WalletState::accountChanged);
        // The read is started but not awaited: until it ends, gems come from the session's stored
        // account and the account is marked loading.
        QCoro::Task<bool> read = wallet.loadAccount();
        QCOMPARE(wallet.gems(), demoGems());
        QVERIFY(wallet.account().isLoading());
        QVERIFY(testing::waitFor(std::move(read)));
        QCOMPARE(wallet.gems(), qint64(1500));
        // Exactly two accountChanged emissions over the whole read, one before and one after the
        // back end's answer.
        QCOMPARE(changed.count(), 2);
        // The fresh balance also reaches the header provider, so other pages show 1500 without
        // reading again.
        QCOMPARE(services().header.account()->gemAmount(), std::optional<std::int64_t>(1500));

        QSignalSpy statementRead(&wallet, &WalletState::statementRead);
        testing::waitFor(wallet.loadStatement());
        QCOMPARE(statementRead.count(), 1);
        QCOMPARE(wallet.statement().state(), Loadable<std::vector<Transaction>>::State::value);
        QVERIFY(!wallet.statement().value()->empty());
    }

    // A refused or failed read keeps what the page showed and says why.
    void aFailedReadKeepsWhatWasShown_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("kind");
        const QString account = QStringLiteral("/api/v1/accounts/:id/");
        const QString statement = QStringLiteral("/api/v1/transactions/");
        QTest::newRow("account refused") << account << 403 << int(Failure::Kind::refused);
        QTest::newRow("account, server fault") << account << 500 << int(Failure::Kind::requestFailed);
        QTest::newRow("statement refused") << statement << 403 << int(Failure::Kind::refused);
        QTest::newRow("statement, server fault") << statement << 503 << int(Failure::Kind::requestFailed);
    }
    void aFailedReadKeepsWhatWasShown() {
        QFETCH(QString, path);
        QFETCH(int, status);
        QFETCH(int, kind);
        WalletState& wallet = state();
        // Both reads first succeed, so there is a value on show to be kept; rows remembers the
        // statement's size.
        QVERIFY(testing::waitFor(wallet.loadAccount()));
        testing::waitFor(wallet.loadStatement());
        const std::size_t rows = wallet.statement().value()->size();
        // From here on, every request to the chosen path is answered with the status and a detail
        // text.
        backend().onJson(QStringLiteral("GET"), path, {{"detail", "Sem permissão."}}, status);
        QSignalSpy accountRead(&wallet, &WalletState::accountRead);
        QSignalSpy statementRead(&wallet, &WalletState::statementRead);

        // loadAccount returns false only when the account path is the one failing; a failing
        // statement leaves the account read succeeding.
        QCOMPARE(testing::waitFor(wallet.loadAccount()), !path.contains(QStringLiteral("accounts")));
        testing::waitFor(wallet.loadStatement());
        // Each read still emits its read signal exactly once, whether it succeeded or failed.
        QCOMPARE(accountRead.count(), 1);
        QCOMPARE(statementRead.count(), 1);
        // The failure is looked up on whichever loadable was fed by the failing path.
        const std::optional<Failure>& failure =
            path.contains(QStringLiteral("accounts")) ? wallet.account().failure() : wallet.statement().failure();
        QVERIFY(failure.has_value());
        QCOMPARE(int(failure->kind), kind);
        // The gems and the row count equal those read before, so a failure sits beside the last
        // value instead of replacing it.
        QCOMPARE(wallet.gems(), demoGems());
        QCOMPARE(wallet.statement().value()->size(), rows);
    }

    // A statement read that a later one overtook is dropped: the later one's rows stand, and
    // the stalled read gives up with its owner.
    void anOvertakenReadIsDropped() {
        const QString path = QStringLiteral("/api/v1/transactions/");
        // The back end's normal handler is kept so the wrapper below can pass requests on to it.
        const FakeBackend::Handler real = backend().handlerOf(QStringLiteral("GET"), path);
        int calls = 0;
        // The first request stalls before any headers and never answers; every later one gets the
        // normal reply, and calls counts them all.
        backend().on(QStringLiteral("GET"), path, [&calls, real](const RecordedRequest& request) {
            return ++calls == 1 ? FakeReply::stalled(FakeReply::Stall::BeforeHeaders) : real(request);
        });
        WalletState& wallet = state();
        QSignalSpy statementRead(&wallet, &WalletState::statementRead);
        // The first load runs detached with the wallet as its owner; the wait below only ends once
        // the stalled request has reached the back end.
        runDetached(&wallet, wallet.loadStatement());
        QTRY_COMPARE_WITH_TIMEOUT(calls, 1, 30000);
        // The second load overtakes the stalled one and completes on its own.
        testing::waitFor(wallet.loadStatement());
        QCOMPARE(calls, 2);
        // A single statementRead: the overtaken read does not emit.
        QCOMPARE(statementRead.count(), 1);
        QCOMPARE(wallet.statement().state(), Loadable<std::vector<Transaction>>::State::value);
        // Destroying the state while the first read is still stalled must end that read without a
        // late signal, so the count stays at one.
        _state.reset();
        QCOMPARE(statementRead.count(), 1);
    }

    // From the minimum, the last amount typed is quoted once typing rests; below it R$ 0,00 at
    // once; an emptied field keeps the last quote.
    void theQuote() {
        WalletState& wallet = state();
        // Lists every quote request the fake back end has recorded so far.
        const auto quotes = [this] {
            return backend().requestsTo(QStringLiteral("GET"), QStringLiteral("/api/v1/gems_value/"));
        };
        QCOMPARE(wallet.quoteText(), QStringLiteral("R$ 0,00"));
        // 300 is at or above the minimum, so the text switches to loading at once and a quote
        // request is scheduled.
        wallet.amountEdited(QStringLiteral("300"));
        QCOMPARE(wallet.quoteText(), QStringLiteral("carregando"));
        _clock->advance(WalletState::kQuoteDelay - 1ms);
        // Typed 1 ms before the delay ran out, this restarts the full kQuoteDelay: after another
        // kQuoteDelay - 1 ms still no request has gone out.
        wallet.amountEdited(QStringLiteral("1005"));
        _clock->advance(WalletState::kQuoteDelay - 1ms);
        QCOMPARE(quotes().size(), 0);
        QSignalSpy changed(&wallet, &WalletState::quoteChanged);
        // The last millisecond completes the delay since the last edit; exactly one request goes
        // out, for 1005, and none was ever made for 300.
        _clock->advance(1ms);
        QTRY_COMPARE_WITH_TIMEOUT(changed.count(), 1, 30000);
        QCOMPARE(quotes().size(), 1);
        QCOMPARE(quotes()[0].query.queryItemValue(QStringLiteral("gem_amount")), QStringLiteral("1005"));
        // The fake back end's answer for 1005 gems, formatted as reais with a comma.
        QCOMPARE(wallet.quoteText(), QStringLiteral("R$ 100,50"));

        // An emptied field neither requests nor clears anything.
        wallet.amountEdited(QString());
        QCOMPARE(wallet.quoteText(), QStringLiteral("R$ 100,50"));
        // 99 is below the minimum: R$ 0,00 shows at once, and ten further seconds bring no
        // request, so no delayed quote is left pending.
        wallet.amountEdited(QStringLiteral("99"));
        QCOMPARE(wallet.quoteText(), QStringLiteral("R$ 0,00"));
        _clock->advance(10s);
        QCOMPARE(quotes().size(), 1);
    }

    void howAWithdrawalEnds_data() {
        QTest::addColumn<QString>("fullName");
        // Status 0 keeps the back end's own handling of the cash-out; any other value makes the
        // endpoint answer with that status and a detail text.
        QTest::addColumn<int>("status");  // the back end's answer when not its own
        QTest::addColumn<int>("end");
        // A kind of -1 means no withdrawalRefused signal is expected.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("fieldError");
        QTest::newRow("sent") << "Maria Souza" << 0 << int(WalletState::End::done) << -1 << QString();
        QTest::newRow("a field refused") << "Maria" << 0 << int(WalletState::End::refused)
                                         << int(Failure::Kind::refused) << "Informe o nome completo do titular.";
        QTest::newRow("server down") << "Maria Souza" << 503 << int(WalletState::End::refused)
                                     << int(Failure::Kind::requestFailed) << QString();
    }
    void howAWithdrawalEnds() {
        QFETCH(QString, fullName);
        QFETCH(int, status);
        QFETCH(int, end);
        QFETCH(int, kind);
        QFETCH(QString, fieldError);
        if (status != 0)
            backend().onJson(QStringLiteral("POST"), QStringLiteral("/api/v1/cash_out/"), {{"detail", "Fora do ar."}},
                             status);
        WalletState& wallet = state();
        QSignalSpy refused(&wallet, &WalletState::withdrawalRefused);
        // The first withdrawal is left in flight, so the second call, made meanwhile, must end as
        // ignored without sending anything.
        QCoro::Task<WalletState::End> sending = wallet.withdraw(cashOut(fullName));
        // One request at a time.
        QCOMPARE(int(testing::waitFor(wallet.withdraw(cashOut(fullName)))), int(WalletState::End::ignored));
        QCOMPARE(int(testing::waitFor(std::move(sending))), end);
        // Exactly one POST reaches the back end, the ignored call included.
        QCOMPARE(backend().requestsTo(QStringLiteral("POST"), QStringLiteral("/api/v1/cash_out/")).size(), 1);
        // withdrawalRefused fires once both for a refused field and for a server error, carrying
        // the failure; a sent withdrawal emits nothing.
        QCOMPARE(refused.count(), kind < 0 ? 0 : 1);
        if (kind >= 0)
            QCOMPARE(int(refused[0][0].value<Failure>().kind), kind);
        if (status != 0)
            QCOMPARE(refused[0][0].value<Failure>().text, QStringLiteral("Fora do ar."));
        // Only the field refusal leaves an error, keyed by the back end's field name full_name.
        QCOMPARE(wallet.fieldError(QStringLiteral("full_name")),
                 fieldError.isEmpty() ? std::nullopt : std::optional<QString>(fieldError));
        // Ready for the next one.
        wallet.clearFieldErrors();
        // After any ending, success or failure, the in-flight guard is released, so the next
        // withdrawal is not ignored.
        QVERIFY(testing::waitFor(wallet.withdraw(cashOut(QStringLiteral("Maria Souza")))) != WalletState::End::ignored);
    }

    // A withdrawal's answer counts also when its page has gone meanwhile.
    void aWithdrawalOutlivesItsPage_data() {
        QTest::addColumn<int>("status");  // the back end's answer when not its own
        QTest::addColumn<int>("end");
        QTest::newRow("sent") << 0 << int(WalletState::End::done);
        QTest::newRow("server down") << 503 << int(WalletState::End::refused);
    }
    void aWithdrawalOutlivesItsPage() {
        QFETCH(int, status);
        QFETCH(int, end);
        // A non-zero status makes the cash-out endpoint answer with that error instead of the fake
        // back end's own reply.
        if (status != 0)
            backend().onJson(QStringLiteral("POST"), QStringLiteral("/api/v1/cash_out/"), {{"detail", "Fora do ar."}},
                             status);
        // The reference from state() is used only to start the task; the reset then destroys the
        // state while the POST is still under way.
        QCoro::Task<WalletState::End> sending = state().withdraw(cashOut(QStringLiteral("Maria Souza")));
        _state.reset();
        // The task still resolves to the back end's ending, and exactly one POST was sent.
        QCOMPARE(int(testing::waitFor(std::move(sending))), end);
        QCOMPARE(backend().requestsTo(QStringLiteral("POST"), QStringLiteral("/api/v1/cash_out/")).size(), 1);
    }

    void howAConversionEnds_data() {
        QTest::addColumn<qint64>("gems");
        QTest::addColumn<int>("end");
        QTest::addColumn<QString>("refusal");
        // 7 gems fit within the demo balance; 1,000,000 exceed it and are refused with the back
        // end's text.
        QTest::newRow("converted") << qint64(7) << int(WalletState::End::done) << QString();
        QTest::newRow("more than the balance")
            << qint64(1'000'000) << int(WalletState::End::refused) << "Saldo de gemas insuficiente.";
    }
    void howAConversionEnds() {
        QFETCH(qint64, gems);
        QFETCH(int, end);
        QFETCH(QString, refusal);
        WalletState& wallet = state();
        // The account is loaded first, so the balance being converted comes from the back end.
        QVERIFY(testing::waitFor(wallet.loadAccount()));
        QSignalSpy converting(&wallet, &WalletState::convertingChanged);
        QSignalSpy refused(&wallet, &WalletState::conversionRefused);
        QCoro::Task<WalletState::End> converted = wallet.convert(gems);
        // isConverting turns true at once, and a second convert while it is busy ends as ignored.
        QVERIFY(wallet.isConverting());
        QCOMPARE(int(testing::waitFor(wallet.convert(gems))), int(WalletState::End::ignored));
        QCOMPARE(int(testing::waitFor(std::move(converted))), end);
        // Done, it stays busy until the page has gone; refused, it is ready again at once.
        QCOMPARE(wallet.isConverting(), refusal.isEmpty());
        wallet.endConversion();
        QVERIFY(!wallet.isConverting());
        // Two convertingChanged emissions either way: on, then off, where off comes from
        // endConversion after success and by itself after a refusal.
        QCOMPARE(converting.count(), 2);
        // On success the balance drops by the gems converted (for 7, demoGems() - 7); on refusal
        // it stays at demoGems().
        const std::int64_t left = refusal.isEmpty() ? demoGems() - gems : demoGems();
        QCOMPARE(wallet.gems(), left);
        // The header sees the new balance at once, while the session's stored copy catches up
        // later, hence the retrying comparison.
        QCOMPARE(services().header.account()->gemAmount(), std::optional<std::int64_t>(left));
        QTRY_COMPARE_WITH_TIMEOUT(storedGems(), std::optional<std::int64_t>(left), 30000);
        QCOMPARE(refused.count(), refusal.isEmpty() ? 0 : 1);
        if (!refusal.isEmpty()) {
            QCOMPARE(int(refused[0][0].value<Failure>().kind), int(Failure::Kind::refused));
            QCOMPARE(refused[0][0].value<Failure>().text, refusal);
        }
    }

    // Money moved while the page went is still kept by the session.
    void aConversionOutlivesItsPage() {
        WalletState& wallet = state();
        // The conversion starts, and the state is destroyed before it answers.
        QCoro::Task<WalletState::End> converted = wallet.convert(7);
        _state.reset();
        QCOMPARE(int(testing::waitFor(std::move(converted))), int(WalletState::End::done));
        // The reduced balance still reaches the header and then the session's stored user.
        QCOMPARE(services().header.account()->gemAmount(), std::optional<std::int64_t>(demoGems() - 7));
        QTRY_COMPARE_WITH_TIMEOUT(storedGems(), std::optional<std::int64_t>(demoGems() - 7), 30000);
    }
};

QTEST_MAIN(WalletStateTest)
#include "tst_wallet_state.moc"
