// Start-up work nobody waits to see runs after the window's first frame, never before it, and a
// window that shows none does not hold that work back.
#include "shell/window_manager.h"

#include <QPaintEvent>
#include <QTest>
#include <QWindow>

using namespace kestrova;

namespace {

// Notes, in order, the first frame painted into the window on screen and each piece of work.
class Journal : public QObject {
public:
    QStringList entries;

    explicit Journal(QWidget& window) : _window(window) { window.installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &_window && event->type() == QEvent::Paint && !_framed && _window.windowHandle() != nullptr &&
            _window.windowHandle()->isExposed()) {
            _framed = true;
            entries << QStringLiteral("frame");
        }
        return false;
    }

private:
    QWidget& _window;
    bool _framed = false;
};

}  // namespace

class WindowManagerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void workWaitsForTheFirstFrame() {
        QWidget window;
        window.resize(120, 80);
        auto* manager = new WindowManager(&window);
        Journal journal(window);
        manager->afterFirstFrame([&] { journal.entries << QStringLiteral("first"); });
        manager->afterFirstFrame([&] { journal.entries << QStringLiteral("second"); });
        QCoreApplication::processEvents();
        QVERIFY(journal.entries.isEmpty());

        window.show();
        QTRY_COMPARE(journal.entries, (QStringList{"frame", "first", "second"}));

        // Once the frame is there, work runs on the next turn of the event loop, not inside the call.
        manager->afterFirstFrame([&] { journal.entries << QStringLiteral("later"); });
        QCOMPARE(journal.entries.size(), 3);
        QTRY_COMPARE(journal.entries.size(), 4);
        QCOMPARE(journal.entries.last(), QStringLiteral("later"));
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
