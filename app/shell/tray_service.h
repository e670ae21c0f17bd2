#pragma once

#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QSystemTrayIcon>

#include <functional>

namespace kestrova {

class WindowManager;

// The app's icon in the system tray, with its menu ("Abrir Aplicação", "Sair"); keeps the app
// reachable while its window is hidden. The main window's services hold one. The icon and menu
// belong to the main window and go with it.
class TrayService : public QObject {
    Q_OBJECT
public:
    explicit TrayService(QObject* parent = nullptr);

    // Builds the menu and, when the desktop has a tray, shows the icon with its tooltip.
    void init(WindowManager& window);

    // None until init, and none on a desktop without a tray.
    QSystemTrayIcon* trayIcon() const { return _tray; }
    QMenu* menu() const { return _menu; }

    // What "Sair" does: ends the event loop, and with it the process, with exit code 0.
    void setExitHandler(std::function<void(int code)> handler) { _exit = std::move(handler); }

    // Whether a hidden window can be brought back: the icon is shown on a desktop that has a tray.
    bool canBringWindowBack() const;
    // The main window's close: it hides while the tray can bring it back; without a tray the app
    // ends as "Sair" ends it, so no process is left that nobody can reach.
    void closeWindow(WindowManager& window);

private:
    void showWindow();
    void onActivated(QSystemTrayIcon::ActivationReason reason);

    QPointer<WindowManager> _window;
    QPointer<QSystemTrayIcon> _tray;
    QPointer<QMenu> _menu;
    std::function<void(int)> _exit;
};

}  // namespace kestrova
