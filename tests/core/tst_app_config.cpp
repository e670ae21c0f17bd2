// The built-in settings: each one filled from its own variable or its own built-in address, and
// the installer's publisher fixed in the build.
#include "core/app_config.h"

#include <QTest>
#include <QUrl>

using namespace kestrova;

namespace {

// Tests that AppConfig::fromEnvironment fills each setting from its own environment variable,
// falls back to that setting's built-in value, and keeps the installer publisher fixed whatever
// the environment holds. A table pairs each variable name with a pointer to the AppConfig member
// it fills and the built-in value expected there. Every test walks that table through the member
// pointer, so a new setting needs only a new row. init clears every listed variable before each
// test and saves the ones that were set. cleanup puts them back, so each test starts from a bare
// environment and leaves the process environment as it found it.
struct Setting {
    const char* variable;
    QString AppConfig::*field;
    const char* builtIn;
};

// Rows are looked up by variable name, not by position, so their order does not matter. Each
// variable must appear only once, because theBuiltInLinksPointAtTheirOwnSites keeps the last
// matching row.
const Setting kSettings[] = {
    {"KESTROVA_API_URL", &AppConfig::apiBaseUrl, "http://127.0.0.1:8700"},
    {"KESTROVA_WS_URL", &AppConfig::webSocketUrl, "ws://127.0.0.1:8701/ws/"},
    {"KESTROVA_PUSH_URL", &AppConfig::pushUrl, "http://127.0.0.1:8700/push"},
    {"KESTROVA_ASSETS_URL", &AppConfig::assetsUrl, "http://127.0.0.1:8700/assets"},
    {"KESTROVA_DSN", &AppConfig::dsn, ""},
    {"KESTROVA_DISCORD_URL", &AppConfig::discordInviteUrl, "https://discord.gg/kestrova"},
    {"KESTROVA_INSTANCE_NAME", &AppConfig::instanceName, "Kestrova"},
    {"KESTROVA_INSTAGRAM_URL", &AppConfig::instagramUrl, "https://www.instagram.com/kestrova.gg/"},
    {"KESTROVA_X_URL", &AppConfig::xUrl, "https://x.com/kestrovagg"},
    {"KESTROVA_TIKTOK_URL", &AppConfig::tiktokUrl, "https://www.tiktok.com/@kestrova.gg"},
    {"KESTROVA_WEBSITE_URL", &AppConfig::websiteUrl, "https://kestrova.gg/"},
};

}  // namespace

class AppConfigTest : public QObject {
    Q_OBJECT
private:
    // Values that the listed variables held before the current test, keyed by variable name.
    // cleanup empties it after restoring them, so a value saved for one test is not restored again
    // after a later one.
    QHash<QByteArray, QByteArray> _saved;

private Q_SLOTS:
    void init() {
        for (const Setting& setting : kSettings) {
            // Only variables that were already set are saved, so a variable that was unset stays
            // unset after cleanup instead of coming back as an empty value.
            if (qEnvironmentVariableIsSet(setting.variable))
                _saved.insert(setting.variable, qgetenv(setting.variable));
            qunsetenv(setting.variable);
        }
    }

    // Every listed variable is unset before the saved values are restored, because tests set
    // variables of their own that would otherwise leak into the next test.
    void cleanup() {
        for (const Setting& setting : kSettings)
            qunsetenv(setting.variable);
        for (auto it = _saved.cbegin(); it != _saved.cend(); ++it)
            qputenv(it.key().constData(), it.value());
        _saved.clear();
    }

    // Runs in the bare environment that init leaves, so each member must equal its row's builtIn
    // text. fromLatin1 is enough here because the built-in values are plain ASCII.
    void withoutVariablesEachSettingHoldsItsOwnBuiltIn() {
        const AppConfig config = AppConfig::fromEnvironment();
        for (const Setting& setting : kSettings)
            QCOMPARE(config.*setting.field, QString::fromLatin1(setting.builtIn));
    }

    // Each address leads where its name says.
    void theBuiltInLinksPointAtTheirOwnSites_data() {
        QTest::addColumn<QString>("variable");
        QTest::addColumn<QString>("host");
        QTest::newRow("Instagram") << "KESTROVA_INSTAGRAM_URL" << QStringLiteral("www.instagram.com");
        QTest::newRow("X") << "KESTROVA_X_URL" << QStringLiteral("x.com");
        QTest::newRow("TikTok") << "KESTROVA_TIKTOK_URL" << QStringLiteral("www.tiktok.com");
        QTest::newRow("chat invite") << "KESTROVA_DISCORD_URL" << QStringLiteral("discord.gg");
        QTest::newRow("site") << "KESTROVA_WEBSITE_URL" << QStringLiteral("kestrova.gg");
    }

    // The row's variable name selects the member through kSettings, which ties each host in the
    // data table to the setting actually read for that name.
    void theBuiltInLinksPointAtTheirOwnSites() {
        QFETCH(QString, variable);
        QFETCH(QString, host);
        const AppConfig config = AppConfig::fromEnvironment();
        QString address;
        for (const Setting& setting : kSettings)
            if (variable == QLatin1String(setting.variable))
                address = config.*setting.field;
        // StrictMode makes the parser reject malformed text that tolerant parsing would repair, so
        // a mistyped built-in link fails isValid instead of passing.
        const QUrl url(address, QUrl::StrictMode);
        QVERIFY(url.isValid());
        QCOMPARE(url.scheme(), QStringLiteral("https"));
        QCOMPARE(url.host(), host);
    }

    // The terms and the privacy policy are pages of the site.
    void theLegalPagesAreOnTheSite() {
        const QUrl site(AppConfig::fromEnvironment().websiteUrl);
        QCOMPARE(site.resolved(QUrl(QStringLiteral("terms-of-use.html"))).toString(),
                 QStringLiteral("https://kestrova.gg/terms-of-use.html"));
        QCOMPARE(site.resolved(QUrl(QStringLiteral("privacy-policy.html"))).toString(),
                 QStringLiteral("https://kestrova.gg/privacy-policy.html"));
    }

    // Every variable set at once, each to a value of its own: none lands in a neighbour.
    void eachVariableFillsItsOwnSetting() {
        // Each value carries two leading spaces and one trailing space, while the expected value
        // has none, so fromEnvironment must trim what it reads. Each value also contains its own
        // variable's name, so a setting that read a neighbour's variable would show a different
        // string.
        for (const Setting& setting : kSettings)
            qputenv(setting.variable, QByteArray("  value-of-") + setting.variable + " ");
        const AppConfig config = AppConfig::fromEnvironment();
        for (const Setting& setting : kSettings)
            QCOMPARE(config.*setting.field, QStringLiteral("value-of-") + QLatin1String(setting.variable));
    }

    // The signer an installer must carry is the publisher, whatever the environment says.
    void theInstallersPublisherIsThePublisher() {
        // First checked in the bare environment that init leaves behind.
        QCOMPARE(AppConfig::fromEnvironment().installerPublisher, QStringLiteral("Kestrova"));
        // Every listed setting is pointed at an unrelated address, so the publisher cannot come
        // from any of them.
        for (const Setting& setting : kSettings)
            qputenv(setting.variable, "https://elsewhere.test/");
        // This variable is not in kSettings, so init and cleanup never save or clear it, and the
        // test unsets it itself at the end.
        qputenv("KESTROVA_INSTALLER_PUBLISHER", "Someone Else");
        QCOMPARE(AppConfig::fromEnvironment().installerPublisher, QStringLiteral("Kestrova"));
        qunsetenv("KESTROVA_INSTALLER_PUBLISHER");
    }
};

// Runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(AppConfigTest)
#include "tst_app_config.moc"
