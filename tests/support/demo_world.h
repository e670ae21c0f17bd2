#pragma once

#include "fake_backend.h"
#include "widgets/feedback/snack_bar.h"

#include <QStringList>
#include <QTemporaryDir>

#include <chrono>
#include <memory>

class QWidget;

namespace kestrova {
class App;
class Clock;
class CredentialStore;
class AppRouter;
class AppServices;
class WindowEngine;
class WindowManager;
}  // namespace kestrova

namespace kestrova::testing {

// A fresh world for screen tests: its own services (an empty preferences folder, an in-memory
// credential store) and the fake back end with the demo data, the configuration pointed at it.
// Make it a member of the test object; call start() from init() and stop() from cleanup().
class DemoWorld {
public:
    DemoWorld();
    ~DemoWorld();
    DemoWorld(const DemoWorld&) = delete;
    DemoWorld& operator=(const DemoWorld&) = delete;

    // `linkClock` drives the real-time link's timers (the system clock when none).
    void start(Clock* linkClock = nullptr);
    void stop();

    FakeBackend& backend() const { return *_backend; }
    AppServices& services() const { return *_services; }
    AppRouter& router() const;
    const DemoSession& demo() const { return _demo; }

    // The demo player as signed in on an earlier run: the stored account and its token, the guided
    // tour seen.
    void signIn() const;
    // start() then signIn(): the world of a test of a signed-in page or state.
    void startSignedIn(Clock* linkClock = nullptr);
    // A new run of the program: services anew over the same preferences file, with `credentials`
    // (an empty in-memory store when none). Whatever was shown goes first.
    void restart(std::unique_ptr<CredentialStore> credentials = nullptr);

    // A shown 1280 x 768 window, replacing the last one, with `content` (when given) filling its
    // vertical layout.
    QWidget* newWindow(QWidget* content = nullptr);
    QWidget* window() const { return _window.get(); }
    // The whole app in a new window, from an empty navigation stack.
    App* showApp(bool withWindowManager = false);
    // The same as the program runs it: the window's engine with the main window's plug-ins, made
    // before the app, which is its root view. stop() then ends them as the program's end does.
    App* showAppInEngine();
    WindowEngine* engine() const { return _engine; }
    App* app() const { return _app; }
    WindowManager* windowManager() const { return _windowManager; }

    // Every snack bar of the window since the last call, in order: those shown and gone, the one on
    // screen and those waiting, which are closed to let each show.
    QList<SnackBarRequest> takeSnacks() const;
    // The texts of takeSnacks().
    QStringList snackTexts() const;
    // The snack bars shown since the last take, left as they are.
    const QList<SnackBarRequest>& shownSnacks() const { return *_snacks; }

private:
    void makeWindow(QWidget* content);

    QTemporaryDir _config;
    std::unique_ptr<AppServices> _services;
    std::unique_ptr<FakeBackend> _backend;
    DemoSession _demo;
    std::unique_ptr<QWidget> _window;
    // Recorded as each shows: a snack bar leaves on its own after a few seconds of real time.
    std::shared_ptr<QList<SnackBarRequest>> _snacks = std::make_shared<QList<SnackBarRequest>>();
    App* _app = nullptr;
    WindowManager* _windowManager = nullptr;
    WindowEngine* _engine = nullptr;
};

void click(QWidget* button);
// A player's double click on `button`: two clicks through its window at the button's centre, the
// second `gap` after the first, each reaching whatever the window finds there then (a page on its
// way out included).
void clickTwice(QWidget* button, std::chrono::milliseconds gap);

}  // namespace kestrova::testing
