/*
 * Puts the app's icon and menu in the system tray and decides what closing the main window does.
 * init builds the menu once and builds the icon only where the desktop has a tray; later calls
 * return at once. closeWindow hides the window while canBringWindowBack holds. Otherwise it exits
 * through the exit handler, the same path the menu's exit action takes.
 */
#include "shell/tray_service.h"

#include "core/error_sink.h"
#include "core/log.h"
#include "shell/window_manager.h"

#include <QAction>
#include <QCoreApplication>
#include <QIcon>
#include <QMenu>

namespace kestrova {

// The default exit handler quits the application's event loop; setExitHandler replaces it.
TrayService::TrayService(QObject* parent) : QObject(parent), _exit([](int code) { QCoreApplication::exit(code); }) {}

void TrayService::init(WindowManager& window) {
    // Guarded on the menu, so a second init keeps the first window and menu.
    if (_menu)
        return;
    _window = &window;
    // The main window owns them, so they are gone before the application object is.
    _menu = new QMenu(window.window());
    QAction* show = _menu->addAction(QStringLiteral("Abrir Aplicação"));
    show->setObjectName(QStringLiteral("show_window"));
    connect(show, &QAction::triggered, this,
            [this] { guarded(QStringLiteral("tray menu"), [this] { showWindow(); }); });
    _menu->addSeparator();
    QAction* exit = _menu->addAction(QStringLiteral("Sair"));
    exit->setObjectName(QStringLiteral("exit_app"));
    // The exit action calls _exit at trigger time, so a handler set after init still takes effect.
    connect(exit, &QAction::triggered, this, [this] { _exit(0); });

    // The menu is built before this check, so menu() is set even where trayIcon() stays null.
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        logLine(QStringLiteral("Tray: this desktop has no system tray"));
        return;
    }
    _tray = new QSystemTrayIcon(QIcon(QStringLiteral(":/assets/app_icon/tray_icon.ico")), window.window());
    _tray->setToolTip(QStringLiteral("Kestrova"));
    _tray->setContextMenu(_menu);
    connect(_tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        guarded(QStringLiteral("tray"), [&] { onActivated(reason); });
    });
    _tray->show();
}

bool TrayService::canBringWindowBack() const {
    // Tray availability is checked again at each call, so a tray that disappears after init makes
    // a close end the app.
    return _tray && _tray->isVisible() && QSystemTrayIcon::isSystemTrayAvailable();
}

void TrayService::closeWindow(WindowManager& window) {
    if (canBringWindowBack()) {
        window.hide();
        return;
    }
    logLine(QStringLiteral("Tray: no system tray, closing the window ends the app"));
    _exit(0);
}

void TrayService::onActivated(QSystemTrayIcon::ActivationReason reason) {
    // A right click opens the context menu by itself; only a plain click brings the window.
    if (reason == QSystemTrayIcon::Trigger)
        showWindow();
}

void TrayService::showWindow() {
    if (!_window)
        return;
    // A minimised window is restored before it is shown and focused.
    if (_window->window()->isMinimized())
        _window->restore();
    _window->show();
    _window->focus();
}

}  // namespace kestrova
