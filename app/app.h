#pragma once

#include <QPointer>
#include <QWidget>

#include <memory>

namespace kestrova {

class AppRouter;
class AppServices;
class RouterView;
class WindowManager;

// The root view of the main window: the pages of its services' router in the app's look,
// Portuguese, with the window's close turned into hiding while prevent-close is on (into the app's
// end when there is no tray to bring the window back).
class App : public QWidget {
    Q_OBJECT
public:
    // A root over services that outlive it (tests).
    App(AppServices& services, WindowManager* windowManager, QWidget* parent = nullptr);
    // The main window's root, owner of its services: its views go before them.
    App(std::unique_ptr<AppServices> services, WindowManager* windowManager, QWidget* parent = nullptr);
    ~App() override;

    AppServices& services() const { return _services; }
    RouterView& routerView() const { return *_routerView; }

    // A URL reported while the app runs: anything holding "kestrova://" navigates to its path.
    void onProtocolUrlReceived(const QString& url);
    // The arguments a second start handed over: the first "kestrova://" link among them.
    void onSecondInstance(const QStringList& arguments);
    // Opens a path that came from outside the app, after the checks of AppRouter::checkOutsidePath.
    void openOutsidePath(const QString& path);
    // A verified update is ready: ask the user before its installer runs.
    void offerUpdate(const QString& version, const QString& installerPath);

Q_SIGNALS:
    void installUpdateRequested();

private:
    void onWindowClose();

    std::unique_ptr<AppServices> _ownedServices;
    AppServices& _services;
    QPointer<WindowManager> _windowManager;
    RouterView* _routerView = nullptr;
};

// Opens a path that came from outside the app or from the back end's content (a link, a banner),
// after the checks of AppRouter::checkOutsidePath: a page that acts on arrival only after the
// user's yes. `owner` holds the navigation.
void openOutsidePath(AppRouter& router, QObject* owner, const QString& path);

}  // namespace kestrova
