// The title bar of the frameless main window: its hover looks anywhere, and its buttons and drag
// area acting on a real window (xcb, under the test script's Xvfb): minimise, maximise and restore
// by double click, and close, which prevent-close turns into hiding.
#include "backstop.h"
#include "shell/title_bar.h"
#include "shell/window_engine.h"
#include "shell/window_manager.h"
#include "test_support.h"
#include "theme/colors.h"
#include "widgets/hover_builder.h"
#include "widgets/icon_view.h"

#include <QApplication>
#include <QEnterEvent>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using namespace kestrova;

namespace {

constexpr QColor kIdle = argb(0xFF8D90A1);

QColor iconColorOf(QWidget* button) {
    auto* icon = button->findChild<IconView*>();
    return icon != nullptr ? icon->color() : QColor();
}

void sendEnter(QWidget* target) {
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(target, &enter);
}

void sendLeave(QWidget* target) {
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(target, &leave);
}

// A top-level window with its engine and window manager, the bar across its top.
struct MainWindow {
    QWidget window;
    WindowManager* manager = nullptr;
    VantorAuraTitleBar* bar = nullptr;

    MainWindow() {
        auto* engine = new WindowEngine(&window, {}, 0);
        manager = engine->addService(std::make_unique<WindowManager>(&window));
        window.resize(640, 400);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        bar = new VantorAuraTitleBar;
        layout->addWidget(bar);
        layout->addStretch(1);
    }
};

}  // namespace

class TitleBarTest : public QObject {
    Q_OBJECT
private:
    // The window tests need a real window system.
    bool realWindows() {
        if (QGuiApplication::platformName() == QLatin1String("xcb"))
            return true;
        if (testing::servicesRequired())
            qFatal("the title bar needs the X display that the test script starts");
        return false;
    }

private Q_SLOTS:
    void hoverColours_data() {
        QTest::addColumn<bool>("close");
        QTest::addColumn<QColor>("hovered");
        QTest::newRow("minimise") << false << argb(0xFFD4FFC7);
        QTest::newRow("close") << true << argb(0xFFF44336);
    }
    void hoverColours() {
        QFETCH(bool, close);
        QFETCH(QColor, hovered);
        VantorAuraTitleBar bar;
        bar.resize(400, VantorAuraTitleBar::kHeight);
        QWidget* button = close ? bar.closeButton() : bar.minimizeButton();
        QWidget* other = close ? bar.minimizeButton() : bar.closeButton();
        auto* region = button->findChild<HoverBuilder*>();
        QVERIFY(region);
        QCOMPARE(iconColorOf(button), kIdle);
        sendEnter(region);
        QCOMPARE(iconColorOf(button), hovered);
        QCOMPARE(iconColorOf(other), kIdle);
        sendLeave(region);
        QCOMPARE(iconColorOf(button), kIdle);
    }

    void layout() {
        VantorAuraTitleBar bar;
        bar.resize(1280, VantorAuraTitleBar::kHeight);
        bar.show();
        QCOMPARE(bar.sizeHint().height(), 20);
        QCOMPARE(bar.minimizeButton()->width(), 40);
        QCOMPARE(bar.closeButton()->width(), 40);
        QCOMPARE(bar.closeButton()->geometry().right(), 1279);
        QCOMPARE(bar.dragArea()->width(), 1280 - 80);
        QCOMPARE(bar.closeButton()->cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(bar.findChild<IconView*>()->iconSize(), 16.0);
    }

    void withoutAWindowManagerNothingHappens() {
        // A bar outside an engine's window (the screens tool) acts on nothing and does not fail.
        VantorAuraTitleBar bar;
        bar.resize(400, 20);
        bar.show();
        QTest::mouseClick(bar.closeButton(), Qt::LeftButton);
        QTest::mouseDClick(bar.dragArea(), Qt::LeftButton);
        QVERIFY(bar.isVisible());
    }

    void minimiseButtonMinimises() {
        if (!realWindows())
            QSKIP("needs the X display");
        MainWindow main;
        main.manager->setFrameless();
        main.manager->show();
        QVERIFY(QTest::qWaitForWindowExposed(&main.window, testing::kBackstopMs));
        QTest::mouseClick(main.bar->minimizeButton(), Qt::LeftButton);
        QTRY_VERIFY(main.window.windowState().testFlag(Qt::WindowMinimized));
    }

    void doubleClickMaximisesThenRestores() {
        if (!realWindows())
            QSKIP("needs the X display");
        MainWindow main;
        main.manager->setFrameless();
        main.manager->show();
        QVERIFY(QTest::qWaitForWindowExposed(&main.window, testing::kBackstopMs));
        QVERIFY(!main.manager->isMaximized());
        QTest::mouseDClick(main.bar->dragArea(), Qt::LeftButton, {}, QPoint(200, 10));
        QTRY_VERIFY(main.manager->isMaximized());
        QTest::mouseDClick(main.bar->dragArea(), Qt::LeftButton, {}, QPoint(200, 10));
        QTRY_VERIFY(!main.manager->isMaximized());
        // A double click on a button is two taps, never a maximise.
        QTest::mouseDClick(main.bar->minimizeButton(), Qt::LeftButton);
        QVERIFY(!main.manager->isMaximized());
    }

    void closeWithPreventCloseHides() {
        if (!realWindows())
            QSKIP("needs the X display");
        MainWindow main;
        main.manager->setFrameless();
        main.manager->setPreventClose(true);
        // What the app's close hook does with a close that prevent-close stopped.
        QObject::connect(main.manager, &WindowManager::closeRequested, main.manager, &WindowManager::hide);
        QSignalSpy requested(main.manager, &WindowManager::closeRequested);
        main.manager->show();
        QVERIFY(QTest::qWaitForWindowExposed(&main.window, testing::kBackstopMs));
        QTest::mouseClick(main.bar->closeButton(), Qt::LeftButton);
        QCOMPARE(requested.size(), 1);
        QTRY_VERIFY(!main.window.isVisible());
        // Hidden, not gone: it shows again.
        main.manager->show();
        QVERIFY(QTest::qWaitForWindowExposed(&main.window, testing::kBackstopMs));
    }

    void closeWithoutPreventCloseCloses() {
        if (!realWindows())
            QSKIP("needs the X display");
        MainWindow main;
        main.manager->setFrameless();
        QSignalSpy requested(main.manager, &WindowManager::closeRequested);
        main.manager->show();
        QVERIFY(QTest::qWaitForWindowExposed(&main.window, testing::kBackstopMs));
        QTest::mouseClick(main.bar->closeButton(), Qt::LeftButton);
        QTRY_VERIFY(!main.window.isVisible());
        QCOMPARE(requested.size(), 0);
    }
};

int main(int argc, char* argv[]) {
    // The window tests act on a real X window when there is a display; else they are skipped.
    if (!qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication application(argc, argv);
    TitleBarTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_title_bar.moc"
