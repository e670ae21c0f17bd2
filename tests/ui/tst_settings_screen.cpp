// The settings page: switches saved at once and kept over a restart, the version line, the
// developer-mode taps, and "LOL CALC" in the running app.
#include "ui/settings/settings_screen.h"
#include "world_test.h"

#include "app.h"
#include "app_router.h"
#include "app_services.h"
#include "core/app_config.h"
#include "core/package_info.h"
#include "core/services/credential_store.h"
#include "core/services/local_storage_service.h"
#include "core/services/preferences_store.h"
#include "demo_world.h"
#include "fake_backend.h"
#include "settings/global_settings.h"
#include "test_support.h"
#include "theme/colors.h"
#include "theme/vantor_aura/theme.h"
#include "wait.h"
#include "widgets/app_switch.h"
#include "widgets/download_latest_version_button.h"
#include "widgets/feedback/snack_bar.h"
#include "widgets/vantor_aura/buttons/elevated_button.h"
#include "widgets/vantor_aura/sliced_corner_container.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <unistd.h>

using namespace kestrova;
using namespace kestrova::testing;

namespace {

// The exact snack text expected whenever a save fails.
const QString kNotSaved = QStringLiteral(
    "Não foi possível salvar as configurações (disco cheio ou sem permissão de gravação). A mudança vale só até "
    "fechar o aplicativo.");

// The preferences cannot be written while it lives: their folder and file read-only, or no
// folder at all where the store writes (a file of that name), which stops the superuser too.
class UnwritablePreferences {
public:
    // The read-only way strips write rights from the file and its folder; the other way moves the
    // folder aside and leaves a plain file at its path, so no folder can be written into even by
    // the superuser.
    UnwritablePreferences(const QString& filePath, bool readOnly)
        : _file(filePath), _folder(QFileInfo(filePath).absolutePath()), _readOnly(readOnly) {
        if (readOnly) {
            // The folder keeps read and execute rights so the file can still be reached and read
            // while nothing can be written.
            QFile::setPermissions(_file, QFile::ReadOwner);
            QFile::setPermissions(_folder, QFile::ReadOwner | QFile::ExeOwner);
        } else {
            QDir().rename(_folder, _folder + QStringLiteral(".away"));
            QFile placeholder(_folder);
            // Opening for writing creates the empty placeholder file, which closes when it goes
            // out of scope.
            placeholder.open(QIODevice::WriteOnly);
        }
    }
    // Rights and folder are put back so that cleanup and later tests can write the preferences
    // again.
    ~UnwritablePreferences() {
        if (_readOnly) {
            QFile::setPermissions(_folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            QFile::setPermissions(_file, QFile::ReadOwner | QFile::WriteOwner);
        } else {
            // The placeholder is removed first, since the folder cannot be renamed back onto a
            // path that is taken.
            QFile::remove(_folder);
            QDir().rename(_folder + QStringLiteral(".away"), _folder);
        }
    }

private:
    QString _file;
    QString _folder;
    bool _readOnly;
};

}  // namespace

// init loads the settings from the file before any page is opened, so every test starts from the
// stored values with the push address pointed at the fake back end.
class SettingsScreenTest : public WorldTest {
    Q_OBJECT
private:

    GlobalSettings& settings() const { return _world.services().settings; }
    // A new storage view over the shared preferences on each call, so reads show what the store
    // holds at that moment.
    LocalStorageService storage() const { return LocalStorageService(_world.services().preferences); }
    // A new run of the program, as far as the page sees it: its settings loaded from the file.
    void restart() {
        _world.restart();
        // The settings are read from the file again, as a new run would, and a fresh window is
        // made for the next page.
        settings().loadSettings();
        _world.newWindow();
    }

    SettingsScreen* openScreen() {
        // The page is sized to the 1280 x 768 window in which everythingFitsBelowTheTitle expects
        // no scrolling.
        auto* screen = new SettingsScreen(_world.services(), _world.router(), _world.window());
        screen->resize(1280, 768);
        screen->show();
        // The update button has looked its address up.
        [&] { QTRY_VERIFY(!screen->downloadButton()->isResolving()); }();
        return screen;
    }

    // Each click on the version label is one tap towards developer mode.
    void tap(SettingsScreen* screen, int times) {
        for (int i = 0; i < times; ++i)
            QTest::mouseClick(screen->versionLabel(), Qt::LeftButton);
    }

    // isHidden reflects the page's own choice to hide the button, whatever its ancestors'
    // visibility.
    bool lolCalcShown(SettingsScreen* screen) const { return !screen->lolCalcButton()->isHidden(); }

private Q_SLOTS:
    // The app's own fonts, so that the page is laid out as players see it.
    void initTestCase() {
        installTheme(*qApp);
        SnackBarMessenger::setSlideMs(0);
    }

    void init() {
        _world.start();
        settings().loadSettings();
        AppConfig config = AppConfig::current();
        config.pushUrl = _world.backend().pushUrl();
        AppConfig::override(config);
        _world.newWindow();
    }

    void cleanup() { _world.stop(); }

    void theSwitchesShowTheSettings() {
        // The overlay is switched off in memory before the page opens; the page shows each switch
        // as the settings hold it when it is built.
        settings().isGameOverlayActive = false;
        SettingsScreen* screen = openScreen();
        QVERIFY(screen->switchFor(QStringLiteral("isStreamerModeActive"))->isChecked());
        QVERIFY(!screen->switchFor(QStringLiteral("isGameOverlayActive"))->isChecked());
        QVERIFY(screen->switchFor(QStringLiteral("isAnimationEnabled"))->isChecked());
        QVERIFY(screen->switchFor(QStringLiteral("isAudioNotificationActive"))->isChecked());
        QCOMPARE(screen->switchFor(QStringLiteral("isStreamerModeActive"))->accessibleName(),
                 QStringLiteral("Modo Streamer"));
        QCOMPARE(screen->versionLabel()->text(), QStringLiteral("VERSÃO: ") + PackageInfo::current().version);
        // The update button is checked at its fixed size once it has finished resolving its
        // address.
        QCOMPARE(screen->downloadButton()->size(), QSize(220, 42));
    }

    void aSwitchIsSavedAtOnceAndKeptOverARestart_data() {
        QTest::addColumn<QString>("field");
        // Animations are left out of these rows because their switch is not carried over a
        // restart.
        QTest::newRow("streamer") << QStringLiteral("isStreamerModeActive");
        QTest::newRow("overlay") << QStringLiteral("isGameOverlayActive");
        QTest::newRow("sounds") << QStringLiteral("isAudioNotificationActive");
    }

    void aSwitchIsSavedAtOnceAndKeptOverARestart() {
        QFETCH(QString, field);
        SettingsScreen* screen = openScreen();
        AppSwitch* toggle = screen->switchFor(field);
        QVERIFY(toggle->isChecked());
        QTest::mouseClick(toggle, Qt::LeftButton);
        QVERIFY(!toggle->isChecked());
        // The store holds the new value right after the click, before any restart.
        QCOMPARE(storage().getValue<bool>(field), false);

        // A new run of the program reads the file again.
        restart();
        screen = openScreen();
        QVERIFY(!screen->switchFor(field)->isChecked());
        // Only the clicked switch was stored off; the other two still read on.
        for (const QString& other : {QStringLiteral("isStreamerModeActive"), QStringLiteral("isGameOverlayActive"),
                                     QStringLiteral("isAudioNotificationActive")})
            if (other != field)
                QVERIFY(screen->switchFor(other)->isChecked());
    }

    // Animations are switched for this run only: every start turns them on again.
    void animationsComeBackOnAtTheNextStart() {
        SettingsScreen* screen = openScreen();
        QTest::mouseClick(screen->switchFor(QStringLiteral("isAnimationEnabled")), Qt::LeftButton);
        QVERIFY(!settings().isAnimationEnabled);
        restart();
        // Animations are on again after a restart even though the switch turned them off.
        QVERIFY(settings().isAnimationEnabled);
    }

    // A hand-edited value of the wrong type must not keep the client from starting.
    void aSettingOfTheWrongTypeFallsBackToItsDefault() {
        // Strings are stored where a bool and a number are expected; the overlay's false has the
        // right type and is kept.
        storage().setValue(QStringLiteral("isDevMode"), QStringLiteral("yes"));
        storage().setValue(QStringLiteral("audioVolume"), QStringLiteral("alto"));
        storage().setValue(QStringLiteral("isGameOverlayActive"), false);
        restart();
        QVERIFY(!settings().isDevMode);
        // A volume that is not a number gives 1.0.
        QCOMPARE(settings().audioVolume, 1.0);
        QVERIFY(!settings().isGameOverlayActive);
        settings().saveSettings();
        // Saving writes the default back, so the stored value is a real bool from then on.
        QCOMPARE(storage().getValue<bool>(QStringLiteral("isDevMode")), false);
    }

    // In the 1280 x 768 window everything shows without scrolling, also with "LOL CALC"; rows
    // that scroll leave at the title's lower edge instead of passing behind it.
    void everythingFitsBelowTheTitle_data() {
        QTest::addColumn<bool>("devMode");
        QTest::newRow("usual") << false;
        QTest::newRow("developer mode") << true;
    }
    void everythingFitsBelowTheTitle() {
        QFETCH(bool, devMode);
        // Developer mode is set before the page is built, so the page already shows "LOL CALC"
        // when it opens.
        settings().isDevMode = devMode;
        SettingsScreen* screen = openScreen();
        QCOMPARE(lolCalcShown(screen), devMode);
        auto* scroll = screen->findChild<QScrollArea*>(QStringLiteral("settingsScroll"));
        QWidget* title = screen->findChild<SlicedCornerContainer*>()->titleHeader();
        QWidget* viewport = scroll->viewport();
        // Layout requests are flushed repeatedly so nested layouts settle before any geometry is
        // read.
        for (int i = 0; i < 10; ++i)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QVERIFY(!scroll->verticalScrollBar()->isVisible());
        const QRect visible(viewport->mapTo(screen, QPoint(0, 0)), viewport->size());
        // The scroll viewport begins at or below the title's lower edge, so rows that scroll leave
        // there.
        QVERIFY(visible.top() >= title->mapTo(screen, QPoint(0, title->height())).y());
        const QRect update(screen->downloadButton()->mapTo(screen, QPoint(0, 0)), screen->downloadButton()->size());
        // The update button lies entirely inside the visible area of the viewport.
        QVERIFY(visible.contains(update));
    }

    void settingsThatCannotBeSaved_data() {
        QTest::addColumn<bool>("readOnly");
        QTest::newRow("read-only folder and file") << true;
        QTest::newRow("no folder to write in") << false;
    }

    // A full disk or a read-only profile: the page stays, says why in red, and what was switched
    // holds for this run; leaving the page is quiet. The file keeps what it had.
    void settingsThatCannotBeSaved() {
        QFETCH(bool, readOnly);
        // The superuser writes into read-only folders anyway, so that row cannot fail a save and
        // is skipped.
        if (readOnly && ::geteuid() == 0)
            QSKIP("the superuser writes into read-only folders");
        // A first save makes sure the file exists and holds the defaults before it is blocked.
        settings().saveSettings();
        SettingsScreen* screen = openScreen();
        const QString path = _world.services().preferences.filePath();
        LogCapture log;
        {
            UnwritablePreferences blocked(path, readOnly);
            AppSwitch* toggle = screen->switchFor(QStringLiteral("isStreamerModeActive"));
            QTest::mouseClick(toggle, Qt::LeftButton);
            QVERIFY(!toggle->isChecked());
            // The setting changes in memory although it could not be written.
            QVERIFY(!settings().isStreamerModeActive);
            SnackBarMessenger* messenger = SnackBarMessenger::of(_world.window(), false);
            QVERIFY(messenger != nullptr && messenger->current() != nullptr);
            QCOMPARE(messenger->current()->background, feedback_colors::error);
            QCOMPARE(_world.snackTexts(), QStringList{kNotSaved});

            // Eleven taps still turn developer mode on for this run, and still only one error
            // message is shown.
            tap(screen, 11);
            QVERIFY(lolCalcShown(screen));
            QCOMPARE(_world.snackTexts(), QStringList{kNotSaved});

            delete screen;
            // Three saves fail in all, each logged: the switch, the eleventh tap and the page
            // being deleted, the last with no message.
            QCOMPARE(log.lines().filter(QStringLiteral("Settings not saved: Cannot write the preferences")).size(), 3);
        }
        // Once unblocked, the file read again still holds what was saved at the start: streamer
        // mode on and developer mode off.
        PreferencesStore reread(path);
        QVERIFY(LocalStorageService(reread).getValue<bool>(QStringLiteral("isStreamerModeActive")));
        QVERIFY(!LocalStorageService(reread).getValue<bool>(QStringLiteral("isDevMode")));
    }

    // Taps 1 to 10 do nothing, the 11th turns developer mode on and saves it, taps 12 to 20 keep
    // it on, and the 21st turns it off.
    void theEleventhTapTurnsDeveloperModeOnAndTenMoreTurnItOff() {
        SettingsScreen* screen = openScreen();
        QVERIFY(!lolCalcShown(screen));
        tap(screen, 10);
        QVERIFY(!lolCalcShown(screen));
        QVERIFY(!settings().isDevMode);
        tap(screen, 1);
        QVERIFY(lolCalcShown(screen));
        QVERIFY(settings().isDevMode);
        QCOMPARE(storage().getValue<bool>(QStringLiteral("isDevMode")), true);
        tap(screen, 9);
        QVERIFY(lolCalcShown(screen));
        tap(screen, 1);
        QVERIFY(!lolCalcShown(screen));
        QCOMPARE(storage().getValue<bool>(QStringLiteral("isDevMode")), false);
    }

    void leavingThePageStartsTheCountAgain() {
        SettingsScreen* screen = openScreen();
        tap(screen, 5);
        // The count lives in the page, so a new page starts again from zero.
        QCOMPARE(screen->tapCount(), 5);
        delete screen;
        screen = openScreen();
        QCOMPARE(screen->tapCount(), 0);
        tap(screen, 10);
        QVERIFY(!lolCalcShown(screen));
        tap(screen, 1);
        QVERIFY(lolCalcShown(screen));
    }

    void developerModeSurvivesARestart() {
        SettingsScreen* screen = openScreen();
        tap(screen, 11);
        delete screen;
        restart();
        // Developer mode was saved, so after a restart the new page shows "LOL CALC" at once.
        QVERIFY(lolCalcShown(openScreen()));
    }

    // The main window's root owns its services; the pages go first, so the settings page still
    // saves as it goes with the window.
    void thePagesOfAClosingWindowGoBeforeItsServices() {
        QTemporaryDir folder;
        // A world of its own in a temporary folder, so the App built here owns its services rather
        // than sharing the test world's.
        std::unique_ptr<AppServices> services = makeServices(folder.path());
        // A stored user and token make the App start signed in and reach the lobby.
        LocalStorageService(services->preferences)
            .setValue(QStringLiteral("current_user"), QString::fromStdString(_world.demo().account.dump()));
        testing::waitFor(services->credentials->write(QStringLiteral("token"), _world.demo().token));
        AppServices& shared = *services;
        auto app = std::make_unique<App>(std::move(services), nullptr);
        app->resize(1280, 768);
        app->show();
        QTRY_COMPARE(shared.router.currentPath(), QStringLiteral("/dashboard/lobby"));
        testing::waitFor(shared.router.navigate(QStringLiteral("/dashboard/settings")));
        QVERIFY(app->findChild<SettingsScreen*>() != nullptr);
        // Set only in memory; the file gets it only if the settings page saves while the window is
        // torn down.
        shared.settings.isDevMode = true;
        app.reset();
        // The file is read afresh from the store's path inside the temporary folder.
        PreferencesStore saved(folder.path() + QStringLiteral("/kestrova/preferences.json"));
        QVERIFY(LocalStorageService(saved).getValue<bool>(QStringLiteral("isDevMode")));
    }

    // In the running app: the header's path opens the page, and "LOL CALC" the live-data page.
    void lolCalcOpensTheLiveDataPage() {
        _world.signIn();
        // Developer mode is on before the app is shown, so the settings page shows "LOL CALC" when
        // it opens.
        settings().isDevMode = true;
        App* app = _world.showApp();
        QTRY_COMPARE(_world.router().currentPath(), QStringLiteral("/dashboard/lobby"));

        testing::waitFor(_world.router().navigate(QStringLiteral("/dashboard/settings")));
        QTRY_COMPARE(_world.router().currentPath(), QStringLiteral("/dashboard/settings"));
        auto* screen = app->findChild<SettingsScreen*>();
        QVERIFY(screen != nullptr);
        QTRY_VERIFY(screen->lolCalcButton()->isVisible());
        // The button is clicked only after the update button has resolved its address.
        QTRY_VERIFY(!screen->downloadButton()->isResolving());
        screen->lolCalcButton()->click();
        // "LOL CALC" opens the live-data page under the settings path.
        QTRY_COMPARE(_world.router().currentPath(), QStringLiteral("/dashboard/settings/riot-in-game"));
    }
};

QTEST_MAIN(SettingsScreenTest)
#include "tst_settings_screen.moc"
