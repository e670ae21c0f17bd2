// The lobby's battle button: its two faces, the queue clock on a manual clock, hover and cancel.
#include "manual_clock.h"
#include "widgets/vantor_aura/battle_button.h"
#include "widgets/vantor_aura/buttons/elevated_button.h"

#include <QMouseEvent>
#include <QTest>

using namespace kestrova;
using namespace kestrova::testing;
using namespace std::chrono_literals;

// Each test builds one button on a fresh ManualClock inside a fresh window, counting calls of
// onPressed and onCancel.
class BattleButtonTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<ManualClock> _clock;
    // The button's parent; deleting the window deletes the button too.
    std::unique_ptr<QWidget> _window;
    VantorAuraBattleButton* _button = nullptr;
    int _presses = 0;
    int _cancels = 0;

    // Only status changes; the other params are kept as they are.
    void setStatus(BattleStatus status) {
        auto params = _button->params();
        params.status = status;
        _button->setParams(params);
    }
    // The move is sent straight to the button with no button held, so hover is updated before the
    // call returns.
    void pointerTo(QPointF at) {
        QMouseEvent move(QEvent::MouseMove, at, _button->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(_button, &move);
    }
    void clickAt(QPoint at) { QTest::mouseClick(_button, Qt::LeftButton, {}, at); }

private Q_SLOTS:
    void init() {
        _clock = std::make_unique<ManualClock>();
        _window = std::make_unique<QWidget>();
        _presses = 0;
        _cancels = 0;
        // Starts out of the queue with the label "COMPETIR" and both callbacks counting.
        _button = new VantorAuraBattleButton({.onPressed = [this] { ++_presses; },
                                              .onCancel = [this] { ++_cancels; },
                                              .status = BattleStatus::none,
                                              .label = QStringLiteral("COMPETIR"),
                                              .labelStyle = std::nullopt},
                                             *_clock, _window.get());
        _window->resize(600, 300);
        _window->show();
    }
    void cleanup() {
        // The window, and with it the button, goes before the clock the button's timer is on.
        _window.reset();
        _clock.reset();
    }

    // The count starts at 00:00 on a change into matchmaking and reads minutes:seconds, so 60
    // seconds show as 01:00.
    void queueClockCountsFromAChangeIntoMatchmaking() {
        setStatus(BattleStatus::matchmaking);
        QCOMPARE(_button->elapsedText(), QStringLiteral("00:00"));
        _clock->advance(1s);
        QCOMPARE(_button->elapsedText(), QStringLiteral("00:01"));
        _clock->advance(59s);
        QCOMPARE(_button->elapsedText(), QStringLiteral("01:00"));

        // Out of the queue the count stops and keeps its value; back in, it starts over.
        setStatus(BattleStatus::none);
        _clock->advance(5s);
        QCOMPARE(_button->elapsedText(), QStringLiteral("01:00"));
        setStatus(BattleStatus::matchmaking);
        QCOMPARE(_button->elapsedText(), QStringLiteral("00:00"));
        _clock->advance(2s);
        QCOMPARE(_button->elapsedText(), QStringLiteral("00:02"));
        // Another status that is still matchmaking is no new start.
        setStatus(BattleStatus::matchmaking);
        QCOMPARE(_button->elapsedText(), QStringLiteral("00:02"));
    }

    // Built already matchmaking, the button never sees a change into it, so no timer is started
    // and three seconds still show 00:00.
    void builtInTheQueueShowsZeroAndDoesNotCount() {
        auto* button = new VantorAuraBattleButton({.status = BattleStatus::matchmaking, .label = QStringLiteral("X")},
                                                  *_clock, _window.get());
        _clock->advance(3s);
        QCOMPARE(button->elapsedText(), QStringLiteral("00:00"));
        QCOMPARE(_clock->activeTimers(), 0);
    }

    // Cancel calls onCancel once and stops the count at 00:03 while the status is still
    // matchmaking; the cancel button only goes when the status leaves the queue.
    void cancelStopsTheClockThenCallsTheLobby() {
        setStatus(BattleStatus::matchmaking);
        QVERIFY(_button->cancelButton()->isVisible());
        _clock->advance(3s);
        _button->cancelButton()->click();
        QCOMPARE(_cancels, 1);
        _clock->advance(3s);
        QCOMPARE(_button->elapsedText(), QStringLiteral("00:03"));
        setStatus(BattleStatus::none);
        QVERIFY(!_button->cancelButton()->isVisible());
    }

    // Matchmaking holds exactly one timer on the clock; deleting the button removes it.
    void goneButtonLeavesNoTimer() {
        setStatus(BattleStatus::matchmaking);
        QCOMPARE(_clock->activeTimers(), 1);
        delete _button;
        QCOMPARE(_clock->activeTimers(), 0);
    }

    void labelFaceHoversAndPresses() {
        const QPointF centre = VantorAuraBattleButton::faceRect().center();
        pointerTo(centre);
        QVERIFY(_button->isHovered());
        QVERIFY(_button->weaponsShown());
        // Beside the face (where the sword comes out) is not the face.
        pointerTo(QPointF(5, 5));
        QVERIFY(!_button->isHovered());
        QVERIFY(!_button->weaponsShown());
        clickAt(centre.toPoint());
        QCOMPARE(_presses, 1);
        clickAt(QPoint(5, 5));
        QCOMPARE(_presses, 1);
    }

    // In the queue the face neither hovers nor presses; entering the queue while hovered hides the
    // weapons at once.
    void queueFaceIgnoresThePointerAndPresses() {
        setStatus(BattleStatus::matchmaking);
        const QPointF centre = VantorAuraBattleButton::faceRect().center();
        pointerTo(centre);
        QVERIFY(!_button->isHovered());
        QVERIFY(!_button->weaponsShown());
        clickAt(centre.toPoint());
        QCOMPARE(_presses, 0);

        // Hovered when the queue begins: the sword and shield go back.
        setStatus(BattleStatus::none);
        pointerTo(centre);
        QVERIFY(_button->weaponsShown());
        setStatus(BattleStatus::matchmaking);
        QVERIFY(!_button->weaponsShown());
    }
};

QTEST_MAIN(BattleButtonTest)
#include "tst_battle_button.moc"
