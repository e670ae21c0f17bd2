// The URL scheme's desktop entry and the two ways a link becomes a route path.
#include "platform/url_scheme.h"
#include "services/protocol_link.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace kestrova;
using namespace kestrova::platform;

namespace {
// Reads the whole file as UTF-8 text. The result of open is not checked, so a file that cannot be
// opened reads as an empty string and the comparison that follows fails on content.
QString readText(const QString& path) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return QString::fromUtf8(file.readAll());
}
}  // namespace

class UrlSchemeTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each expected Exec value is the path in double quotes followed by " %u". Inside the quotes,
    // $, ` and " get a backslash, and that backslash is doubled again when stored as entry text.
    // So in the file, each of those characters has two backslashes before it, a backslash becomes
    // four, and % becomes %%.
    void execQuotesTheProgramPath_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("exec");
        QTest::newRow("plain") << "/opt/kestrova/kestrova_app"
                               << "\"/opt/kestrova/kestrova_app\" %u";
        QTest::newRow("space") << "/opt/Kestrova App/kestrova_app"
                               << "\"/opt/Kestrova App/kestrova_app\" %u";
        QTest::newRow("shell characters") << "/opt/a$b`c\"d/k"
                                          << "\"/opt/a\\\\$b\\\\`c\\\\\"d/k\" %u";
        // Traced: the path /opt/a\b/k should appear in the file as "/opt/a\\\\b/k" %u, with four
        // backslashes where the path has one.
        QTest::newRow("backslash") << "/opt/a\\b/k"
                                   << "\"/opt/a\\\\\\\\b/k\" %u";
        QTest::newRow("percent") << "/opt/100%/k"
                                 << "\"/opt/100%%/k\" %u";
        // Non-ASCII letters pass through unchanged, which also checks the UTF-8 round trip through
        // std::string.
        QTest::newRow("accents") << "/home/joão/ação/k"
                                 << "\"/home/joão/ação/k\" %u";
    }
    void execQuotesTheProgramPath() {
        QFETCH(QString, path);
        QFETCH(QString, exec);
        // The path goes in as UTF-8 std::string and the command comes back the same way. The
        // comparison is therefore on exact text.
        QCOMPARE(QString::fromStdString(urlSchemeOpenCommand(path.toStdString())), exec);
    }

    // An empty path, a line break or an equals sign cannot be written into a single Exec line, so
    // these must be refused.
    void pathsADesktopEntryCannotCarry_data() {
        QTest::addColumn<QString>("path");
        QTest::newRow("empty") << "";
        QTest::newRow("newline") << "/opt/a\nb/k";
        QTest::newRow("equals sign") << "/opt/a=b/k";
    }
    void pathsADesktopEntryCannotCarry() {
        QFETCH(QString, path);
        QVERIFY_THROWS_EXCEPTION(UrlSchemeError, urlSchemeOpenCommand(path.toStdString()));
        // Registration refuses the same paths as the command builder, raising UrlSchemeError
        // rather than writing a broken entry.
        QVERIFY_THROWS_EXCEPTION(UrlSchemeError, registerUrlScheme(path.toStdString()));
    }

    void registersADesktopEntryForTheUser() {
        QTemporaryDir home;
        // Pointing XDG_DATA_HOME at the temporary folder makes the entry land under it, in
        // applications/kestrova.desktop.
        qputenv("XDG_DATA_HOME", home.path().toUtf8());
        // Where xdg-mime exists it records the default handler here, not in the user's own files.
        qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
        registerUrlScheme("/opt/Kestrova App/kestrova_app");
        const QString entryPath = home.filePath(QStringLiteral("applications/kestrova.desktop"));
        // The entry is compared byte for byte, including key order and the trailing newline after
        // the MimeType list.
        QCOMPARE(readText(entryPath), QStringLiteral("[Desktop Entry]\n"
                                                     "Type=Application\n"
                                                     "Name=Kestrova\n"
                                                     "Exec=\"/opt/Kestrova App/kestrova_app\" %u\n"
                                                     "Terminal=false\n"
                                                     "NoDisplay=true\n"
                                                     "MimeType=x-scheme-handler/kestrova;\n"));
        // A program that moved registers its new place over the old one.
        registerUrlScheme("/usr/bin/kestrova_app");
        // Only the Exec line is checked after the second registration; it must name the new path,
        // so the file was overwritten rather than appended to.
        QVERIFY(readText(entryPath).contains(QStringLiteral("Exec=\"/usr/bin/kestrova_app\" %u\n")));
        // The variables are process-wide, so they are cleared here to keep later tests from
        // writing into a folder that is already deleted.
        qunsetenv("XDG_DATA_HOME");
        qunsetenv("XDG_CONFIG_HOME");
    }

    void anUnwritableFolderIsAClearError() {
        QTemporaryDir home;
        // A plain file named "data" is made to stand where the data folder should be. Creating the
        // applications folder beneath it must then fail.
        QFile blocker(home.filePath(QStringLiteral("data")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        qputenv("XDG_DATA_HOME", blocker.fileName().toUtf8());
        try {
            registerUrlScheme("/opt/kestrova/kestrova_app");
            // Reached only if registration returned without throwing.
            QFAIL("no error");
        } catch (const UrlSchemeError& error) {
            // Only the prefix of the message is fixed; the rest of the message is not checked.
            QVERIFY(QString::fromUtf8(error.what()).startsWith(QStringLiteral("URL scheme: cannot create ")));
        }
        qunsetenv("XDG_DATA_HOME");
    }

    void linkPathOfAUrlEvent_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("path");  // empty: no navigation
        QTest::newRow("profile") << "kestrova://dashboard/profile"
                                 << "/dashboard/profile";
        QTest::newRow("scheme inside") << "open kestrova://dashboard/store"
                                       << "open /dashboard/store";
        // Only the first occurrence is replaced; a second one stays inside the path as written.
        QTest::newRow("first occurrence only") << "kestrova://a/kestrova://b"
                                               << "/a/kestrova://b";
        // The scheme with nothing after it still navigates, to the root path "/".
        QTest::newRow("scheme alone") << "kestrova://"
                                      << "/";
        QTest::newRow("no scheme") << "dashboard/profile"
                                   << "";
        QTest::newRow("other scheme") << "https://kestrova.gg/dashboard"
                                      << "";
        QTest::newRow("empty") << ""
                               << "";
    }
    void linkPathOfAUrlEvent() {
        QFETCH(QString, url);
        QFETCH(QString, path);
        // An empty expected path in the table stands for std::nullopt, meaning no navigation.
        QCOMPARE(linkPathFromUrl(url), path.isEmpty() ? std::nullopt : std::optional<QString>(path));
    }

    // Arguments are scanned in order. The first one that begins with the scheme decides the path,
    // and flags and empty strings are skipped.
    void linkPathOfForwardedArguments_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("path");  // empty: no navigation
        QTest::newRow("store") << QStringList{"kestrova://dashboard/store"} << "/dashboard/store";
        QTest::newRow("first link wins") << QStringList{"--flag", "kestrova://dashboard/profile",
                                                        "kestrova://dashboard/store"}
                                         << "/dashboard/profile";
        // Unlike the URL event, an argument that only contains the scheme further in does not
        // count.
        QTest::newRow("must start with the scheme") << QStringList{"x kestrova://dashboard/store"} << "";
        QTest::newRow("no arguments") << QStringList{} << "";
        QTest::newRow("no link") << QStringList{"--minimized", ""} << "";
    }
    void linkPathOfForwardedArguments() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, path);
        QCOMPARE(linkPathFromArguments(arguments), path.isEmpty() ? std::nullopt : std::optional<QString>(path));
    }
};

// No QApplication is needed, since nothing here creates widgets.
QTEST_GUILESS_MAIN(UrlSchemeTest)
#include "tst_url_scheme.moc"
