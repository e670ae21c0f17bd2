// A request the player started: one at a time, its end (a value or a failure of the three kinds),
// a reply that `drop` overtook, the owner gone during the await, and a fault of ours passing on.
// Each reply is held until the test opens its gate.
#include "core/api/action.h"
#include "test_support.h"
#include "wait.h"

#include <QSignalSpy>
#include <QTest>

#include <qcoro6/qcoro/qcorosignal.h>

#include <memory>
#include <stdexcept>

using namespace kestrova;

namespace {

enum class Reply { value, refused, serverFailed, unreadable, fault };

// A reply that comes when the test says, the way the test says.
class Gate : public QObject {
    Q_OBJECT
public:
    Reply reply = Reply::value;
    int started = 0;
    void open(Reply how) {
        reply = how;
        Q_EMIT opened();
    }
Q_SIGNALS:
    void opened();
};

CustomApiError apiError(int status, QString detail) {
    CustomApiError error(QStringLiteral("Erro"), std::nullopt, std::move(detail));
    error.status = status;
    return error;
}

QCoro::Task<int> heldCall(Gate* gate) {
    ++gate->started;
    co_await qCoro(gate, &Gate::opened);
    switch (gate->reply) {
        case Reply::value:
            co_return 7;
        case Reply::refused:
            throw apiError(400, QStringLiteral("Saldo insuficiente."));
        case Reply::serverFailed:
            throw apiError(503, QStringLiteral("Indisponível."));
        case Reply::unreadable:
            throw DecodeError(DecodeError::Kind::WrongType, QStringLiteral("coin_amount"));
        case Reply::fault:
            throw std::runtime_error("a fault of ours");
    }
    co_return 0;
}

// Runs `action` over `gate`'s reply and keeps how it ended.
struct Run {
    bool ended = false;
    bool passedOn = false;
    std::optional<ActionEnd<int>> end;
};

QCoro::Task<> runOnce(Action& action, Gate& gate, std::shared_ptr<Run> run) {
    QCoro::Task<std::optional<ActionEnd<int>>> running = action.run([&gate] { return heldCall(&gate); });
    try {
        run->end = co_await std::move(running);
    } catch (const std::runtime_error&) {
        run->passedOn = true;
    }
    run->ended = true;
}

// Runs `action` over `gate`'s reply, staying running after a value.
QCoro::Task<> runKept(Action& action, Gate& gate, bool& done) {
    QCoro::Task<std::optional<ActionEnd<int>>> running =
        action.run([&gate] { return heldCall(&gate); }, Action::AfterValue::stayRunning);
    const std::optional<ActionEnd<int>> end = co_await std::move(running);
    done = end && end->value;
}

}  // namespace

Q_DECLARE_METATYPE(Reply)
Q_DECLARE_METATYPE(Failure::Kind)

class ActionTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void endings_data() {
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<bool>("value");
        QTest::addColumn<Failure::Kind>("kind");
        QTest::addColumn<QString>("text");
        QTest::newRow("value") << Reply::value << true << Failure::Kind::refused << QString();
        QTest::newRow("refused: the back end's word")
            << Reply::refused << false << Failure::Kind::refused << QStringLiteral("Saldo insuficiente.");
        QTest::newRow("the server failed")
            << Reply::serverFailed << false << Failure::Kind::requestFailed << QStringLiteral("Indisponível.");
        QTest::newRow("unreadable") << Reply::unreadable << false << Failure::Kind::unreadable
                                    << QStringLiteral("Não foi possível concluir a operação. Tente novamente.");
    }
    // One request at a time: a second start while it runs sends nothing; then it ends in its value
    // or a failure of its kind, and runs no more.
    void endings() {
        QFETCH(Reply, reply);
        QFETCH(bool, value);
        QFETCH(Failure::Kind, kind);
        QFETCH(QString, text);
        QObject owner;
        auto* action = new Action(&owner);
        QSignalSpy running(action, &Action::runningChanged);
        Gate gate;
        auto first = std::make_shared<Run>();
        auto second = std::make_shared<Run>();
        QCoro::Task<> firstRun = runOnce(*action, gate, first);
        QVERIFY(action->isRunning());
        QCoro::Task<> secondRun = runOnce(*action, gate, second);
        QVERIFY(second->ended);
        QVERIFY(!second->end);
        QCOMPARE(gate.started, 1);
        gate.open(reply);
        QTRY_VERIFY(first->ended);
        QVERIFY(first->end);
        QCOMPARE(first->end->value.has_value(), value);
        QCOMPARE(first->end->failure.has_value(), !value);
        if (value) {
            QCOMPARE(*first->end->value, 7);
        } else {
            QCOMPARE(first->end->failure->kind, kind);
            QCOMPARE(first->end->failure->text, text);
            QCOMPARE(first->end->failure->error.has_value(), reply != Reply::unreadable);
        }
        QVERIFY(!action->isRunning());
        QCOMPARE(running.size(), 2);
        // Ready for the next press.
        auto third = std::make_shared<Run>();
        QCoro::Task<> thirdRun = runOnce(*action, gate, third);
        QCOMPARE(gate.started, 2);
        gate.open(Reply::value);
        QTRY_VERIFY(third->ended);
        QVERIFY(third->end && third->end->value);
    }

    // A value may leave the action running (a page on its way out) until it is finished; the next
    // step of such a run goes through, a new start does not.
    void aValueMayKeepItRunning() {
        QObject owner;
        Action action(&owner);
        Gate gate;
        bool done = false;
        QCoro::Task<> kept = runKept(action, gate, done);
        gate.open(Reply::value);
        QTRY_VERIFY(done);
        QVERIFY(action.isRunning());
        auto refused = std::make_shared<Run>();
        QCoro::Task<> refusedRun = runOnce(action, gate, refused);
        QVERIFY(refused->ended && !refused->end);
        QCOMPARE(gate.started, 1);
        QCoro::Task<std::optional<ActionEnd<int>>> step = action.next([&gate] { return heldCall(&gate); });
        QCOMPARE(gate.started, 2);
        gate.open(Reply::value);
        const std::optional<ActionEnd<int>> stepEnd = testing::waitFor(step);
        QVERIFY(stepEnd && stepEnd->value);
        QVERIFY(!action.isRunning());
    }

    // `drop` overtakes the request under way: its reply, whenever it comes, reaches nobody, and a
    // new one may start at once.
    void anOvertakenReplyIsDropped() {
        QObject owner;
        Action action(&owner);
        Gate oldGate;
        Gate newGate;
        auto dropped = std::make_shared<Run>();
        QCoro::Task<> droppedRun = runOnce(action, oldGate, dropped);
        action.drop();
        QVERIFY(!action.isRunning());
        auto fresh = std::make_shared<Run>();
        QCoro::Task<> freshRun = runOnce(action, newGate, fresh);
        QVERIFY(action.isRunning());
        oldGate.open(Reply::refused);
        QTRY_VERIFY(dropped->ended);
        QVERIFY(!dropped->end);
        // The newer request still runs.
        QVERIFY(action.isRunning());
        newGate.open(Reply::value);
        QTRY_VERIFY(fresh->ended);
        QVERIFY(fresh->end && fresh->end->value);
        QVERIFY(!action.isRunning());
    }

    // The owner goes while the reply is awaited: the run ends with nothing and touches nothing of
    // it (AddressSanitizer would say); a fault of ours still passes on.
    void ownerGoneDuringTheAwait_data() {
        QTest::addColumn<Reply>("reply");
        QTest::newRow("value") << Reply::value;
        QTest::newRow("refused") << Reply::refused;
        QTest::newRow("fault") << Reply::fault;
    }
    void ownerGoneDuringTheAwait() {
        QFETCH(Reply, reply);
        auto owner = std::make_unique<QObject>();
        auto* action = new Action(owner.get());
        Gate gate;
        auto run = std::make_shared<Run>();
        QCoro::Task<> running = runOnce(*action, gate, run);
        owner.reset();
        gate.open(reply);
        QTRY_VERIFY(run->ended);
        QVERIFY(!run->end);
        QCOMPARE(run->passedOn, reply == Reply::fault);
    }

    // A fault of ours passes on to whoever started the action, which no longer runs.
    void aFaultPassesOn() {
        QObject owner;
        Action action(&owner);
        Gate gate;
        auto run = std::make_shared<Run>();
        QCoro::Task<> running = runOnce(action, gate, run);
        gate.open(Reply::fault);
        QTRY_VERIFY(run->ended);
        QVERIFY(run->passedOn);
        QVERIFY(!action.isRunning());
    }
};

QTEST_MAIN(ActionTest)
#include "tst_action.moc"
