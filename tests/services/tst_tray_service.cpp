// The tray's menu on any desktop, and the icon itself in a real tray (xcb with a tray program,
// as the test script runs it; skipped elsewhere).
#include "services/tray_service.h"

#include "backstop.h"
#include "platform/window_manager.h"
#include "test_support.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>

using namespace kestrova;
using namespace kestrova::testing;

class TrayServiceTest : public QObject {
    Q_OBJECT
private:
    QWidget* _window = nullptr;
    WindowManager* _manager = nullptr;

    QAction* action(const QString& key) const {
        for (QAction* entry : TrayService::instance().menu()->actions())
            if (entry->objectName() == key)
                return entry;
        return nullptr;
    }

private Q_SLOTS:
    // One main window for the whole run, as in the program.
    void initTestCase() {
        _window = new QWidget;
        _window->resize(320, 200);
        _manager = new WindowManager(_window);
        TrayService::instance().init(*_manager);
    }

    void cleanupTestCase() { delete _window; }

    void theMenuOpensTheAppOrQuits() {
        const QList<QAction*> entries = TrayService::instance().menu()->actions();
        QCOMPARE(entries.size(), 3);
        QCOMPARE(entries.at(0)->objectName(), QStringLiteral("show_window"));
        QCOMPARE(entries.at(0)->text(), QStringLiteral("Abrir Aplicação"));
        QVERIFY(entries.at(1)->isSeparator());
        QCOMPARE(entries.at(2)->objectName(), QStringLiteral("exit_app"));
        QCOMPARE(entries.at(2)->text(), QStringLiteral("Sair"));
    }

    void openBringsTheHiddenWindowBack() {
        _window->hide();
        action(QStringLiteral("show_window"))->trigger();
        QVERIFY(_window->isVisible());
    }

    // "Sair" ends the event loop with exit code 0 even while the window is hidden.
    void quitEndsTheLoopWithZero() {
        _window->hide();
        QTimer::singleShot(0, this, [this] { action(QStringLiteral("exit_app"))->trigger(); });
        QTimer guard;
        guard.setSingleShot(true);
        connect(&guard, &QTimer::timeout, this, [] { QCoreApplication::exit(99); });
        guard.start(kBackstopMs);
        QCOMPARE(QApplication::exec(), 0);
    }

    // With a tray the closed window hides, to come back from the icon; without one the app ends
    // as "Sair" ends it, so nothing is left running out of reach.
    void closingTheWindowHidesItOnlyWhenTheTrayCanBringItBack() {
        const bool tray = QSystemTrayIcon::isSystemTrayAvailable();
        QVERIFY2(tray || !servicesRequired(), "the test script runs a tray");
        QCOMPARE(TrayService::instance().canBringWindowBack(), tray);
        _window->show();
        QList<int> exits;
        TrayService::instance().setExitHandler([&exits](int code) { exits.append(code); });
        TrayService::instance().closeWindow(*_manager);
        TrayService::instance().setExitHandler([](int code) { QCoreApplication::exit(code); });
        if (tray) {
            QVERIFY(!_window->isVisible());
            QVERIFY(exits.isEmpty());
            action(QStringLiteral("show_window"))->trigger();
            QVERIFY(_window->isVisible());
        } else {
            QCOMPARE(exits, QList<int>{0});
        }
    }

    void theIconSitsInARealTray() {
        if (!QSystemTrayIcon::isSystemTrayAvailable()) {
            QVERIFY2(!servicesRequired(), "the test script runs a tray");
            QVERIFY(TrayService::instance().trayIcon() == nullptr);
            QSKIP("no system tray on this desktop");
        }
        QSystemTrayIcon* tray = TrayService::instance().trayIcon();
        QVERIFY(tray != nullptr);
        QVERIFY(tray->isVisible());
        QVERIFY(!tray->icon().isNull());
        QCOMPARE(tray->toolTip(), QStringLiteral("Kestrova"));
        QCOMPARE(tray->contextMenu(), TrayService::instance().menu());

        _window->hide();
        Q_EMIT tray->activated(QSystemTrayIcon::Context);
        QVERIFY(!_window->isVisible());
        Q_EMIT tray->activated(QSystemTrayIcon::Trigger);
        QVERIFY(_window->isVisible());
    }
};

int main(int argc, char* argv[]) {
    // A real tray needs a real X display; the test script provides one with a tray program.
    if (!qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    TrayServiceTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_tray_service.moc"
