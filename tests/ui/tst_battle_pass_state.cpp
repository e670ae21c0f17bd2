// The battle pass's state without its widgets, against the fake back end: the read, a claim and
// the purchase; their refusals; and a read that a later one overtook.
#include "app_services.h"
#include "demo_battle_pass.h"
#include "demo_world.h"
#include "ui/battle_pass/battle_pass_state.h"
#include "wait.h"
#include "world_test.h"

#include <QSignalSpy>
#include <QTest>

using namespace kestrova;
using namespace kestrova::testing;

namespace {

// The read path. `requests()` counts calls to it to show how many times the pass was read from the
// fake back end.
const QString kPass = QStringLiteral("/api/v1/seasons/current/pass/");
// The purchase path. Its count and the body of its first request show what a purchase sent.
const QString kBuy = QStringLiteral("/api/v1/seasons/current/pass/buy/");

// Scans the rewards in their current order and returns the status of the first one with that id.
// When no reward has it, `"?"` is returned, so a missing reward fails a `QCOMPARE` instead of
// dereferencing nothing.
QString statusOf(const BattlePassState& state, qint64 id) {
    for (const BattlePassReward& reward : state.rewards())
        if (reward.id() == id)
            return reward.status();
    return QStringLiteral("?");
}

}  // namespace

class BattlePassStateTest : public WorldTest {
    Q_OBJECT
private:

    // Counts the fake back end's recorded requests with this method and path. The method comes in
    // as a Latin-1 literal, so callers write `"POST"` or `"GET"` bare.
    int requests(const char* method, const QString& path) const {
        return int(backend().requestsTo(QString::fromLatin1(method), path).size());
    }

private Q_SLOTS:
    // Each test starts from a signed-in world, and `cleanup()` stops it, so no recorded request or
    // handler carries over into the next test.
    void init() {
        _world.startSignedIn();
    }
    void cleanup() { _world.stop(); }

    // Read, a reward claimed, the pass bought with coins and read again.
    void readClaimAndBuy() {
        // The state counts as loading from construction: before `load()` is awaited it reports
        // loading and has no pass.
        BattlePassState state(_world.services().api, _world.services().session);
        QVERIFY(state.isLoading());
        QVERIFY(state.pass() == nullptr);
        QSignalSpy changed(&state, &BattlePassState::changed);
        // `waitFor` runs the event loop until the task finishes, so the assertions below see the
        // completed read.
        testing::waitFor(state.load());
        QVERIFY(!state.isLoading());
        QCOMPARE(state.data().state(), Loadable<BattlePassData>::State::value);
        QVERIFY(state.pass() != nullptr && !state.pass()->playerProgress().hasPaidPass());
        // The fake back end's pass has 19 rewards and 5 missions; the refusal test relies on the
        // same 19.
        QCOMPARE(state.rewards().size(), std::size_t(19));
        QCOMPARE(state.missions().size(), std::size_t(5));
        QVERIFY(!changed.isEmpty());

        QSignalSpy claimEnded(&state, &BattlePassState::claimEnded);
        // The claim task is kept and not yet awaited, so the reward id can be seen in
        // `claimingRewardIds()` while the request is still out.
        QCoro::Task<> claim = state.claim(3);
        QVERIFY(state.claimingRewardIds().contains(3));
        // A second press while the claim runs sends nothing.
        testing::waitFor(state.claim(3));
        testing::waitFor(claim);
        QCOMPARE(claimEnded.size(), 1);
        // The status is the back end's own word for a claimed reward, read back into the state
        // after the claim.
        QCOMPARE(statusOf(state, 3), QStringLiteral("Reivindicado"));
        QVERIFY(state.claimingRewardIds().isEmpty());
        QCOMPARE(requests("POST", QStringLiteral("/api/v1/seasons/current/pass/rewards/3/claim/")), 1);
        // The header follows the balance the reward left.
        QVERIFY(_world.services().header.account().has_value());

        QSignalSpy purchasing(&state, &BattlePassState::purchasingChanged);
        QSignalSpy purchaseEnded(&state, &BattlePassState::purchaseEnded);
        // A coin purchase. `purchaseEnded` carries `true` when the back end accepted it.
        testing::waitFor(state.buy(QStringLiteral("coin")));
        QCOMPARE(purchaseEnded.size(), 1);
        QCOMPARE(purchaseEnded.first().first().toBool(), true);
        // Bought, it stays running (its buttons off) until whoever closes the dialog ends it.
        QVERIFY(state.isPurchasing());
        // While the finished purchase is still held open, another `buy` ends without emitting
        // `purchaseEnded` again and, as the count below shows, without a second POST.
        testing::waitFor(state.buy(QStringLiteral("coin")));
        QCOMPARE(purchaseEnded.size(), 1);
        // `finish()` releases the purchase. `purchasingChanged` has then fired twice, once when
        // buying began and once here.
        state.purchase().finish();
        QCOMPARE(purchasing.size(), 2);
        QVERIFY(!state.isPurchasing());
        QCOMPARE(requests("POST", kBuy), 1);
        QVERIFY(backend().requestsTo(QStringLiteral("POST"), kBuy).first().json() == Json({{"currency", "coin"}}));
        // Two reads: the first `load()` and the re-read after the purchase, which is why
        // `hasPaidPass()` is now true.
        QCOMPARE(requests("GET", kPass), 2);
        QVERIFY(state.pass()->playerProgress().hasPaidPass());
    }

    // Each row names an action, the back end's refusal and the text the player is shown. A claim
    // shows the first field's first message when the body has field errors, and otherwise the
    // generic claim text, even for a 500. The read row leaves body and text empty because it never
    // installs the refusing handler.
    void refusals_data() {
        QTest::addColumn<QString>("action");  // "claim", "buy" with gems, or "read"
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("text");  // what the player reads
        QTest::newRow("claim: the first field error")
            << "claim" << 400 << R"({"reward": ["Já resgatada."], "level": ["Baixo."]})"
            << "Já resgatada.";
        QTest::newRow("claim: a detail only") << "claim" << 400 << R"({"detail": "Indisponível."})"
                                              << "Erro ao resgatar recompensa.";
        QTest::newRow("claim: the server failed") << "claim" << 500 << R"({"detail": "Erro interno."})"
                                                  << "Erro ao resgatar recompensa.";
        QTest::newRow("buy: gems short") << "buy" << 400 << R"({"detail": "Saldo insuficiente."})"
                                         << "Você não tem gemas suficientes.";
        QTest::newRow("buy: a field error") << "buy" << 400 << R"({"currency": ["Moeda inválida."]})"
                                            << "Moeda inválida.";
        QTest::newRow("read: the server failed") << "read" << 500 << "" << "";
    }
    // Nothing changes but the word of the refusal; the pass stays as it was read.
    void refusals() {
        QFETCH(QString, action);
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(QString, text);
        BattlePassState state(_world.services().api, _world.services().session);
        testing::waitFor(state.load());
        QVERIFY(state.pass() != nullptr);
        // Answers any request it is installed for with the row's JSON body and status. Only the
        // claim and buy branches install it, so the read row's empty body is never parsed.
        const auto refuse = [status, body](const RecordedRequest&) {
            return FakeReply::json(*parseJson(body.toUtf8()), status);
        };
        QSignalSpy loadFailed(&state, &BattlePassState::loadFailed);
        QSignalSpy claimFailed(&state, &BattlePassState::claimFailed);
        QSignalSpy purchaseFailed(&state, &BattlePassState::purchaseFailed);
        QSignalSpy purchaseEnded(&state, &BattlePassState::purchaseEnded);
        if (action == QLatin1String("claim")) {
            // The `:id` pattern catches the claim of any reward, so the claim of reward 3 gets the
            // refusal.
            backend().on(QStringLiteral("POST"), QStringLiteral("/api/v1/seasons/current/pass/rewards/:id/claim/"),
                         refuse);
            testing::waitFor(state.claim(3));
            QCOMPARE(claimFailed.size(), 1);
            QCOMPARE(claimFailed.first().at(0).toLongLong(), 3);
            QCOMPARE(BattlePassState::claimFailureText(claimFailed.first().at(1).value<Failure>()), text);
            // A refused claim leaves the reward as it was read, and the claiming set empty.
            QCOMPARE(statusOf(state, 3), QStringLiteral("Disponível"));
            QVERIFY(state.claimingRewardIds().isEmpty());
        } else if (action == QLatin1String("buy")) {
            backend().on(QStringLiteral("POST"), kBuy, refuse);
            testing::waitFor(state.buy(QStringLiteral("gem")));
            QCOMPARE(purchaseFailed.size(), 1);
            const Failure failure = purchaseFailed.first().at(0).value<Failure>();
            QCOMPARE(BattlePassState::purchaseFailureTitle(failure), QStringLiteral("Erro ao comprar o passe"));
            // The purchase text depends on the currency as well. For example, with `"gem"` the
            // detail `"Saldo insuficiente."` is expected to read as the gems-short message.
            QCOMPARE(BattlePassState::purchaseFailureText(failure, QStringLiteral("gem")), text);
            QCOMPARE(purchaseEnded.size(), 1);
            QCOMPARE(purchaseEnded.first().first().toBool(), false);
            QVERIFY(!state.isPurchasing());
            QVERIFY(!state.pass()->playerProgress().hasPaidPass());
            // A failed purchase triggers no re-read: the GET count stays at the first load's one.
            QCOMPARE(requests("GET", kPass), 1);
        } else {
            // With `failReads` set on the demo pass, the second `load()` below is expected to fail
            // and emit `loadFailed`.
            DemoBattlePass::of(backend())->failReads = true;
            testing::waitFor(state.load());
            QCOMPARE(loadFailed.size(), 1);
            QCOMPARE(state.data().state(), Loadable<BattlePassData>::State::failed);
            QVERIFY(!state.isLoading());
            // What was read before stays.
            QVERIFY(state.pass() != nullptr);
            QCOMPARE(state.rewards().size(), std::size_t(19));
        }
        // Whatever the action, exactly one failure signal fired across the three kinds.
        QCOMPARE(loadFailed.size() + claimFailed.size() + purchaseFailed.size(), 1);
    }

    // The first read's reply comes after a later read's: it is dropped, and nothing is said of it.
    void anOvertakenReadIsDropped() {
        BattlePassState state(_world.services().api, _world.services().session);
        // The back end's own handler for the read is kept, so the replacement can still produce a
        // genuine pass.
        const FakeBackend::Handler real = backend().handlerOf(QStringLiteral("GET"), kPass);
        auto stream = std::make_shared<FakeStream>();
        auto stale = std::make_shared<QByteArray>();
        // On its first call this handler renames the real pass, keeps the bytes in `stale` and
        // answers with a streamed reply whose body arrives only when the test writes it. Every
        // later call finds `stale` filled and returns the real reply at once.
        backend().on(QStringLiteral("GET"), kPass, [real, stream, stale](const RecordedRequest& request) {
            FakeReply reply = real(request);
            if (!stale->isEmpty())
                return reply;
            Json pass = *parseJson(reply.body);
            pass["name"] = "Passe de ontem";
            *stale = QByteArray::fromStdString(pass.dump());
            // The declared length equals the stale bytes' size, so one write of `stale` completes
            // the first reply.
            return FakeReply::streamed(stream, 200, "application/json", stale->size());
        });
        QCoro::Task<> first = state.load();
        // Waits until the first read has reached the back end. Only then has the handler filled
        // `stale`, which the next wait also checks.
        QTRY_COMPARE(requests("GET", kPass), 1);
        // The first read still waits for its reply when the second starts.
        QTRY_VERIFY(!stale->isEmpty());
        QVERIFY(state.isLoading() && state.pass() == nullptr);
        // The second read completes while the first still waits for its body, so the state holds
        // the real pass name.
        testing::waitFor(state.load());
        QVERIFY(state.pass() != nullptr);
        const QString name = state.pass()->name();
        QVERIFY(name != QStringLiteral("Passe de ontem"));
        QSignalSpy changed(&state, &BattlePassState::changed);
        QSignalSpy loadFailed(&state, &BattlePassState::loadFailed);
        // Writing the stale bytes lets the first read finish last. The state must keep the newer
        // pass, emit neither `changed` nor `loadFailed`, and not stay loading.
        stream->write(*stale);
        testing::waitFor(first);
        QCOMPARE(state.pass()->name(), name);
        QVERIFY(changed.isEmpty());
        QVERIFY(loadFailed.isEmpty());
        QVERIFY(!state.isLoading());
    }
};

QTEST_MAIN(BattlePassStateTest)
#include "tst_battle_pass_state.moc"
