// The Counter-Strike 2 set-up on a made-up Steam installation: the stored port and token, a new
// pair when they are missing or the port is taken, Steam's library list, the integration file
// byte for byte and never through a link at its name, and failures that end in the log, never in
// the caller.
#include "game/cs2_gsi_injector.h"
#include "game/cs2_gsi_manager.h"
#include "game/cs2_locator_service.h"
#include "core/services/preferences_store.h"
#include "test_support.h"
#include "wait.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace kestrova;
using namespace kestrova::testing;

namespace {

const QString kFileName = QString::fromLatin1(CS2GsiInjector::kFileName);

QByteArray readAll(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// A port nobody holds now, and no other program is handed meanwhile.
int freePort() {
    return portOutsideTheAnyPortRange();
}

SteamPathReader steamAt(const QString& path) {
    return [path] { return platform::RegistryText{.text = path.toStdString(), .error = {}}; };
}

// The port and token inside an integration file.
std::pair<int, QString> pairIn(const QByteArray& file) {
    static const QRegularExpression uri(QStringLiteral("127\\.0\\.0\\.1:(\\d+)/gsi"));
    static const QRegularExpression token(QStringLiteral("\"token\" \"([^\"]*)\""));
    const QString text = QString::fromUtf8(file);
    return {uri.match(text).captured(1).toInt(), token.match(text).captured(1)};
}

}  // namespace

class Cs2GsiSetupTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<QTemporaryDir> _dir;
    std::unique_ptr<PreferencesStore> _preferences;
    QString _steam;
    QString _cfg;  // the game's folder in the second library

    // Steam with two libraries; the game is in the second.
    void makeSteam() {
        _steam = _dir->filePath(QStringLiteral("Steam"));
        const QString library = _dir->filePath(QStringLiteral("Games/SteamLibrary"));
        _cfg = library + QLatin1Char('/') + CS2LocatorService::cfgSubfolder();
        QVERIFY(QDir().mkpath(_cfg));
        writeFile(_steam + QStringLiteral("/steamapps/libraryfolders.vdf"),
                  "\"libraryfolders\"\n{\n\t\"0\"\n\t{\n\t\t\"path\"\t\t\"" + _steam.toUtf8() +
                      "\"\n\t}\n\t\"1\"\n\t{\n\t\t\"path\"\t\t\"" + library.toUtf8() + "\"\n\t}\n}\n");
    }

    void setUpWithSteam() { testing::waitFor(CS2GsiManager::ensureSetup(*_preferences, steamAt(_steam))); }

    void store(int port, const QString& token) {
        _preferences->setValue(QString::fromLatin1(CS2GsiManager::kPortKey), Json(port));
        _preferences->setValue(QString::fromLatin1(CS2GsiManager::kTokenKey), jsonFrom(token));
    }

private Q_SLOTS:
    void init() {
        _dir = std::make_unique<QTemporaryDir>();
        _preferences = std::make_unique<PreferencesStore>(_dir->filePath(QStringLiteral("preferences.json")));
        CS2GsiManager::clearNeedsCs2Restart();
        makeSteam();
    }

    void theIntegrationFileIsTheGameFormatByteForByte() {
        const QByteArray golden =
            readAll(sourceDir() + QStringLiteral("/tests/fixtures/cs2/gamestate_integration_kestrova.golden.cfg"));
        QVERIFY(!golden.isEmpty());
        const QString token = QStringLiteral("3f0c2a9e-5b1d-4c7e-9a2f-6d8e1b4c7a05");
        QCOMPARE(CS2GsiInjector::configText(31234, token), golden);
        // Written as it is, over an earlier file.
        writeFile(_cfg + QLatin1Char('/') + kFileName, "old text that is longer than nothing");
        testing::waitFor(CS2GsiInjector::injectConfig(_cfg, 31234, token));
        QCOMPARE(readAll(_cfg + QLatin1Char('/') + kFileName), golden);
        QCOMPARE(QDir(_cfg).entryList(QDir::Files), QStringList{kFileName});
    }

    // The file holds the token: other users of the machine may not read it, whatever the mask of
    // new files, and an earlier file readable by all is replaced.
    void theFileIsReadableByItsOwnerOnly() {
        const QString path = _cfg + QLatin1Char('/') + kFileName;
        writeFile(path, "old");
        QVERIFY(QFile::setPermissions(path, QFile::permissions(path) | QFile::ReadOther | QFile::ReadGroup));
        const mode_t mask = ::umask(0);
        testing::waitFor(CS2GsiInjector::injectConfig(_cfg, 31234, QStringLiteral("secret")));
        ::umask(mask);
        struct stat status {};
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &status), 0);
        QCOMPARE(status.st_mode & 0777, mode_t(0600));
    }

    // Another program puts a link at the file's name, to have the token written where it points:
    // the link is replaced by the file and what it pointed at is left as it was, or not made.
    void aLinkAtTheFileNameIsReplacedNotFollowed_data() {
        QTest::addColumn<bool>("targetExists");
        QTest::newRow("to another program's file") << true;
        QTest::newRow("to a file not there yet") << false;
    }
    void aLinkAtTheFileNameIsReplacedNotFollowed() {
        QFETCH(bool, targetExists);
        const QString elsewhere = _dir->filePath(QStringLiteral("elsewhere/startup.txt"));
        QVERIFY(QDir().mkpath(QFileInfo(elsewhere).absolutePath()));
        if (targetExists)
            writeFile(elsewhere, "someone else's file");
        const QString path = _cfg + QLatin1Char('/') + kFileName;
        QVERIFY(QFile::link(elsewhere, path));
        const QString token = QStringLiteral("3f0c2a9e-5b1d-4c7e-9a2f-6d8e1b4c7a05");
        testing::waitFor(CS2GsiInjector::injectConfig(_cfg, 31234, token));
        QVERIFY(!QFileInfo(path).isSymLink());
        QCOMPARE(readAll(path), CS2GsiInjector::configText(31234, token));
        QCOMPARE(QFileInfo::exists(elsewhere), targetExists);
        if (targetExists)
            QCOMPARE(readAll(elsewhere), QByteArray("someone else's file"));
        QCOMPARE(QDir(_cfg).entryList(QDir::Files | QDir::System), QStringList{kFileName});
    }

    void theFileGoesOnlyIntoAnExistingFolder() {
        const QString missing = _dir->filePath(QStringLiteral("nowhere"));
        QVERIFY_THROWS_EXCEPTION(GsiConfigError, testing::waitFor(CS2GsiInjector::injectConfig(missing, 30001, "t")));
        QVERIFY(!QFileInfo::exists(missing));
    }

    void aFirstSetupStoresANewPairAndWritesTheFile() {
        LogCapture log;
        setUpWithSteam();
        const GsiCredentials saved = testing::waitFor(CS2GsiManager::getSavedCredentials(*_preferences));
        QVERIFY(saved.port >= 30000 && saved.port <= 44999);
        QVERIFY(
            QRegularExpression(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"))
                .match(saved.token)
                .hasMatch());
        QVERIFY(CS2GsiManager::needsCs2Restart());
        QVERIFY(log.contains(QStringLiteral("GSI Manager: Nova porta segura gerada -> %1").arg(saved.port)));
        // The reservation was tried; here the system cannot do it and says so.
        QVERIFY(log.containsText(QStringLiteral("GSI Manager: Erro netsh: ")));
        QVERIFY(log.contains(QStringLiteral("Pasta CFG do CS2 encontrada em: ") + _cfg));
        QVERIFY(log.contains(QStringLiteral("GSI Config injetado na porta %1").arg(saved.port)));
        QCOMPARE(readAll(_cfg + QLatin1Char('/') + kFileName), CS2GsiInjector::configText(saved.port, saved.token));
        QVERIFY(!log.containsText(saved.token));
    }

    void aStoredPairWithAFreePortIsKeptAndTheFileRewritten() {
        const int port = freePort();
        store(port, QStringLiteral("kept-token"));
        LogCapture log;
        setUpWithSteam();
        QVERIFY(!CS2GsiManager::needsCs2Restart());
        QVERIFY(!log.containsText(QStringLiteral("Nova porta")));
        QVERIFY(!log.containsText(QStringLiteral("netsh")));
        QCOMPARE(readAll(_cfg + QLatin1Char('/') + kFileName),
                 CS2GsiInjector::configText(port, QStringLiteral("kept-token")));
        // Every run writes it again.
        QFile::remove(_cfg + QLatin1Char('/') + kFileName);
        setUpWithSteam();
        QCOMPARE(pairIn(readAll(_cfg + QLatin1Char('/') + kFileName)),
                 std::make_pair(port, QStringLiteral("kept-token")));
    }

    void aStoredPortAnotherProgramHoldsGetsANewPair() {
        QTcpServer holder;
        QVERIFY(holder.listen(QHostAddress::LocalHost, 0));
        store(holder.serverPort(), QStringLiteral("old-token"));
        QVERIFY(!testing::waitFor(CS2GsiManager::_isPortFree(holder.serverPort())));
        setUpWithSteam();
        const GsiCredentials saved = testing::waitFor(CS2GsiManager::getSavedCredentials(*_preferences));
        QVERIFY(saved.port != holder.serverPort());
        QVERIFY(saved.token != QStringLiteral("old-token"));
        QVERIFY(CS2GsiManager::needsCs2Restart());
        QCOMPARE(pairIn(readAll(_cfg + QLatin1Char('/') + kFileName)), std::make_pair(saved.port, saved.token));
    }

    void unusableStoredValuesCountAsNone_data() {
        QTest::addColumn<QByteArray>("port");
        QTest::addColumn<QByteArray>("token");
        QTest::newRow("no port") << QByteArray() << QByteArray("\"t\"");
        QTest::newRow("no token") << QByteArray("31000") << QByteArray();
        QTest::newRow("port as text") << QByteArray("\"31000\"") << QByteArray("\"t\"");
        QTest::newRow("port 0") << QByteArray("0") << QByteArray("\"t\"");
        QTest::newRow("port past 65535") << QByteArray("70000") << QByteArray("\"t\"");
        QTest::newRow("empty token") << QByteArray("31000") << QByteArray("\"\"");
        QTest::newRow("token as a number") << QByteArray("31000") << QByteArray("5");
        QTest::newRow("token that would break the file") << QByteArray("31000") << QByteArray("\"a\\\"\\n}\"");
    }
    void unusableStoredValuesCountAsNone() {
        QFETCH(QByteArray, port);
        QFETCH(QByteArray, token);
        if (!port.isEmpty())
            _preferences->setValue(QString::fromLatin1(CS2GsiManager::kPortKey), Json::parse(port.toStdString()));
        if (!token.isEmpty())
            _preferences->setValue(QString::fromLatin1(CS2GsiManager::kTokenKey), Json::parse(token.toStdString()));
        setUpWithSteam();
        QVERIFY(CS2GsiManager::needsCs2Restart());
        const GsiCredentials saved = testing::waitFor(CS2GsiManager::getSavedCredentials(*_preferences));
        QVERIFY(saved.port >= 30000 && saved.port <= 44999);
        QCOMPARE(saved.token.size(), 36);
        QCOMPARE(pairIn(readAll(_cfg + QLatin1Char('/') + kFileName)), std::make_pair(saved.port, saved.token));
    }

    void savedCredentialsWithNothingStored() {
        const GsiCredentials none = testing::waitFor(CS2GsiManager::getSavedCredentials(*_preferences));
        QCOMPARE(none.port, 30000);
        QCOMPARE(none.token, QString());
        store(32000, QStringLiteral("abc"));
        const GsiCredentials stored = testing::waitFor(CS2GsiManager::getSavedCredentials(*_preferences));
        QCOMPARE(stored.port, 32000);
        QCOMPARE(stored.token, QStringLiteral("abc"));
    }

    void aFailedWriteIsLoggedAndTheSetupEnds() {
        store(freePort(), QStringLiteral("kept-token"));
        // A folder where the file should go: the file cannot replace it.
        QVERIFY(QDir().mkpath(_cfg + QLatin1Char('/') + kFileName));
        LogCapture log;
        setUpWithSteam();
        QVERIFY(log.containsText(QStringLiteral("GSI Manager: Erro na configuração do CS2: ")));
        QVERIFY(!log.containsText(QStringLiteral("GSI Config injetado")));
        QVERIFY(QFileInfo(_cfg + QLatin1Char('/') + kFileName).isDir());
        // Nothing is left beside it.
        QCOMPARE(QDir(_cfg).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList());
    }

    void withoutSteamNothingIsWritten_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("registry error")
            << QString() << QStringLiteral("The system cannot find the file specified. (2)")
            << QStringList{
                   QStringLiteral("Erro ao ler registro do Windows: The system cannot find the file specified. (2)"),
                   QStringLiteral("Steam não encontrada no registro do Windows.")};
        QTest::newRow("value of another kind")
            << QString() << QString() << QStringList{QStringLiteral("Steam não encontrada no registro do Windows.")};
        QTest::newRow("Steam without the game")
            << QStringLiteral("empty-steam") << QString()
            << QStringList{QStringLiteral("CS2 não encontrado em nenhuma biblioteca da Steam.")};
    }
    void withoutSteamNothingIsWritten() {
        QFETCH(QString, path);
        QFETCH(QString, error);
        QFETCH(QStringList, lines);
        platform::RegistryText read{.text = std::nullopt, .error = error.toStdString()};
        if (!path.isEmpty()) {
            QVERIFY(QDir().mkpath(_dir->filePath(path)));
            read.text = _dir->filePath(path).toStdString();
        }
        LogCapture log;
        const std::optional<QString> found =
            testing::waitFor(CS2LocatorService::findCS2GsiPath([read] { return read; }));
        QVERIFY(!found);
        for (const QString& line : lines)
            QVERIFY2(log.contains(line), qPrintable(line));
        QVERIFY(!QFileInfo::exists(_cfg + QLatin1Char('/') + kFileName));
    }

    void theLibraryListIsReadOnceEach() {
        // Steam's own folder listed again, a library written with doubled backslashes, and
        // paths that could lead anywhere but a local folder.
        writeFile(_steam + QStringLiteral("/steamapps/libraryfolders.vdf"),
                  "\"libraryfolders\"\n{\n"
                  "\t\"0\" { \"path\"\t\t\"" +
                      _steam.toUtf8() +
                      "\" }\n"
                      "\t\"1\" { \"path\"\t\t\"C:\\\\Games\\\\Steam\" \"label\" \"\" }\n"
                      "\t\"2\" { \"path\" \"D:\\\\Steam Library\" }\n"
                      "\t\"3\" { \"path\" \"C:\\\\Games\\\\Steam\" }\n"
                      "\t\"4\" { \"path\" \"\\\\\\\\server\\\\share\" }\n"
                      "\t\"5\" { \"path\" \"relative\\\\steam\" }\n"
                      "\t\"6\" { \"path\" \"C:\\\\Games\\\\..\\\\Windows\" }\n"
                      "\t\"7\" { \"PATH\" \"E:\\\\ignored\" }\n"
                      "}\n");
        QCOMPARE(CS2LocatorService::_getSteamLibraryFolders(_steam),
                 (QStringList{_steam, QStringLiteral("C:\\Games\\Steam"), QStringLiteral("D:\\Steam Library")}));
    }

    // A list far larger than Steam writes is left unread: Steam's own folder is the one library.
    void anOversizedLibraryListIsLeftUnread() {
        QByteArray list = "\"libraryfolders\"\n{\n";
        for (int i = 0; list.size() <= CS2LocatorService::kMaxLibraryListBytes; ++i)
            list += "\t\"" + QByteArray::number(i) + "\" { \"path\" \"C:\\\\Lib" + QByteArray::number(i) + "\" }\n";
        list += "}\n";
        writeFile(_steam + QStringLiteral("/steamapps/libraryfolders.vdf"), list);
        LogCapture log;
        QCOMPARE(CS2LocatorService::_getSteamLibraryFolders(_steam), QStringList{_steam});
        QVERIFY(log.containsText(QStringLiteral("Lista de bibliotecas da Steam ignorada")));
    }

    // Up to the cap, every entry is read once, in order, however many repeat.
    void aLongLibraryListIsReadOnceEach() {
        QByteArray list;
        for (int i = 0; i < 40000; ++i)
            list += "\"path\" \"C:\\\\Lib" + QByteArray::number(i % 20000) + "\"\n";
        QVERIFY(list.size() < CS2LocatorService::kMaxLibraryListBytes);
        const QStringList folders = CS2LocatorService::libraryFoldersIn(list);
        QCOMPARE(folders.size(), 20000);
        QCOMPARE(folders.first(), QStringLiteral("C:\\Lib0"));
        QCOMPARE(folders.last(), QStringLiteral("C:\\Lib19999"));
    }

    void onlyLocalAbsolutePathsAreLibraries_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("local");
        QTest::newRow("drive") << QStringLiteral("C:\\Program Files (x86)\\Steam") << true;
        QTest::newRow("drive, forward slashes") << QStringLiteral("D:/SteamLibrary") << true;
        QTest::newRow("drive-relative") << QStringLiteral("C:Steam") << false;
        QTest::newRow("root of the current drive") << QStringLiteral("\\Steam") << false;
        QTest::newRow("relative") << QStringLiteral("Steam\\lib") << false;
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("UNC") << QStringLiteral("\\\\server\\share\\Steam") << false;
        QTest::newRow("UNC, forward slashes") << QStringLiteral("//server/share") << false;
        QTest::newRow("device") << QStringLiteral("\\\\?\\C:\\Steam") << false;
        QTest::newRow("device namespace") << QStringLiteral("\\\\.\\PhysicalDrive0") << false;
        QTest::newRow("parent step") << QStringLiteral("C:\\Steam\\..\\Windows") << false;
        QTest::newRow("parent step, slashes") << QStringLiteral("D:/a/../b") << false;
        QTest::newRow("dots in a name") << QStringLiteral("C:\\Steam..old") << true;
    }
    void onlyLocalAbsolutePathsAreLibraries() {
        QFETCH(QString, path);
        QFETCH(bool, local);
        QCOMPARE(CS2LocatorService::isLocalLibraryPath(path), local);
    }

    void theFirstLibraryHoldingTheGameWins() {
        // The game in Steam's own folder too: that one comes first.
        const QString own = _steam + QLatin1Char('/') + CS2LocatorService::cfgSubfolder();
        QVERIFY(QDir().mkpath(own));
        const std::optional<QString> found = testing::waitFor(CS2LocatorService::findCS2GsiPath(steamAt(_steam)));
        QCOMPARE(found.value_or(QString()),
                 QDir::toNativeSeparators(_steam) + QDir::separator() + CS2LocatorService::cfgSubfolder());
    }

    void portTest() {
        QTcpServer holder;
        QVERIFY(holder.listen(QHostAddress::LocalHost, 0));
        QVERIFY(!testing::waitFor(CS2GsiManager::_isPortFree(holder.serverPort())));
        const quint16 port = holder.serverPort();
        holder.close();
        QVERIFY(testing::waitFor(CS2GsiManager::_isPortFree(port)));
        // It leaves the port free behind it.
        QVERIFY(holder.listen(QHostAddress::LocalHost, port));
        QVERIFY(!testing::waitFor(CS2GsiManager::_isPortFree(0)));
        QVERIFY(!testing::waitFor(CS2GsiManager::_isPortFree(70000)));
    }
};

QTEST_GUILESS_MAIN(Cs2GsiSetupTest)
#include "tst_cs2_gsi_setup.moc"
