// Start-up work nobody waits to see runs after the window's first frame, never before it, and a
// window that shows none does not hold that work back.
#include "shell/window_manager.h"
#include "test_support.h"

#include <QTest>

using namespace kestrova;

class WindowManagerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void workWaitsForTheFirstFrame() {
        QWidget window;
        window.resize(120, 80);
        auto* manager = new WindowManager(&window);
        QStringList entries;
        testing::FirstFrameJournal journal(window, entries);
        manager->afterFirstFrame([&] { entries << QStringLiteral("first"); });
        manager->afterFirstFrame([&] { entries << QStringLiteral("second"); });
        QCoreApplication::processEvents();
        QVERIFY(entries.isEmpty());

        window.show();
        QTRY_COMPARE(entries, (QStringList{"frame", "first", "second"}));

        // Once the frame is there, work runs on the next turn of the event loop, not inside the call.
        manager->afterFirstFrame([&] { entries << QStringLiteral("later"); });
        QCOMPARE(entries.size(), 3);
        QTRY_COMPARE(entries.size(), 4);
        QCOMPARE(entries.last(), QStringLiteral("later"));
    }

    void aWindowThatShowsNoFrameDoesNotHoldWorkBack() {
        QWidget window;
        auto* manager = new WindowManager(&window);
        bool ran = false;
        manager->afterFirstFrame([&] { ran = true; });
        QCoreApplication::processEvents();
        QVERIFY(!ran);
        QTRY_VERIFY_WITH_TIMEOUT(ran, WindowManager::kFirstFrameWaitMs * 10);
        QVERIFY(!window.isVisible());
    }

    void failingWorkDoesNotStopTheRest() {
        QWidget window;
        auto* manager = new WindowManager(&window);
        bool ran = false;
        manager->afterFirstFrame([] { throw std::runtime_error("broken step"); });
        manager->afterFirstFrame([&] { ran = true; });
        window.show();
        QTRY_VERIFY(ran);
    }
};

QTEST_MAIN(WindowManagerTest)
#include "tst_window_manager.moc"
