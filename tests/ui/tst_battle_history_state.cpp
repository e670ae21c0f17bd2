// The battle history's state without its widgets, against the fake back end: the battles, their
// summary and the account read; a failed read that keeps what was read before; a page of battles
// that a later read overtook; and a battle's result read, refused or asked for without an id.
#include "app_services.h"
#include "demo_world.h"
#include "ui/battle_history/battle_history_state.h"
#include "wait.h"
#include "world_test.h"

#include <QSignalSpy>
#include <QTest>

#include <stdexcept>

using namespace kestrova;
using namespace kestrova::testing;

namespace {

const QString kBattles = QStringLiteral("/api/v1/battles/");
const QString kWon = QStringLiteral("b7d1c2a0-1001");

using BattlesState = Loadable<std::vector<Battle>>::State;

QStringList idsOf(const std::optional<std::vector<Battle>>& battles) {
    QStringList ids;
    for (const Battle& battle : battles.value_or(std::vector<Battle>{}))
        ids.append(battle.publicId().value_or(QString()));
    return ids;
}

QByteArray pageOf(const char* publicId) {
    return QByteArray::fromStdString(Json{{"results", Json::array({Json{{"public_id", publicId}}})}}.dump());
}

}  // namespace

class BattleHistoryStateTest : public WorldTest {
    Q_OBJECT
private:


    // The state once its three reads have ended.
    void startRead(BattleHistoryState& state) {
        state.start();
        QTRY_VERIFY_WITH_TIMEOUT(state.battles().state() == BattlesState::value && state.summary().hasValue() &&
                                     state.account().state() == Loadable<Account>::State::value,
                                 30000);
    }

private Q_SLOTS:
    void init() {
        _world.startSignedIn();
    }
    void cleanup() { _world.stop(); }

    // The first page of battles, the summary and the account as the back end has them; each read
    // is told as it starts and as it ends.
    void readsTheHistory() {
        BattleHistoryState state(_world.services().api, _world.services().session);
        QSignalSpy battles(&state, &BattleHistoryState::battlesChanged);
        QSignalSpy summary(&state, &BattleHistoryState::summaryChanged);
        QCOMPARE(state.battles().state(), BattlesState::idle);
        startRead(state);
        QCOMPARE(int(state.battles().value()->size()), 5);
        QCOMPARE(state.battles().value()->front().publicId(), std::optional<QString>(kWon));
        QCOMPARE(state.summary().value()->battlesCount(), std::optional<std::int64_t>(25));
        QCOMPARE(state.account().value()->username(), std::optional<QString>(QStringLiteral("demo")));
        QCOMPARE(battles.size(), 2);
        QCOMPARE(summary.size(), 2);
        QCOMPARE(int(backend().requestsTo(QStringLiteral("GET"), kBattles).size()), 1);
    }

    // A read that fails keeps the battles read before, and says how it failed.
    void aFailedReadKeepsTheBattles_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("state");
        QTest::newRow("server down") << QByteArray(R"({"detail":"Fora do ar."})") << 503
                                     << int(Failure::Kind::requestFailed) << int(BattlesState::failed);
        QTest::newRow("refused") << QByteArray(R"({"detail":"Não permitido."})") << 400 << int(Failure::Kind::refused)
                                 << int(BattlesState::refused);
        QTest::newRow("no results") << QByteArray(R"({"count":3})") << 200 << int(Failure::Kind::unreadable)
                                    << int(BattlesState::failed);
    }
    void aFailedReadKeepsTheBattles() {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(int, kind);
        QFETCH(int, state);
        BattleHistoryState history(_world.services().api, _world.services().session);
        startRead(history);
        const QStringList before = idsOf(history.battles().value());
        backend().on(QStringLiteral("GET"), kBattles,
                     [body, status](const RecordedRequest&) { return FakeReply::text(body, status, "application/json"); });
        QSignalSpy changed(&history, &BattleHistoryState::battlesChanged);
        testing::waitFor(history.fetchBattles());
        QCOMPARE(changed.size(), 2);
        QCOMPARE(int(history.battles().state()), state);
        QVERIFY(history.battles().failure().has_value());
        QCOMPARE(int(history.battles().failure()->kind), kind);
        QCOMPARE(idsOf(history.battles().value()), before);
    }

    // A page answering after a later read has given its own is dropped, and only the later read
    // is told as ended.
    void anOvertakenPageIsDropped() {
        auto held = std::make_shared<FakeStream>();
        const QByteArray late = pageOf("antiga");
        auto reads = std::make_shared<int>(0);
        backend().on(QStringLiteral("GET"), kBattles, [held, late, reads](const RecordedRequest&) {
            if (++*reads == 1)
                return FakeReply::streamed(held, 200, "application/json", late.size());
            return FakeReply::text(pageOf("nova"), 200, "application/json");
        });
        BattleHistoryState state(_world.services().api, _world.services().session);
        QCoro::Task<> first = state.fetchBattles();
        QTRY_COMPARE_WITH_TIMEOUT(int(backend().requestsTo(QStringLiteral("GET"), kBattles).size()), 1, 30000);
        testing::waitFor(state.fetchBattles());
        QCOMPARE(idsOf(state.battles().value()), QStringList{QStringLiteral("nova")});
        QSignalSpy changed(&state, &BattleHistoryState::battlesChanged);
        held->write(late);
        testing::waitFor(std::move(first));
        QCOMPARE(idsOf(state.battles().value()), QStringList{QStringLiteral("nova")});
        QCOMPARE(state.battles().state(), BattlesState::value);
        QVERIFY(changed.isEmpty());
    }

    // One battle's result: read, refused by the back end (its word kept), or asked for without an
    // id (nothing sent, a fault of ours once the read is told as over).
    void readsOneResult_data() {
        QTest::addColumn<QString>("publicId");
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("failure");
        QTest::newRow("won") << kWon << int(Loadable<Battle>::State::value) << QString();
        QTest::newRow("unknown") << QStringLiteral("nao-existe") << int(Loadable<Battle>::State::refused)
                                 << QStringLiteral("Não encontrado.");
        QTest::newRow("no id") << QString() << int(Loadable<Battle>::State::failed) << QString();
    }
    void readsOneResult() {
        QFETCH(QString, publicId);
        QFETCH(int, state);
        QFETCH(QString, failure);
        BattleResultState result(_world.services().api, _world.services().session, publicId);
        QSignalSpy changed(&result, &BattleResultState::battleChanged);
        bool faulted = false;
        try {
            testing::waitFor(result.fetchBattle());
        } catch (const std::invalid_argument&) {
            faulted = true;
        }
        QCOMPARE(faulted, publicId.isEmpty());
        QCOMPARE(changed.size(), 2);
        QCOMPARE(int(result.battle().state()), state);
        QCOMPARE(result.battle().hasValue(), failure.isEmpty() && !faulted);
        QCOMPARE(result.battle().failure() ? result.battle().failure()->text : QString(), failure);
        QCOMPARE(result.account()->username(), std::optional<QString>(QStringLiteral("demo")));
        if (result.battle().hasValue())
            QCOMPARE(result.battle().value()->publicId(), std::optional<QString>(kWon));
        QCOMPARE(int(backend().requestsTo(QStringLiteral("GET"), QStringLiteral("/api/v1/battles//")).size()), 0);
    }
};

QTEST_MAIN(BattleHistoryStateTest)
#include "tst_battle_history_state.moc"
