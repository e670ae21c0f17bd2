#pragma once

#include <QPointer>
#include <QWidget>

namespace kestrova {

class RouterView;
class WindowManager;

// The root view of the main window: the router's pages in the app's look, Portuguese, with the
// window's close turned into hiding while prevent-close is on (into the app's end when there is no
// tray to bring the window back).
class App : public QWidget {
    Q_OBJECT
public:
    explicit App(WindowManager* windowManager, QWidget* parent = nullptr);
    ~App() override;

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

    QPointer<WindowManager> _windowManager;
    RouterView* _routerView = nullptr;
};

}  // namespace kestrova
