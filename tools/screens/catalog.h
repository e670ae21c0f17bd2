#pragma once

#include <QSize>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

#include "fake_backend.h"

namespace kestrova {
class AppServices;
}

namespace kestrova::screens {

// Saves pictures of views with fixture data.
class Renderer {
public:
    Renderer(QString outputDir, AppServices& services, testing::FakeBackend& backend, testing::DemoSession demo)
        : _outputDir(std::move(outputDir)), _services(services), _backend(backend), _demo(std::move(demo)) {}

    // The services of the run's one main window (its own preferences and in-memory keyring).
    AppServices& services() { return _services; }
    // Services of their own for a window started by the app's entry point.
    std::unique_ptr<AppServices> newServices() const;
    // Where those services keep their preferences.
    QString newPreferencesFile() const;

    // Shows `widget` off screen at `size`, lets pending work run for `settleMs`, and saves
    // <output>/<name>.png. The widget is deleted afterwards.
    void save(const QString& name, QWidget* widget, QSize size, int settleMs = 50);
    // Saves a top-level window as it is now, without taking ownership.
    void saveWindow(const QString& name, QWidget* window);

    testing::FakeBackend& backend() { return _backend; }
    // The demo player of the fake back end, to start signed in.
    const testing::DemoSession& demo() const { return _demo; }
    // Lets pending work run for `ms`.
    static void settle(int ms);
    // Lets pending work run until the list named `list` under `root` has rows (at most 30 s): a
    // long document takes a while to arrive in a debug build.
    static void settleUntilRows(const QObject& root, const QString& list);
    const QStringList& saved() const { return _saved; }

private:
    QString _outputDir;
    AppServices& _services;
    testing::FakeBackend& _backend;
    testing::DemoSession _demo;
    QStringList _saved;
};

}  // namespace kestrova::screens

namespace kestrova {
class App;
}

namespace kestrova::screens {

// The main window as the user sees it: the app started against the fake back end, signed in as
// the demo player or not at all; `then` acts on the app, given `settleAfterMs` before the picture.
void renderApp(Renderer& renderer, const QString& name, bool signedIn, const std::function<void(App&)>& then = {},
               int settleAfterMs = 900);

struct Screen {
    QString name;  // also the group: "shell/..", "gallery/.."
    std::function<void(Renderer&)> render;
};

// Each area lists its screens in a file of its own; the catalog joins them.
std::vector<Screen> shellScreens();
std::vector<Screen> galleryScreens();
std::vector<Screen> routerScreens();
std::vector<Screen> designScreens();
std::vector<Screen> settingsScreens();
std::vector<Screen> accountScreens();
std::vector<Screen> overlayScreens();
std::vector<Screen> battleViewScreens();
std::vector<Screen> lolScreens();
std::vector<Screen> battleScreens();
std::vector<Screen> friendsScreens();
std::vector<Screen> heroesScreens();
std::vector<Screen> identityScreens();
std::vector<Screen> battleHistoryScreens();
std::vector<Screen> storeScreens();
std::vector<Screen> lobbyScreens();
std::vector<Screen> missionScreens();
std::vector<Screen> battlePassScreens();
std::vector<Screen> rankingScreens();
std::vector<Screen> leagueScreens();
std::vector<Screen> walletScreens();
std::vector<Screen> helpScreens();
std::vector<Screen> profileScreens();
std::vector<Screen> leaguePageScreens();

std::vector<Screen> allScreens();

}  // namespace kestrova::screens
