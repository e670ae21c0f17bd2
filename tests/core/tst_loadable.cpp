/*
 * Checks how Loadable<int> turns an awaited reply into a state, a kept value and a failure, and
 * how later loads, set, reset and destruction overtake a load under way. Gate holds each reply
 * until the test opens it, so a test can start loads, act on the value, and then let replies
 * arrive in a chosen order. runLoad stores what load returned in a shared optional that outlives
 * both the task and the Loadable. A true result means the reply was taken, even when it was a
 * failure. False means something newer overtook the load.
 */
#include "core/api/loadable.h"
#include "test_support.h"

#include <QSignalSpy>
#include <QTest>

#include <qcoro6/qcoro/qcorosignal.h>

#include <memory>
#include <stdexcept>

using namespace kestrova;

namespace {

// A reply that comes when the test says: its value, or the error it throws.
class Gate : public QObject {
    Q_OBJECT
public:
    // Runs only once the gate is opened, so a throw here surfaces inside the awaited reply, as a
    // failing request would.
    std::function<int()> answer;
    void open() { Q_EMIT opened(); }
Q_SIGNALS:
    void opened();
};

// Suspends until opened, then returns answer's value or passes its exception to whoever awaits the
// task.
QCoro::Task<int> reply(Gate& gate) {
    co_await qCoro(&gate, &Gate::opened);
    co_return gate.answer();
}

// Runs `load` of `value` with `gate`'s reply; `taken` tells what load said once it ended.
QCoro::Task<> runLoad(Loadable<int>& value, Gate& gate, std::shared_ptr<std::optional<bool>> taken) {
    *taken = co_await value.load(reply(gate));
}

// Status is set after construction; an empty status stands for a request that got no answer.
CustomApiError apiError(std::optional<int> status, QString message, std::optional<QString> detail) {
    CustomApiError error(std::move(message), std::nullopt, std::move(detail));
    error.status = status;
    return error;
}

}  // namespace

// Registers Failure::Kind so it can be a QTest data column.
Q_DECLARE_METATYPE(Failure::Kind)

class TestLoadable : public QObject {
    Q_OBJECT
private slots:
    void replyDecidesTheState_data() {
        QTest::addColumn<int>("how");  // 0 value, 1 api error, 2 decode error
        QTest::addColumn<std::optional<int>>("status");
        QTest::addColumn<int>("state");
        QTest::addColumn<Failure::Kind>("kind");
        QTest::addColumn<QString>("text");
        using State = Loadable<int>::State;
        // Kind and text are ignored on this row, since the failure is only checked when how is not
        // 0.
        QTest::newRow("value") << 0 << std::optional<int>() << int(State::value) << Failure::Kind::refused << QString();
        // In these rows the failure text comes from the error's detail, not its message "Erro". A
        // 404 is refused, while a 503 or no status counts as a failed request.
        QTest::newRow("refused with the back end's word")
            << 1 << std::optional<int>(404) << int(State::refused) << Failure::Kind::refused
            << QStringLiteral("Não encontrado");
        QTest::newRow("server failed") << 1 << std::optional<int>(503) << int(State::failed)
                                       << Failure::Kind::requestFailed << QStringLiteral("Não encontrado");
        QTest::newRow("no answer") << 1 << std::optional<int>() << int(State::failed) << Failure::Kind::requestFailed
                                   << QStringLiteral("Não encontrado");
        // A decode error carries no CustomApiError, so the text is a fixed one.
        QTest::newRow("unreadable") << 2 << std::optional<int>() << int(State::failed) << Failure::Kind::unreadable
                                    << QStringLiteral("Não foi possível concluir a operação. Tente novamente.");
    }
    void replyDecidesTheState() {
        QFETCH(int, how);
        QFETCH(std::optional<int>, status);
        QFETCH(int, state);
        QFETCH(Failure::Kind, kind);
        QFETCH(QString, text);
        Loadable<int> value;
        value.set(7);  // what the page had stays through a failed read
        Gate gate;
        gate.answer = [how, status]() -> int {
            if (how == 1)
                throw apiError(status, QStringLiteral("Erro"), QStringLiteral("Não encontrado"));
            if (how == 2)
                throw DecodeError(DecodeError::Kind::MissingKey, QStringLiteral("id"));
            return 42;
        };
        auto taken = std::make_shared<std::optional<bool>>();
        QCoro::Task<> load = runLoad(value, gate, taken);
        // Loading is already set before the reply comes, because the task runs up to its first
        // suspension when created.
        QVERIFY(value.isLoading());
        gate.open();
        QTRY_VERIFY(taken->has_value());
        // True on every row, failures included: load reports whether the reply was its own, not
        // whether it succeeded.
        QCOMPARE(*taken, std::optional<bool>(true));
        QCOMPARE(int(value.state()), state);
        QCOMPARE(*value.value(), how == 0 ? 42 : 7);
        QCOMPARE(value.failure().has_value(), how != 0);
        if (how != 0) {
            QCOMPARE(value.failure()->kind, kind);
            QCOMPARE(value.failure()->text, text);
            // Only an API error keeps the error itself; a decode error leaves it empty.
            QCOMPARE(value.failure()->error.has_value(), how == 1);
        }
    }

    // Replies in the wrong order: only the newest load's reply is kept, whichever comes first.
    void anOvertakenReplyIsDropped() {
        Loadable<int> value;
        Gate first, second;
        first.answer = [] { return 1; };
        second.answer = [] { return 2; };
        auto firstTaken = std::make_shared<std::optional<bool>>();
        auto secondTaken = std::make_shared<std::optional<bool>>();
        QCoro::Task<> a = runLoad(value, first, firstTaken);
        // b starts later, so it is the newest load. Its reply comes first and is kept. first's
        // later reply is dropped, and its load returns false.
        QCoro::Task<> b = runLoad(value, second, secondTaken);
        second.open();
        first.open();
        QTRY_VERIFY(firstTaken->has_value() && secondTaken->has_value());
        QCOMPARE(*secondTaken, std::optional<bool>(true));
        QCOMPARE(*firstTaken, std::optional<bool>(false));
        QCOMPARE(*value.value(), 2);
        QCOMPARE(value.state(), Loadable<int>::State::value);
    }

    // A value set, a reset, or the value's end overtake a load under way.
    void setResetAndEndOvertakeALoad_data() {
        QTest::addColumn<int>("what");
        QTest::newRow("set") << 0;
        QTest::newRow("reset") << 1;
        QTest::newRow("gone") << 2;
    }
    void setResetAndEndOvertakeALoad() {
        QFETCH(int, what);
        // Held by pointer so the "gone" row can destroy the Loadable while its load waits.
        auto value = std::make_unique<Loadable<int>>();
        Gate gate;
        gate.answer = [] { return 1; };
        auto taken = std::make_shared<std::optional<bool>>();
        QCoro::Task<> load = runLoad(*value, gate, taken);
        if (what == 0)
            value->set(5);
        else if (what == 1)
            value->reset();
        else
            value.reset();
        gate.open();
        QTRY_VERIFY(taken->has_value());
        // In all three rows the reply arriving later is not taken.
        QCOMPARE(*taken, std::optional<bool>(false));
        if (what == 0)
            QCOMPARE(*value->value(), 5);
        if (what == 1)
            QCOMPARE(value->state(), Loadable<int>::State::idle);
    }

    // A fault of ours is no failure to tell: it passes on, and the page stops waiting.
    void anotherExceptionPassesOn() {
        Loadable<int> value;
        Gate gate;
        // Neither an API error nor a decode error, so load does not turn it into a failure.
        gate.answer = []() -> int { throw std::logic_error("bug"); };
        bool thrown = false;
        auto run = [&]() -> QCoro::Task<> {
            try {
                co_await value.load(reply(gate));
            } catch (const std::logic_error&) {
                thrown = true;
            }
        };
        QCoro::Task<> task = run();
        gate.open();
        QTRY_VERIFY(thrown);
        // The state is failed, so the page stops waiting, yet there is no failure to show.
        QCOMPARE(value.state(), Loadable<int>::State::failed);
        QVERIFY(!value.failure());
    }
};

QTEST_GUILESS_MAIN(TestLoadable)
#include "tst_loadable.moc"
