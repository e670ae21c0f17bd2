// The tray's menu on any desktop, and the icon itself in a real tray (xcb with a tray program,
// as the test script runs it; skipped elsewhere).
#include "shell/tray_service.h"

#include "backstop.h"
#include "shell/window_manager.h"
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
    std::unique_ptr<QWidget> _window;
    WindowManager* _manager = nullptr;
    std::unique_ptr<TrayService> _tray;

    TrayService& tray() const { return *_tray; }
    QAction* action(const QString& key) const {
        for (QAction* entry : tray().menu()->actions())
            if (entry->objectName() == key)
                return entry;
        return nullptr;
    }

private Q_SLOTS:
    void init() {
        _window = std::make_unique<QWidget>();
        _window->resize(320, 200);
        _manager = new WindowManager(_window.get());
        _tray = std::make_unique<TrayService>();
        _tray->init(*_manager);
    }

    void cleanup() {
        _tray.reset();
        _window.reset();
    }

    void theMenuOpensTheAppOrQuits() {
        const QList<QAction*> entries = tray().menu()->actions();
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
        const bool hasTray = QSystemTrayIcon::isSystemTrayAvailable();
        QVERIFY2(hasTray || !servicesRequired(), "the test script runs a tray");
        QCOMPARE(tray().canBringWindowBack(), hasTray);
        _window->show();
        QList<int> exits;
        tray().setExitHandler([&exits](int code) { exits.append(code); });
        tray().closeWindow(*_manager);
        if (hasTray) {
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
            QVERIFY(tray().trayIcon() == nullptr);
            QSKIP("no system tray on this desktop");
        }
        QSystemTrayIcon* icon = tray().trayIcon();
        QVERIFY(icon != nullptr);
        QVERIFY(icon->isVisible());
        QVERIFY(!icon->icon().isNull());
        QCOMPARE(icon->toolTip(), QStringLiteral("Kestrova"));
        QCOMPARE(icon->contextMenu(), tray().menu());

        _window->hide();
        Q_EMIT icon->activated(QSystemTrayIcon::Context);
        QVERIFY(!_window->isVisible());
        Q_EMIT icon->activated(QSystemTrayIcon::Trigger);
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
