/*
 * Implements the Renderer helpers and the catalog join. settle runs a nested event loop for a
 * fixed time. save and saveWindow write PNG files under the output directory and record their
 * paths in `_saved`. allScreens concatenates every area's list in a fixed order.
 */
#include "catalog.h"

#include "app_services.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QPixmap>
#include <QTimer>

namespace kestrova::screens {

QString Renderer::newPreferencesFile() const {
    // Derived from the main services' preferences file with a suffix, so a second window's
    // preferences sit beside the main file instead of in it.
    return _services.preferences.filePath() + QStringLiteral(".window");
}

std::unique_ptr<AppServices> Renderer::newServices() const {
    AppServices::Options options;
    options.preferencesFile = newPreferencesFile();
    // The new services use an in-memory credential store, so no system keyring is read or written.
    options.credentials = std::make_unique<InMemoryCredentialStore>();
    return std::make_unique<AppServices>(std::move(options));
}

void Renderer::settle(int ms) {
    // A real event loop, so that animations advance as they do in the app.
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

void Renderer::settleUntilRows(const QObject& root, const QString& list) {
    // Polls every 100 ms for up to 30 000 ms. On timeout it returns without an error, and the
    // picture is taken with whatever the list holds.
    for (int waited = 0; waited < 30000; waited += 100) {
        const auto* rows = root.findChild<QAbstractItemView*>(list);
        // A list that does not exist yet, or has no model yet, counts the same as an empty one.
        if (rows != nullptr && rows->model() != nullptr && rows->model()->rowCount() > 0)
            return;
        settle(100);
    }
}

void Renderer::save(const QString& name, QWidget* widget, QSize size, int settleMs) {
    // WA_DontShowOnScreen keeps the widget off the desktop, while show() still lays it out and
    // lets grab() paint it.
    widget->setAttribute(Qt::WA_DontShowOnScreen);
    widget->resize(size);
    widget->show();
    settle(settleMs);
    saveWindow(name, widget);
    // The widget and all its children are freed here, so callers must not touch it after save
    // returns.
    delete widget;
}

void Renderer::saveWindow(const QString& name, QWidget* window) {
    const QString path = _outputDir + QLatin1Char('/') + name + QStringLiteral(".png");
    // Names carry a group path, as in battle/matchmaking, so the folder is created before the file
    // is written.
    QDir().mkpath(QFileInfo(path).absolutePath());
    window->grab().save(path);
    _saved.append(path);
}

std::vector<Screen> allScreens() {
    // One line per area: a new area adds its own line.
    using Group = std::vector<Screen> (*)();
    // The order of this list is the order of allScreens' result. Each group function is called
    // once per call to allScreens.
    static constexpr Group groups[] = {
        &shellScreens,
        &galleryScreens,
        &routerScreens,
        &designScreens,
        &settingsScreens,
        &accountScreens,
        &overlayScreens,
        &lolScreens,
        &battleViewScreens,
        &battleScreens,
        &friendsScreens,
        &battleHistoryScreens,
        &storeScreens,
        &lobbyScreens,
        &heroesScreens,
        &missionScreens,
        &battlePassScreens,
        &rankingScreens,
        &leagueScreens,
        &walletScreens,
        &helpScreens,
        &profileScreens,
        &leaguePageScreens,
        &identityScreens,
    };
    std::vector<Screen> screens;
    // Each group returns a temporary vector, so its screens are moved out rather than copied.
    for (Group group : groups)
        for (Screen& screen : group())
            screens.push_back(std::move(screen));
    return screens;
}

}  // namespace kestrova::screens
