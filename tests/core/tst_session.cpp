// Preferences, session and settings; the restart test runs this program again as its own child.
#include "../models/model_fixtures.h"
#include "app_services.h"
#include "core/services/credential_store.h"
#include "core/services/local_storage_service.h"
#include "session/session_manager_service.h"
#include "core/services/web_socket_manager.h"
#include "models/api/account.h"
#include "services/error_reporter.h"
#include "settings/global_settings.h"
#include "test_support.h"
#include "wait.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <qcoro6/qcoro/qcorosignal.h>

#include <sys/stat.h>

using namespace kestrova;
using namespace kestrova::testing;

namespace {

// Returns a new Account on each call, so a test can edit its fields without affecting later calls.
Account fullAccount() {
    return Account::fromJson(modelFixture(QStringLiteral("account"))["records"]["Account"]);
}

// Returns the permission bits of path, including setuid, setgid and sticky (mask 07777), for
// example 0600 for a private file, or -1 when stat fails, as for a missing path.
int modeOf(const QString& path) {
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return -1;
    return int(status.st_mode & 07777);
}

// True only when a session bus is reachable and some process owns the freedesktop Secret Service
// name that the keychain store talks to.
bool secretServiceAvailable() {
    return QDBusConnection::sessionBus().isConnected() &&
           QDBusConnection::sessionBus().interface()->isServiceRegistered(QStringLiteral("org.freedesktop.secrets"));
}

// A QObject whose only use is its opened signal, so coroutines can await it through qCoro.
class Gate : public QObject {
    Q_OBJECT
Q_SIGNALS:
    void opened();
};

// Holds every read until the gate opens, as a keyring that asks the user first does.
class GatedCredentialStore : public InMemoryCredentialStore {
public:
    // Each read waits for the next opened emission before touching the stored value, so reads
    // started together are all released by one Q_EMIT; a read begun afterwards waits for another
    // emission.
    QCoro::Task<std::optional<QString>> read(QString key) override {
        co_await qCoro(&gate, &Gate::opened);
        std::optional<QString> value = co_await InMemoryCredentialStore::read(key);
        co_return value;
    }
    // Owned by the store, so the gate lives as long as the reads that wait on it.
    Gate gate;
};

// A keyring that fails to delete, as a locked one does.
class UndeletableCredentialStore : public InMemoryCredentialStore {
public:
    // The co_return makes this a coroutine, so the error is delivered through the task to whoever
    // awaits it; nothing is removed, so the token stays in the store.
    QCoro::Task<> remove(QString) override {
        throw CredentialStoreError("Credential store delete failed: the keyring is locked");
        co_return;
    }
};

// A copy of the fixture account with only its token replaced, for a sign-in whose token differs
// from the stored one.
Account accountWithToken(const QString& token) {
    AccountFields fields = fullAccount().fields();
    fields.token = token;
    return Account(fields);
}

// The child's two steps: the first run changes settings and signs in, the second reads them back.
int runProbe(const QString& step) {
    // The child uses the real keychain store under its own service name, so the token must cross
    // the restart through the system keyring, while the preferences go to the file under the
    // XDG_CONFIG_HOME the parent sets.
    AppServices::Options options;
    options.credentials = std::make_unique<KeychainCredentialStore>(QStringLiteral("kestrova-restart-test"));
    AppServices services(std::move(options));
    GlobalSettings& settings = services.settings;
    SessionManagerService& session = services.session;
    // Loaded before the first run's changes, so untouched settings keep their stored or default
    // values.
    settings.loadSettings();
    if (step == QLatin1String("first")) {
        settings.isAnimationEnabled = false;
        settings.isDevMode = true;
        settings.isStreamerModeActive = false;
        settings.audioVolume = 0.5;
        settings.currentGame = QStringLiteral("LEAGUE_OF_LEGENDS");
        settings.saveSettings();
        // setUser writes the account to the preferences and its token to the keyring; waitFor
        // blocks until both finish, since the process returns right after.
        testing::waitFor(session.setUser(fullAccount()));
        return 0;
    }
    // The second run is a new process, so the account and the token can only come from what the
    // first run left in the file and the keyring.
    const std::optional<Account> account = testing::waitFor(session.getCurrentUser());
    const std::optional<QString> token = testing::waitFor(session.getToken());
    // A missing account, email or token prints as an empty string, so the parent's comparison
    // fails instead of the child crashing.
    std::printf("%s\n", Json{{"animations", settings.isAnimationEnabled},
                             {"devMode", settings.isDevMode},
                             {"streamer", settings.isStreamerModeActive},
                             {"volume", settings.audioVolume},
                             {"game", settings.currentGame.toStdString()},
                             {"email", account && account->email() ? account->email()->toStdString() : ""},
                             {"token", token.value_or(QString()).toStdString()}}
                            .dump()
                            .c_str());
    // Signing out removes the token from the keyring, so the run leaves no entry behind.
    testing::waitFor(session.logout());
    return 0;
}

}  // namespace

class SessionTest : public QObject {
    Q_OBJECT
private:
    // One config root shared by all tests; init deletes the preferences file in it so each test
    // starts from the defaults.
    QTemporaryDir _config;
    // Rebuilt by init, restart and useCredentials; tests reach the preferences, the session and
    // the settings only through it.
    std::unique_ptr<AppServices> _services;

    // Makes a new service over the shared preferences object on each call, so values set through
    // one instance are read through the next.
    LocalStorageService storage() const { return LocalStorageService(_services->preferences); }
    SessionManagerService& session() const { return _services->session; }
    Json storedUser() const {
        return Json::parse(storage().getValue<QString>(QStringLiteral("current_user")).toStdString());
    }
    // The preferences as the next start reads them: from the file.
    void restart() { _services = makeServices(_config.path()); }
    // Services anew over the same preferences, with `store` for the credentials.
    template <typename Store>
    Store& useCredentials(std::unique_ptr<Store> store) {
        // The reference is taken before the move, because store is empty once moved into the
        // options; it stays valid while _services owns the store.
        Store& kept = *store;
        AppServices::Options options;
        // The new services keep the old preferences file, so only the credential store changes;
        // assigning _services destroys the old services and their store.
        options.preferencesFile = _services->preferences.filePath();
        options.credentials = std::move(store);
        _services = std::make_unique<AppServices>(std::move(options));
        return kept;
    }

private Q_SLOTS:
    void init() {
        // The temporary directory lives for the whole run, so a file left by an earlier test has
        // to be removed here.
        QFile::remove(_config.path() + QStringLiteral("/kestrova/preferences.json"));
        _services = makeServices(_config.path());
    }

    // Drops the services so no state from this test reaches the next.
    void cleanup() { _services.reset(); }

    void typedValues() {
        // An absent key gives the type's empty value (false, empty text, 0, 0.0, an empty list)
        // rather than an error.
        QCOMPARE(storage().getValue<bool>(QStringLiteral("absent")), false);
        QCOMPARE(storage().getValue<QString>(QStringLiteral("absent")), QString());
        QCOMPARE(storage().getValue<int>(QStringLiteral("absent")), 0);
        QCOMPARE(storage().getValue<double>(QStringLiteral("absent")), 0.0);
        QCOMPARE(storage().getValue<QStringList>(QStringLiteral("absent")), QStringList());
        storage().setValue(QStringLiteral("list"), QStringList{"a", "b"});
        QCOMPARE(storage().getValue<QStringList>(QStringLiteral("list")), QStringList({"a", "b"}));
        storage().setValue(QStringLiteral("volume"), 1.0);
        // The restart makes the value come back from the file, where 1.0 must still read as a
        // double.
        restart();
        QCOMPARE(storage().getValue<double>(QStringLiteral("volume")), 1.0);
        storage().setValue(QStringLiteral("flag"), QStringLiteral("yes"));
        // A present value of the wrong type is an error rather than a default: the text "yes" is
        // not read as true.
        QVERIFY_THROWS_EXCEPTION(StorageError, storage().getValue<bool>(QStringLiteral("flag")));
    }

    void unreadableFileIsKeptAsideAndTheAppStarts() {
        storage().setValue(QStringLiteral("isDevMode"), true);
        const QString path = _services->preferences.filePath();
        // The garbage is written after the restart, and the read below still sees it: it gives the
        // default false instead of the true stored earlier.
        restart();
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("{ not json");
        file.close();
        LogCapture log;
        QCOMPARE(storage().getValue<bool>(QStringLiteral("isDevMode")), false);
        // The unreadable file is moved to preferences.json.corrupt rather than deleted, and the
        // event is logged.
        QVERIFY(QFile::exists(path + QStringLiteral(".corrupt")));
        QVERIFY(log.containsText(QStringLiteral("Preferences file unreadable")));
    }

    void aFileThatCannotBeOpenedIsSetAside_data() {
        QTest::addColumn<bool>("setAsideBefore");  // an older copy set aside, a folder too
        QTest::newRow("a folder") << false;
        QTest::newRow("a folder, and one set aside before") << true;
    }

    // Like a corrupt file: the client starts with the defaults, and nothing is deleted.
    void aFileThatCannotBeOpenedIsSetAside() {
        QFETCH(bool, setAsideBefore);
        const QString path = _config.path() + QStringLiteral("/kestrova/preferences.json");
        const QString aside = path + QStringLiteral(".corrupt");
        // A directory at the file's path cannot be opened as a file; the file inside it shows
        // whether the directory was moved.
        QVERIFY(QDir().mkpath(path));
        QVERIFY(QFile(path + QStringLiteral("/inside")).open(QIODevice::WriteOnly));
        if (setAsideBefore)
            QVERIFY(QDir().mkpath(aside));
        LogCapture log;
        GlobalSettings& settings = _services->settings;
        // Set before loading, so the check below shows the load overwrites in-memory values with
        // the defaults.
        settings.isDevMode = true;
        settings.loadSettings();
        QVERIFY(!settings.isDevMode);
        QVERIFY(settings.isStreamerModeActive);
        QVERIFY(log.containsText(QStringLiteral("Preferences file unreadable")));
        if (setAsideBefore) {
            // Nowhere to put it: it stays, and writing fails as the store's writes do.
            QVERIFY(QFile::exists(path + QStringLiteral("/inside")));
            QVERIFY_THROWS_EXCEPTION(StorageError, settings.saveSettings());
        } else {
            // With the .corrupt name free, the whole directory moved there, so the path is free
            // again and a save followed by a restart works.
            QVERIFY(QFile::exists(aside + QStringLiteral("/inside")));
            settings.isDevMode = true;
            settings.saveSettings();
            restart();
            QVERIFY(storage().getValue<bool>(QStringLiteral("isDevMode")));
        }
        // Both paths are removed because the config directory is shared with the tests that
        // follow.
        QDir(path).removeRecursively();
        QDir(aside).removeRecursively();
    }

    void thePreferencesArePrivateToTheUser_data() {
        QTest::addColumn<bool>("olderInstall");  // a folder and file open to others already there
        QTest::newRow("first start") << false;
        QTest::newRow("older install") << true;
    }

    // They hold the stored account: only the user may list the folder or read the file, also
    // after the file is written anew.
    void thePreferencesArePrivateToTheUser() {
        QFETCH(bool, olderInstall);
        const QString folder = _config.path() + QStringLiteral("/kestrova");
        const QString path = folder + QStringLiteral("/preferences.json");
        // Starts from no folder; for the older-install row, a folder and file open to others are
        // then built.
        QDir(folder).removeRecursively();
        if (olderInstall) {
            QVERIFY(QDir().mkpath(folder));
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(R"({"hasShownTour": true})");
            file.close();
            // 0755 and 0644 are what a default umask produces; the client must narrow existing
            // modes, not only create new files as private.
            QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0755) == 0);
            QVERIFY(::chmod(QFile::encodeName(path).constData(), 0644) == 0);
        }
        // Under umask 022 new files would be readable by group and others, so the 0700 and 0600
        // below come from the code setting the modes, not from the umask.
        const mode_t mask = ::umask(022);
        testing::waitFor(session().setUser(fullAccount()));
        // A second write after setUser, so the modes are checked after the file has been written
        // anew.
        storage().setValue(QStringLiteral("isDevMode"), true);
        ::umask(mask);
        QCOMPARE(modeOf(folder), 0700);
        QCOMPARE(modeOf(path), 0600);
        // Narrowing the modes keeps the older file's contents: hasShownTour is true only where the
        // older file held it.
        QCOMPARE(storage().getValue<bool>(QStringLiteral("hasShownTour")), olderInstall);
    }

    void storedCopyHoldsNoSecrets() {
        testing::waitFor(session().setUser(fullAccount()));
        const Json stored = storedUser();
        // The stored account has token and passwords as null; the token lives only in the
        // credential store.
        QVERIFY(stored["token"].is_null());
        QVERIFY(stored["password"].is_null());
        QVERIFY(stored["new_password"].is_null());
        QCOMPARE(stored["email"].get<std::string>(), std::string("ana.souza@example.com"));
        const QString text = storage().getValue<QString>(QStringLiteral("current_user"));
        // Also checked on the raw text, so the secrets appear under no other key either.
        QVERIFY(!text.contains(QStringLiteral("9f2c1e7a0b")));
        QVERIFY(!text.contains(QStringLiteral("s3nha-forte")));
        QCOMPARE(credentialsOf(*_services).entries().at(QStringLiteral("token")), QStringLiteral("9f2c1e7a0b"));
        const std::optional<Account> back = testing::waitFor(session().getCurrentUser());
        QVERIFY(back.has_value());
        QCOMPARE(back->id(), fullAccount().id());
        // The account read back from the preferences has no token; getToken is the only way to it.
        QVERIFY(!back->token());
    }

    void anAccountWithoutATokenKeepsTheStoredOne() {
        testing::waitFor(session().setUser(fullAccount()));
        AccountFields fields = fullAccount().fields();
        // A later account without a token must not erase the stored one, while its other fields,
        // such as the 5 coins, replace the stored ones.
        fields.token.reset();
        fields.coinAmount = 5;
        testing::waitFor(session().setUser(Account(fields)));
        QCOMPARE(testing::waitFor(session().getToken()), std::optional<QString>(QStringLiteral("9f2c1e7a0b")));
        QCOMPARE(storedUser()["coin_amount"].get<int>(), 5);
    }

    void equippedHero() {
        const AccountHero hero = AccountHero::fromJson(Json{{"id", 99}, {"acquired_at", nullptr}, {"hero", nullptr}});
        testing::waitFor(session().updateEquippedHero(hero));
        // With nobody signed in, updating the hero stores nothing rather than creating a partial
        // account.
        QVERIFY(!storage().contains(QStringLiteral("current_user")));

        testing::waitFor(session().setUser(fullAccount()));
        testing::waitFor(session().updateEquippedHero(hero));
        const Json stored = storedUser();
        // With a user signed in, only equipped_hero changes; other stored fields such as username
        // stay.
        QCOMPARE(stored["equipped_hero"]["id"].get<int>(), 99);
        QCOMPARE(stored["username"].get<std::string>(), std::string("anasouza"));
    }

    void logoutRemovesOnlyTheSession() {
        GlobalSettings& settings = _services->settings;
        settings.loadSettings();
        settings.isDevMode = true;
        settings.saveSettings();
        storage().setValue(QStringLiteral("hasShownTour"), true);
        // Keys outside the session; logout must leave every one of them.
        storage().setValue(QStringLiteral("gsi_saved_port"), 31234);
        storage().setValue(QStringLiteral("gsi_saved_token"), QStringLiteral("uuid"));
        testing::waitFor(session().setUser(fullAccount()));
        testing::waitFor(session().logout());
        QVERIFY(!testing::waitFor(session().getCurrentUser()).has_value());
        QVERIFY(!testing::waitFor(session().getToken()).has_value());
        QVERIFY(storage().getValue<bool>(QStringLiteral("isDevMode")));
        QVERIFY(storage().getValue<bool>(QStringLiteral("hasShownTour")));
        QCOMPARE(storage().getValue<int>(QStringLiteral("gsi_saved_port")), 31234);
        QCOMPARE(storage().getValue<QString>(QStringLiteral("gsi_saved_token")), QStringLiteral("uuid"));
    }

    void theTokenIsReadOnceAndHeld() {
        InMemoryCredentialStore& credentials = credentialsOf(*_services);
        testing::waitFor(credentials.write(QStringLiteral("token"), QStringLiteral("abc123")));
        // Three calls and a single store read: the first result is held in memory.
        for (int i = 0; i < 3; ++i)
            QCOMPARE(testing::waitFor(session().getToken()), std::optional<QString>(QStringLiteral("abc123")));
        QCOMPARE(credentials.reads(), 1);
        // A sign-in holds the token it stores.
        testing::waitFor(session().setUser(accountWithToken(QStringLiteral("new"))));
        QCOMPARE(testing::waitFor(session().getToken()), std::optional<QString>(QStringLiteral("new")));
        // Still one read: the new token came from the sign-in, not from the store.
        QCOMPARE(credentials.reads(), 1);
    }

    void firstReadsAtTheSameTimeShareOne() {
        GatedCredentialStore* gated = &useCredentials(std::make_unique<GatedCredentialStore>());
        testing::waitFor(gated->write(QStringLiteral("token"), QStringLiteral("abc123")));
        // Both calls start before the gate opens, so the second must join the first read rather
        // than start its own.
        QCoro::Task<std::optional<QString>> first = session().getToken();
        QCoro::Task<std::optional<QString>> second = session().getToken();
        Q_EMIT gated->gate.opened();
        QCOMPARE(testing::waitFor(first), std::optional<QString>(QStringLiteral("abc123")));
        QCOMPARE(testing::waitFor(second), std::optional<QString>(QStringLiteral("abc123")));
        QCOMPARE(gated->reads(), 1);
    }

    // A sign-in or the end of the session while the store is still being read decides what
    // the read gives and what is held after it.
    void aChangeDuringTheFirstReadWins_data() {
        QTest::addColumn<bool>("signIn");
        QTest::addColumn<std::optional<QString>>("token");
        QTest::newRow("sign-in") << true << std::optional<QString>(QStringLiteral("new"));
        QTest::newRow("end of the session") << false << std::optional<QString>();
    }

    void aChangeDuringTheFirstReadWins() {
        QFETCH(bool, signIn);
        QFETCH(std::optional<QString>, token);
        GatedCredentialStore* gated = &useCredentials(std::make_unique<GatedCredentialStore>());
        testing::waitFor(gated->write(QStringLiteral("token"), QStringLiteral("old")));
        // The read is started and left waiting at the gate, and the session changes before it can
        // finish.
        QCoro::Task<std::optional<QString>> reading = session().getToken();
        if (signIn)
            testing::waitFor(session().setUser(accountWithToken(QStringLiteral("new"))));
        else
            testing::waitFor(session().logout());
        // Opening the gate lets the store answer "old", which must be dropped: the pending call
        // gives the newer state, the token after sign-in or none after logout.
        Q_EMIT gated->gate.opened();
        QCOMPARE(testing::waitFor(reading), token);
        QCOMPARE(testing::waitFor(session().getToken()), token);
        // Still one read: the change started no other, and later calls use the held value.
        QCOMPARE(gated->reads(), 1);
    }

    // Everything that belongs to the session ends with it, also when the keyring cannot
    // forget the token; that failure still reaches the caller. The signal comes once per
    // session, however often it is ended.
    void theEndOfASession_data() {
        QTest::addColumn<bool>("keyringFails");
        QTest::newRow("keyring forgets") << false;
        QTest::newRow("keyring cannot forget") << true;
    }

    void theEndOfASession() {
        QFETCH(bool, keyringFails);
        InMemoryCredentialStore* credentials = &credentialsOf(*_services);
        // Replacing the services means the session below runs over the undeletable store, and
        // credentials points at that store's entries.
        if (keyringFails)
            credentials = &useCredentials(std::make_unique<UndeletableCredentialStore>());
        SessionManagerService& session = _services->session;
        testing::waitFor(session.setUser(fullAccount()));
        // Installed with the account as its user, so the check below shows that logout clears the
        // reporter's user.
        ErrorReporter reporter(ErrorReporterOptions{});
        reporter.install();
        ErrorReporter::setUserOf(fullAccount());
        // A message sent before logout, so the pending count below shows that logout drops what
        // was queued.
        _services->webSocket.sendMessage(QStringLiteral(R"({"action":"exitQueue"})"));
        QSignalSpy ended(&session, &SessionManagerService::sessionEnded);

        // A keyring failure still reaches the caller, but only after the rest of the teardown has
        // run, as the checks below show.
        if (keyringFails)
            QVERIFY_THROWS_EXCEPTION(CredentialStoreError, testing::waitFor(session.logout()));
        else
            testing::waitFor(session.logout());
        QVERIFY(!storage().contains(QStringLiteral("current_user")));
        // The token stays in the undeletable store (1) or is gone (0); either way getToken no
        // longer returns it.
        QCOMPARE(credentials->entries().count(QStringLiteral("token")), keyringFails ? 1u : 0u);
        QVERIFY(!testing::waitFor(session.getToken()).has_value());
        // The link stopped and forgot what was queued for the ended session.
        QCOMPARE(_services->webSocket.pendingCount(), 0);
        QCOMPARE(_services->webSocket.status(), ConnectionStatus::disconnected);
        QVERIFY(!reporter.eventFor(QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("0")).contains("user"));
        QCOMPARE(ended.count(), 1);

        // A second logout on an ended session must not emit again; the try covers the
        // failing-keyring row, whose logout keeps throwing.
        try {
            testing::waitFor(session.logout());
        } catch (const CredentialStoreError&) {
        }
        QCOMPARE(ended.count(), 1);
        // A new sign-in starts a new session, so its logout emits the second signal.
        testing::waitFor(session.setUser(accountWithToken(QStringLiteral("next"))));
        try {
            testing::waitFor(session.logout());
        } catch (const CredentialStoreError&) {
        }
        QCOMPARE(ended.count(), 2);
    }

    void corruptStoredAccountFailsTheRead() {
        // Valid JSON of the wrong shape fails too: an array instead of an object, and an id given
        // as text.
        storage().setValue(QStringLiteral("current_user"), QStringLiteral("[1,2]"));
        QVERIFY_THROWS_EXCEPTION(DecodeError, testing::waitFor(session().getCurrentUser()));
        storage().setValue(QStringLiteral("current_user"), QStringLiteral(R"({"id":"x"})"));
        QVERIFY_THROWS_EXCEPTION(DecodeError, testing::waitFor(session().getCurrentUser()));
    }

    void settingsDefaults() {
        GlobalSettings& settings = _services->settings;
        settings.isAnimationEnabled = false;
        settings.isDevMode = true;
        // An empty preferences file means every setting takes its default, overwriting the values
        // set just before.
        settings.loadSettings();
        QVERIFY(settings.isAnimationEnabled);
        QVERIFY(settings.isStreamerModeActive);
        QVERIFY(settings.isGameOverlayActive);
        QVERIFY(settings.isAudioNotificationActive);
        QCOMPARE(settings.audioVolume, 1.0);
        QVERIFY(!settings.isDevMode);
        QCOMPARE(settings.currentGame, QString());
        // Saving writes the defaults to the file, so isAnimationEnabled reads back as true.
        settings.saveSettings();
        QVERIFY(storage().getValue<bool>(QStringLiteral("isAnimationEnabled")));
    }

    void survivesARestart() {
        // Without a Secret Service the token cannot cross processes; a run that requires services
        // fails, and any other run skips.
        if (!secretServiceAvailable()) {
            if (servicesRequired())
                QFAIL("no Secret Service on the session bus");
            QSKIP("the token needs the system keyring");
        }
        QTemporaryDir home;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The child keeps its preferences under this temporary home, so the user's real
        // configuration is never touched.
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path());
        const auto run = [&](const QString& step) {
            QProcess child;
            child.setProcessEnvironment(environment);
            // Runs this same binary with --probe and a step, which main routes to runProbe.
            child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--probe"), step});
            // Waits at most 60 seconds, then reads whatever output there is, trimmed of the
            // trailing newline.
            child.waitForFinished(60000);
            return QString::fromUtf8(child.readAllStandardOutput()).trimmed();
        };
        // The first run's output is ignored; only what it leaves in the file and the keyring
        // matters.
        run(QStringLiteral("first"));
        const Json seen = Json::parse(run(QStringLiteral("second")).toStdString());
        // Compared as dumped text: animations is expected true although the first run set it
        // false, while the other settings keep the first run's values.
        QCOMPARE(dumped(seen), dumped(Json{{"animations", true},
                                           {"devMode", true},
                                           {"streamer", false},
                                           {"volume", 0.5},
                                           {"game", "LEAGUE_OF_LEGENDS"},
                                           {"email", "ana.souza@example.com"},
                                           {"token", "9f2c1e7a0b"}}));
    }
};

int main(int argc, char* argv[]) {
    // Only --probe followed by exactly one step selects the child mode; any other arguments go to
    // QTest.
    if (argc == 3 && QByteArray(argv[1]) == "--probe") {
        QCoreApplication application(argc, argv);
        return runProbe(QString::fromLatin1(argv[2]));
    }
    QCoreApplication application(argc, argv);
    SessionTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_session.moc"
