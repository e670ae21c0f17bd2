// Preferences, session and settings; the restart test runs this program again as its own child.
#include "app_services.h"
#include "core/services/credential_store.h"
#include "core/services/local_storage_service.h"
#include "core/services/session_manager_service.h"
#include "models/api/account.h"
#include "../models/model_fixtures.h"
#include "settings/global_settings.h"
#include "test_support.h"
#include "wait.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace kestrova;
using namespace kestrova::testing;

namespace {

Account fullAccount() {
    return Account::fromJson(modelFixture(QStringLiteral("account"))["records"]["Account"]);
}

bool secretServiceAvailable() {
    return QDBusConnection::sessionBus().isConnected() &&
           QDBusConnection::sessionBus().interface()->isServiceRegistered(QStringLiteral("org.freedesktop.secrets"));
}

// The child's two steps: the first run changes settings and signs in, the second reads them back.
int runProbe(const QString& step) {
    AppServices::Options options;
    options.credentials = std::make_unique<KeychainCredentialStore>(QStringLiteral("kestrova-restart-test"));
    AppServices services(std::move(options));
    GlobalSettings& settings = services.settings;
    SessionManagerService& session = services.session;
    settings.loadSettings();
    if (step == QLatin1String("first")) {
        settings.isAnimationEnabled = false;
        settings.isDevMode = true;
        settings.isStreamerModeActive = false;
        settings.audioVolume = 0.5;
        settings.currentGame = QStringLiteral("LEAGUE_OF_LEGENDS");
        settings.saveSettings();
        testing::waitFor(session.setUser(fullAccount()));
        return 0;
    }
    const std::optional<Account> account = testing::waitFor(session.getCurrentUser());
    const std::optional<QString> token = testing::waitFor(session.getToken());
    std::printf("%s\n", Json{{"animations", settings.isAnimationEnabled},
                              {"devMode", settings.isDevMode},
                              {"streamer", settings.isStreamerModeActive},
                              {"volume", settings.audioVolume},
                              {"game", settings.currentGame.toStdString()},
                              {"email", account && account->email() ? account->email()->toStdString() : ""},
                              {"token", token.value_or(QString()).toStdString()}}
                              .dump()
                              .c_str());
    testing::waitFor(session.logout());
    return 0;
}

}  // namespace

class SessionTest : public QObject {
    Q_OBJECT
private:
    QTemporaryDir _config;
    std::unique_ptr<AppServices> _services;

    LocalStorageService storage() const { return LocalStorageService(_services->preferences); }
    SessionManagerService& session() const { return _services->session; }
    Json storedUser() const {
        return Json::parse(storage().getValue<QString>(QStringLiteral("current_user")).toStdString());
    }
    // The preferences as the next start reads them: from the file.
    void restart() { _services = makeServices(_config.path()); }

private Q_SLOTS:
    void init() {
        QFile::remove(_config.path() + QStringLiteral("/kestrova/preferences.json"));
        _services = makeServices(_config.path());
    }

    void cleanup() { _services.reset(); }

    void typedValues() {
        QCOMPARE(storage().getValue<bool>(QStringLiteral("absent")), false);
        QCOMPARE(storage().getValue<QString>(QStringLiteral("absent")), QString());
        QCOMPARE(storage().getValue<int>(QStringLiteral("absent")), 0);
        QCOMPARE(storage().getValue<double>(QStringLiteral("absent")), 0.0);
        QCOMPARE(storage().getValue<QStringList>(QStringLiteral("absent")), QStringList());
        storage().setValue(QStringLiteral("list"), QStringList{"a", "b"});
        QCOMPARE(storage().getValue<QStringList>(QStringLiteral("list")), QStringList({"a", "b"}));
        storage().setValue(QStringLiteral("volume"), 1.0);
        restart();
        QCOMPARE(storage().getValue<double>(QStringLiteral("volume")), 1.0);
        storage().setValue(QStringLiteral("flag"), QStringLiteral("yes"));
        QVERIFY_THROWS_EXCEPTION(StorageError, storage().getValue<bool>(QStringLiteral("flag")));
    }

    void unreadableFileIsKeptAsideAndTheAppStarts() {
        storage().setValue(QStringLiteral("isDevMode"), true);
        const QString path = _services->preferences.filePath();
        restart();
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("{ not json");
        file.close();
        LogCapture log;
        QCOMPARE(storage().getValue<bool>(QStringLiteral("isDevMode")), false);
        QVERIFY(QFile::exists(path + QStringLiteral(".corrupt")));
        QVERIFY(log.containsText(QStringLiteral("Preferences file unreadable")));
    }

    void storedCopyHoldsNoSecrets() {
        testing::waitFor(session().setUser(fullAccount()));
        const Json stored = storedUser();
        QVERIFY(stored["token"].is_null());
        QVERIFY(stored["password"].is_null());
        QVERIFY(stored["new_password"].is_null());
        QCOMPARE(stored["email"].get<std::string>(), std::string("ana.souza@example.com"));
        const QString text = storage().getValue<QString>(QStringLiteral("current_user"));
        QVERIFY(!text.contains(QStringLiteral("9f2c1e7a0b")));
        QVERIFY(!text.contains(QStringLiteral("s3nha-forte")));
        QCOMPARE(credentialsOf(*_services).entries().at(QStringLiteral("token")), QStringLiteral("9f2c1e7a0b"));
        const std::optional<Account> back = testing::waitFor(session().getCurrentUser());
        QVERIFY(back.has_value());
        QCOMPARE(back->id(), fullAccount().id());
        QVERIFY(!back->token());
    }

    void anAccountWithoutATokenKeepsTheStoredOne() {
        testing::waitFor(session().setUser(fullAccount()));
        AccountFields fields = fullAccount().fields();
        fields.token.reset();
        fields.coinAmount = 5;
        testing::waitFor(session().setUser(Account(fields)));
        QCOMPARE(testing::waitFor(session().getToken()), std::optional<QString>(QStringLiteral("9f2c1e7a0b")));
        QCOMPARE(storedUser()["coin_amount"].get<int>(), 5);
    }

    void equippedHero() {
        const AccountHero hero = AccountHero::fromJson(Json{{"id", 99}, {"acquired_at", nullptr}, {"hero", nullptr}});
        testing::waitFor(session().updateEquippedHero(hero));
        QVERIFY(!storage().contains(QStringLiteral("current_user")));

        testing::waitFor(session().setUser(fullAccount()));
        testing::waitFor(session().updateEquippedHero(hero));
        const Json stored = storedUser();
        QCOMPARE(stored["equipped_hero"]["id"].get<int>(), 99);
        QCOMPARE(stored["username"].get<std::string>(), std::string("anasouza"));
    }

    void logoutRemovesOnlyTheSession() {
        GlobalSettings& settings = _services->settings;
        settings.loadSettings();
        settings.isDevMode = true;
        settings.saveSettings();
        storage().setValue(QStringLiteral("hasShownTour"), true);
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

    void corruptStoredAccountFailsTheRead() {
        storage().setValue(QStringLiteral("current_user"), QStringLiteral("[1,2]"));
        QVERIFY_THROWS_EXCEPTION(DecodeError, testing::waitFor(session().getCurrentUser()));
        storage().setValue(QStringLiteral("current_user"), QStringLiteral(R"({"id":"x"})"));
        QVERIFY_THROWS_EXCEPTION(DecodeError, testing::waitFor(session().getCurrentUser()));
    }

    void settingsDefaults() {
        GlobalSettings& settings = _services->settings;
        settings.isAnimationEnabled = false;
        settings.isDevMode = true;
        settings.loadSettings();
        QVERIFY(settings.isAnimationEnabled);
        QVERIFY(settings.isStreamerModeActive);
        QVERIFY(settings.isGameOverlayActive);
        QVERIFY(settings.isAudioNotificationActive);
        QCOMPARE(settings.audioVolume, 1.0);
        QVERIFY(!settings.isDevMode);
        QCOMPARE(settings.currentGame, QString());
        settings.saveSettings();
        QVERIFY(storage().getValue<bool>(QStringLiteral("isAnimationEnabled")));
    }

    void survivesARestart() {
        if (!secretServiceAvailable()) {
            if (servicesRequired())
                QFAIL("no Secret Service on the session bus");
            QSKIP("the token needs the system keyring");
        }
        QTemporaryDir home;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path());
        const auto run = [&](const QString& step) {
            QProcess child;
            child.setProcessEnvironment(environment);
            child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--probe"), step});
            child.waitForFinished(60000);
            return QString::fromUtf8(child.readAllStandardOutput()).trimmed();
        };
        run(QStringLiteral("first"));
        const Json seen = Json::parse(run(QStringLiteral("second")).toStdString());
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
    if (argc == 3 && QByteArray(argv[1]) == "--probe") {
        QCoreApplication application(argc, argv);
        return runProbe(QString::fromLatin1(argv[2]));
    }
    QCoreApplication application(argc, argv);
    SessionTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_session.moc"
