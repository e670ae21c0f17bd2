// The looks of a loaded part: which one is in sight for each state of its value's read, and the
// looks a part leaves out falling back to its content.
#include "widgets/load_view.h"

#include "wait.h"

#include <QLabel>
#include <QTest>

#include <qcoro6/qcoro/qcorosignal.h>

#include <memory>

using namespace kestrova;

namespace {

// Each way the stubbed read can end: none starts no read at all, refused and failed throw,
// emptyValue gives 0 and value gives 7.
enum class Reply { none, value, refused, failed, emptyValue };

QCoro::Task<int> answer(Reply reply) {
    CustomApiError error(QStringLiteral("falhou"));
    // Refused carries status 404 and failed 500; the error is built before the choice, so both
    // throws raise the same object.
    error.status = reply == Reply::refused ? 404 : 500;
    if (reply == Reply::refused || reply == Reply::failed)
        throw error;
    co_return reply == Reply::emptyValue ? 0 : 7;
}

// A reply that comes when the test opens it.
class Gate : public QObject {
    Q_OBJECT
public:
    void open() { Q_EMIT opened(); }
Q_SIGNALS:
    void opened();
};

// Suspends until the gate emits opened and then gives 8, so the read stays under way for as long
// as the test keeps the gate shut.
QCoro::Task<int> held(Gate& gate) {
    co_await qCoro(&gate, &Gate::opened);
    co_return 8;
}

}  // namespace

class LoadViewTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void looks_data() {
        QTest::addColumn<int>("reply");
        QTest::addColumn<bool>("allLooks");
        QTest::addColumn<QString>("shown");
        QTest::newRow("nothing read yet") << int(Reply::none) << true << "loading";
        QTest::newRow("a value") << int(Reply::value) << true << "content";
        QTest::newRow("an empty value") << int(Reply::emptyValue) << true << "empty";
        QTest::newRow("refused") << int(Reply::refused) << true << "failure";
        QTest::newRow("failed") << int(Reply::failed) << true << "failure";
        // With allLooks false only the loading and content looks exist, so an empty value and a
        // refusal both fall back to content.
        QTest::newRow("an empty value, no empty look") << int(Reply::emptyValue) << false << "content";
        QTest::newRow("refused, no failure look") << int(Reply::refused) << false << "content";
    }
    void looks() {
        QFETCH(int, reply);
        QFETCH(bool, allLooks);
        QFETCH(QString, shown);
        QWidget box;
        auto* stack = new QStackedLayout(&box);
        const auto look = [](const char* name) {
            auto* view = new QLabel;
            view->setObjectName(QLatin1String(name));
            return view;
        };
        LoadView::Looks looks{.loading = look("loading"), .content = look("content")};
        if (allLooks) {
            looks.empty = look("empty");
            looks.failure = look("failure");
        }
        LoadView view(stack, looks);
        // Before any show the stack already has the loading look in front.
        QCOMPARE(stack->currentWidget()->objectName(), QStringLiteral("loading"));

        Loadable<int> value;
        // For Reply::none no read starts, so value holds nothing and the loading look is the one
        // expected.
        if (Reply(reply) != Reply::none)
            QVERIFY(testing::waitFor(value.load(answer(Reply(reply)))));
        // value() is a std::optional, so comparing it with 0 is true only when a read gave 0; with
        // no value it is false.
        view.show(value, value.value() == 0);
        QCOMPARE(stack->currentWidget()->objectName(), shown);
    }

    // A read again shows the loading look, though the last value stays.
    void aReloadLooksLoading() {
        QWidget box;
        auto* stack = new QStackedLayout(&box);
        auto* loading = new QLabel;
        auto* content = new QLabel;
        LoadView view(stack, {.loading = loading, .content = content});
        Loadable<int> value;
        value.set(3);
        view.show(value);
        QCOMPARE(stack->currentWidget(), content);
        Gate gate;
        // The held read is still under way here: the loading look shows while the earlier 3 stays
        // readable.
        QCoro::Task<bool> again = value.load(held(gate));
        view.show(value);
        QCOMPARE(stack->currentWidget(), loading);
        QCOMPARE(value.value(), std::optional<int>(3));
        gate.open();
        QVERIFY(testing::waitFor(again));
        // Only after the gate opens and the read ends does the view go back to content.
        view.show(value);
        QCOMPARE(stack->currentWidget(), content);
    }
};

QTEST_MAIN(LoadViewTest)
#include "tst_load_view.moc"
