// A screen's action bound to its view: the busy flag and its button, the view's liveness across the await,
// a refusal against a fault, and the unexpected-error snack bar. The call is held open until the
// test ends it, so the view can go (or end its liveness) while it waits.
#include "core/api/custom_api_error.h"
#include "core/error_sink.h"
#include "wait.h"
#include "widgets/feedback/snack_bar.h"
#include "widgets/screen_action.h"
#include "widgets/vantor_aura/buttons/elevated_button.h"
#include "widgets/vantor_aura/buttons/main_button.h"

#include <QTest>

#include <qcoro6/qcoro/qcorosignal.h>

#include <stdexcept>

using namespace kestrova;

namespace {

enum class End { value, refusal, fault };

const QString kUnexpected = QStringLiteral("Não foi possível concluir a operação. Tente novamente.");

// A back-end call that ends when the test opens the gate, the way the test says.
class Gate : public QObject {
    Q_OBJECT
public:
    End end = End::value;
    void open(End how) {
        end = how;
        Q_EMIT opened();
    }
Q_SIGNALS:
    void opened();
};

QCoro::Task<int> heldCall(Gate* gate) {
    co_await qCoro(gate, &Gate::opened);
    switch (gate->end) {
        case End::value:
            co_return 7;
        case End::refusal:
            throw CustomApiError(QStringLiteral("Recusado"));
        case End::fault:
            throw std::runtime_error("reply that cannot be read");
    }
    co_return 0;
}

struct Finished {
    std::optional<ActionEnd<int>> outcome;
    bool passedOn = false;  // the failure went on to whoever started the action
};

Finished finish(QCoro::Task<std::optional<ActionEnd<int>>>& task) {
    Finished finished;
    try {
        finished.outcome = testing::waitFor(task);
    } catch (const std::runtime_error&) {
        finished.passedOn = true;
    }
    return finished;
}

}  // namespace

Q_DECLARE_METATYPE(End)
Q_DECLARE_METATYPE(kestrova::Faults)

class ScreenActionTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<QWidget> _window;
    QStringList _reports;

    QStringList snackTexts() const {
        QStringList texts;
        SnackBarMessenger* messenger = SnackBarMessenger::of(_window.get(), false);
        for (int i = 0; messenger != nullptr && i < 10 && messenger->current() != nullptr; ++i) {
            texts.append(messenger->current()->text);
            messenger->hideCurrent();
            QCoreApplication::processEvents();
        }
        return texts;
    }

private Q_SLOTS:
    void initTestCase() { SnackBarMessenger::setSlideMs(0); }

    void init() {
        _window = std::make_unique<QWidget>();
        _window->resize(800, 600);
        _window->show();
        _reports.clear();
        setErrorReportHandler([this](const QString& message, const QString&) { _reports.append(message); });
    }

    void cleanup() {
        setErrorReportHandler(nullptr);
        _window.reset();
    }

    void endings_data() {
        QTest::addColumn<End>("end");
        QTest::addColumn<Faults>("faults");
        QTest::addColumn<bool>("busyAfter");
        QTest::addColumn<bool>("value");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<bool>("passedOn");
        QTest::addColumn<QStringList>("snacks");
        QTest::addColumn<int>("reports");
        // A value leaves the flag to the screen, which may be on its way out.
        QTest::newRow("value") << End::value << Faults::unexpected << true << true << false << false << QStringList()
                               << 0;
        // The HTTP client has shown the refusal already.
        QTest::newRow("refusal") << End::refusal << Faults::unexpected << false << false << true << false
                                 << QStringList() << 0;
        QTest::newRow("fault") << End::fault << Faults::unexpected << false << false << false << true
                               << QStringList{kUnexpected} << 0;
        QTest::newRow("fault the screen explains")
            << End::fault << Faults::screenSays << false << false << false << false << QStringList() << 1;
        QTest::newRow("refusal the screen explains")
            << End::refusal << Faults::screenSays << false << false << true << false << QStringList() << 0;
    }
    void endings() {
        QFETCH(End, end);
        QFETCH(Faults, faults);
        QFETCH(bool, busyAfter);
        QFETCH(bool, value);
        QFETCH(bool, refused);
        QFETCH(bool, passedOn);
        QFETCH(QStringList, snacks);
        QFETCH(int, reports);
        auto* view = new QWidget(_window.get());
        auto* action = new ScreenAction(view);
        int presses = 0;
        VantorAuraElevatedButton* button = mainButton(QStringLiteral("ENTRAR"), QSize(180, 40), [&] { ++presses; });
        button->setParent(view);
        action->bindButton(button, QStringLiteral("CARREGANDO"));
        QSignalSpy busy(action, &ScreenAction::busyChanged);

        Gate gate;
        QCoro::Task<std::optional<ActionEnd<int>>> task = action->run([&gate] { return heldCall(&gate); }, faults);
        QVERIFY(action->isBusy());
        QCOMPARE(button->text(), QStringLiteral("CARREGANDO"));
        QVERIFY(!button->isEnabled());
        gate.open(end);
        const Finished finished = finish(task);

        QCOMPARE(finished.passedOn, passedOn);
        QCOMPARE(finished.outcome.has_value(), !passedOn);
        if (finished.outcome) {
            QCOMPARE(finished.outcome->value.has_value(), value);
            QCOMPARE(finished.outcome->failure.has_value(), refused);
            if (value)
                QCOMPARE(*finished.outcome->value, 7);
        }
        QCOMPARE(action->isBusy(), busyAfter);
        QCOMPARE(button->text(), busyAfter ? QStringLiteral("CARREGANDO") : QStringLiteral("ENTRAR"));
        QCOMPARE(busy.count(), busyAfter ? 1 : 2);
        QCOMPARE(snackTexts(), snacks);
        QCOMPARE(_reports.size(), reports);

        // Once the screen is done, the button is itself again.
        action->setBusy(false);
        button->click();
        QCOMPARE(presses, 1);
    }

    // The view goes while the call waits: nothing of it is touched (AddressSanitizer would say),
    // and a fault still reaches whoever started the action.
    void viewGoneWhileWaiting_data() {
        QTest::addColumn<End>("end");
        QTest::newRow("value") << End::value;
        QTest::newRow("refusal") << End::refusal;
        QTest::newRow("fault") << End::fault;
    }
    void viewGoneWhileWaiting() {
        QFETCH(End, end);
        auto* view = new QWidget(_window.get());
        auto* action = new ScreenAction(view);
        Gate gate;
        QCoro::Task<std::optional<ActionEnd<int>>> task = action->run([&gate] { return heldCall(&gate); });
        const Liveness alive = action->liveness();
        QVERIFY(bool(alive));
        delete view;
        QVERIFY(!alive);
        gate.open(end);
        const Finished finished = finish(task);
        QCOMPARE(finished.passedOn, end == End::fault);
        QVERIFY(!finished.outcome);
        QCOMPARE(snackTexts(), QStringList());
    }

    // A view whose destructor wakes its own awaits ends its liveness first.
    void endedLivenessIsGone() {
        auto* view = new QWidget(_window.get());
        auto* action = new ScreenAction(view);
        Gate gate;
        QCoro::Task<std::optional<ActionEnd<int>>> task = action->run([&gate] { return heldCall(&gate); });
        action->end();
        QVERIFY(!action->liveness());
        gate.open(End::fault);
        const Finished finished = finish(task);
        QVERIFY(finished.passedOn);
        QCOMPARE(snackTexts(), QStringList());
    }

    // A button made while a request runs (a step shown meanwhile) is busy from the start.
    void buttonBoundWhileBusy() {
        auto* view = new QWidget(_window.get());
        auto* action = new ScreenAction(view);
        action->setBusy(true);
        int presses = 0;
        VantorAuraElevatedButton* button = mainButton(
            QStringLiteral("CRIAR CONTA"), QSize(180, 40), [&] { ++presses; }, std::nullopt, view);
        action->bindButton(button, QStringLiteral("CARREGANDO"));
        QCOMPARE(button->text(), QStringLiteral("CARREGANDO"));
        QVERIFY(!button->isEnabled());
        button->click();
        QCOMPARE(presses, 0);
        action->setBusy(false);
        QCOMPARE(button->text(), QStringLiteral("CRIAR CONTA"));
        QVERIFY(button->isEnabled());
        button->click();
        QCOMPARE(presses, 1);
        // A button that has gone is left alone.
        delete button;
        action->setBusy(true);
        QVERIFY(action->isBusy());
    }
};

QTEST_MAIN(ScreenActionTest)
#include "tst_screen_action.moc"
