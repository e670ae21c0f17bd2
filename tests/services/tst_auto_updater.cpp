// The updater against the fake back end: appcast, download into a private folder, DSA signature
// with a key pair made for the test; nothing unverified is offered or run.
#include "services/auto_updater.h"

#include "backstop.h"
#include "core/app_config.h"
#include "fake_backend.h"
#include "test_support.h"
#include "wait.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

using namespace kestrova;
using namespace kestrova::testing;
using namespace std::chrono_literals;

namespace {

EVP_PKEY* makeDsaKey() {
    EVP_PKEY_CTX* paramContext = EVP_PKEY_CTX_new_from_name(nullptr, "DSA", nullptr);
    EVP_PKEY* parameters = nullptr;
    EVP_PKEY_paramgen_init(paramContext);
    EVP_PKEY_CTX_set_dsa_paramgen_bits(paramContext, 2048);
    EVP_PKEY_paramgen(paramContext, &parameters);
    EVP_PKEY_CTX* keyContext = EVP_PKEY_CTX_new_from_pkey(nullptr, parameters, nullptr);
    EVP_PKEY* key = nullptr;
    EVP_PKEY_keygen_init(keyContext);
    EVP_PKEY_keygen(keyContext, &key);
    EVP_PKEY_CTX_free(keyContext);
    EVP_PKEY_free(parameters);
    EVP_PKEY_CTX_free(paramContext);
    return key;
}

QByteArray pemOf(EVP_PKEY* key, bool privatePart) {
    BIO* bio = BIO_new(BIO_s_mem());
    if (privatePart)
        PEM_write_bio_PrivateKey(bio, key, nullptr, nullptr, 0, nullptr, nullptr);
    else
        PEM_write_bio_PUBKEY(bio, key);
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    QByteArray pem(data, size);
    BIO_free(bio);
    return pem;
}

// The DSA signature (SHA-1) of the SHA-1 digest of `file`, in base64, as the feed carries it.
QString signatureOf(EVP_PKEY* key, const QByteArray& file) {
    const QByteArray digest = QCryptographicHash::hash(file, QCryptographicHash::Sha1);
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    EVP_DigestSignInit(context, nullptr, EVP_sha1(), nullptr, key);
    size_t length = 0;
    const auto* data = reinterpret_cast<const unsigned char*>(digest.constData());
    EVP_DigestSign(context, nullptr, &length, data, size_t(digest.size()));
    QByteArray signature(qsizetype(length), '\0');
    EVP_DigestSign(context, reinterpret_cast<unsigned char*>(signature.data()), &length, data, size_t(digest.size()));
    signature.resize(qsizetype(length));
    EVP_MD_CTX_free(context);
    return QString::fromLatin1(signature.toBase64());
}

QByteArray feedOf(const QString& items) {
    return (QStringLiteral(
                "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                "<rss version=\"2.0\" xmlns:up=\"urn:kestrova:update\">\n<channel>\n<title>Kestrova</title>\n") +
            items + QStringLiteral("</channel>\n</rss>\n"))
        .toUtf8();
}

// One item; a null signature or a negative length leaves that attribute out.
QString itemOf(const QString& build, const QString& version, const QString& url, qint64 length,
               const QString& signature) {
    QString enclosure = QStringLiteral(
                            "<enclosure url=\"%1\" type=\"application/octet-stream\" up:version=\"%2\" "
                            "up:shortVersionString=\"%3\"")
                            .arg(url, build, version);
    if (length >= 0)
        enclosure += QStringLiteral(" length=\"%1\"").arg(length);
    if (!signature.isNull())
        enclosure += QStringLiteral(" up:dsaSignature=\"%1\"").arg(signature);
    return QStringLiteral("<item><title>Versão %1</title>%2/></item>\n").arg(version, enclosure);
}

QByteArray installerBytes(char seed) {
    QByteArray bytes = "MZ";
    for (int i = 0; i < 200000; ++i)
        bytes += char(seed + i * 7 % 251);
    return bytes;
}

}  // namespace

class AutoUpdaterTest : public QObject {
    Q_OBJECT
private:
    EVP_PKEY* _key = nullptr;
    QByteArray _installer = installerBytes(1);
    QByteArray _newerInstaller = installerBytes(2);
    std::unique_ptr<FakeBackend> _backend;

    AutoUpdaterOptions options() const {
        AutoUpdaterOptions options;
        options.feedUrl = QUrl(_backend->apiUrl() + QStringLiteral("/appcast.xml"));
        options.publicKeyPem = pemOf(_key, false);
        options.currentBuild = 82;
        return options;
    }

    QString downloadUrl(const QString& name) const {
        return _backend->baseUrl() + QStringLiteral("/downloads/") + name;
    }

    void serve(const QByteArray& feed, const QByteArray& installer) {
        if (!feed.isNull())
            _backend->on("GET", "/api/v1/appcast.xml",
                         [feed](const RecordedRequest&) { return FakeReply::text(feed, 200, "application/rss+xml"); });
        _backend->on("GET", "/downloads/:name", [this, installer](const RecordedRequest& request) {
            if (request.params.value(QStringLiteral("name")) == QLatin1String("b.exe"))
                return FakeReply::text(_newerInstaller, 200, "application/octet-stream");
            return FakeReply::text(installer, 200, "application/octet-stream");
        });
        _backend->on("GET", "/downloads/missing.exe", [](const RecordedRequest&) { return FakeReply::text("", 404); });
    }

    int downloads() const {
        int count = 0;
        for (const RecordedRequest& request : _backend->requests())
            count += request.path.startsWith(QStringLiteral("/downloads/")) ? 1 : 0;
        return count;
    }

private Q_SLOTS:
    void initTestCase() {
        _key = makeDsaKey();
        QVERIFY(_key != nullptr);
    }
    void cleanupTestCase() { EVP_PKEY_free(_key); }
    void init() {
        _backend = std::make_unique<FakeBackend>();
        _backend->start();
    }
    void cleanup() { _backend.reset(); }

    void onlyAVerifiedNewerInstallerIsOffered_data() {
        QTest::addColumn<QByteArray>("feed");  // null: the back end has no appcast
        QTest::addColumn<QByteArray>("served");
        QTest::addColumn<QString>("offered");  // the version offered; empty: none
        QTest::addColumn<QString>("logged");   // a line (part) that says why, or that it is ready
        QTest::addColumn<QString>("fileName");

        const QString good = signatureOf(_key, _installer);
        const qint64 size = _installer.size();
        const QString url = QStringLiteral("%1/downloads/kestrova_setup_2.12.21.exe");
        QTest::newRow("newer, signed") << feedOf(itemOf("83", "2.12.21", url, size, good)) << _installer << "2.12.21"
                                       << "Update 2.12.21 verified and ready"
                                       << "kestrova_setup_2.12.21.exe";
        QTest::newRow("newest of several") << feedOf(itemOf("83", "2.12.21", url, size, good) +
                                                     itemOf("90", "2.13.0", "/downloads/b.exe", _newerInstaller.size(),
                                                            signatureOf(_key, _newerInstaller)) +
                                                     itemOf("84", "2.12.22", url, size, good))
                                           << _installer << "2.13.0"
                                           << "Update 2.13.0 verified and ready"
                                           << "b.exe";
        QTest::newRow("version as elements, no plain file name")
            << feedOf(QStringLiteral(
                          "<item><up:version>83</up:version><up:shortVersionString>2.12.21"
                          "</up:shortVersionString><enclosure url=\"%1/downloads/setup%20(1).exe\" length=\"%2\" "
                          "up:dsaSignature=\"%3\"/></item>")
                          .arg(QStringLiteral("%1"), QString::number(size), good))
            << _installer << "2.12.21"
            << "verified and ready"
            << "kestrova-update.exe";
        QTest::newRow("signature of other bytes")
            << feedOf(itemOf("83", "2.12.21", url, size, signatureOf(_key, "other"))) << _installer << ""
            << "Update 2.12.21 rejected: the signature does not match"
            << "";
        QTest::newRow("no signature") << feedOf(itemOf("83", "2.12.21", url, size, QString())) << _installer << ""
                                      << "Update 2.12.21 ignored: it has no signature"
                                      << "";
        QTest::newRow("signature not base64")
            << feedOf(itemOf("83", "2.12.21", url, size, "#not base64#")) << _installer << ""
            << "Update 2.12.21 ignored: it has no signature"
            << "";
        QTest::newRow("truncated")
            << feedOf(itemOf("83", "2.12.21", url, size, good)) << _installer.left(1000) << ""
            << QStringLiteral("Update 2.12.21 rejected: 1000 bytes received, %1 announced").arg(size) << "";
        QTest::newRow("truncated, no length given")
            << feedOf(itemOf("83", "2.12.21", url, -1, good)) << _installer.left(1000) << ""
            << "Update 2.12.21 rejected: the signature does not match"
            << "";
        QTest::newRow("an unsigned newer item")
            << feedOf(itemOf("83", "2.12.21", url, size, good) + itemOf("90", "2.13.0", url, size, QString()))
            << _installer << "2.12.21"
            << "Update 2.12.21 verified and ready"
            << "kestrova_setup_2.12.21.exe";
        QTest::newRow("an undecodable newer item")
            << feedOf(itemOf("90", "2.13.0", url, size, "#not base64#") + itemOf("83", "2.12.21", url, size, good))
            << _installer << "2.12.21"
            << "Update 2.13.0 ignored: it has no signature"
            << "kestrova_setup_2.12.21.exe";
        QTest::newRow("longer than announced")
            << feedOf(itemOf("83", "2.12.21", url, size, good)) << _installer + "tail"
            << "" << QStringLiteral("Update 2.12.21 not downloaded: more than %1 bytes").arg(size) << "";
        // Signed and announced as it is, but bigger than the updater takes (twice this installer).
        const QByteArray big = _installer + _installer + _installer;
        QTest::newRow("announced over the cap")
            << feedOf(itemOf("83", "2.12.21", url, big.size(), signatureOf(_key, big))) << big << ""
            << QStringLiteral("Update 2.12.21 not downloaded: %1 bytes announced, more than %2")
                   .arg(3 * size)
                   .arg(2 * size)
            << "";
        QTest::newRow("over the cap, nothing announced")
            << feedOf(itemOf("83", "2.12.21", url, -1, good)) << _installer + _installer + "x"
            << "" << QStringLiteral("Update 2.12.21 not downloaded: more than %1 bytes").arg(2 * size) << "";
        QTest::newRow("installer missing")
            << feedOf(itemOf("83", "2.12.21", "%1/downloads/missing.exe", size, good)) << _installer << ""
            << "Update 2.12.21 not downloaded: HTTP 404"
            << "";
        QTest::newRow("same build") << feedOf(itemOf("82", "2.12.20", url, size, good)) << _installer << ""
                                    << "Update check: nothing newer than build 82"
                                    << "";
        QTest::newRow("lower build") << feedOf(itemOf("81", "2.12.19", url, size, good)) << _installer << ""
                                     << "Update check: nothing newer than build 82"
                                     << "";
        QTest::newRow("build not a number") << feedOf(itemOf("2.12.21", "2.12.21", url, size, good)) << _installer << ""
                                            << "Appcast item skipped: no build number"
                                            << "";
        QTest::newRow("not an http address")
            << feedOf(itemOf("83", "2.12.21", "file:///etc/passwd", size, good)) << _installer << ""
            << "Appcast item skipped: no http or https download address"
            << "";
        QTest::newRow("malformed XML") << QByteArray("<rss><channel><item><enclosure url='x'></item>") << _installer
                                       << ""
                                       << "Update check failed: Appcast: "
                                       << "";
        QTest::newRow("not RSS") << QByteArray("<html><body>manutenção</body></html>") << _installer << ""
                                 << "Update check failed: Appcast: the document is not an RSS feed"
                                 << "";
        QTest::newRow("no appcast") << QByteArray() << _installer << ""
                                    << "Update check failed: HTTP 404"
                                    << "";
    }
    void onlyAVerifiedNewerInstallerIsOffered() {
        QFETCH(QByteArray, feed);
        QFETCH(QByteArray, served);
        QFETCH(QString, offered);
        QFETCH(QString, logged);
        QFETCH(QString, fileName);
        serve(feed.replace("%1", _backend->baseUrl().toUtf8()), served);
        LogCapture log;
        AutoUpdaterOptions settings = options();
        settings.maxInstallerBytes = 2 * _installer.size();
        AutoUpdater updater(settings);
        QSignalSpy ready(&updater, &AutoUpdater::updateReady);
        testing::waitFor(updater.checkNow());
        QVERIFY2(log.containsText(logged), qPrintable(log.lines().join('\n')));
        if (offered.isEmpty()) {
            QCOMPARE(ready.size(), 0);
            QVERIFY(updater.readyInstaller().isEmpty());
            QVERIFY(!updater.runInstaller());
            return;
        }
        QCOMPARE(ready.size(), 1);
        QCOMPARE(ready.at(0).at(0).toString(), offered);
        const QString path = ready.at(0).at(1).toString();
        QCOMPARE(updater.readyInstaller(), path);
        QCOMPARE(QFileInfo(path).fileName(), fileName);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), offered == QLatin1String("2.13.0") ? _newerInstaller : _installer);
        const auto others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                            QFile::WriteOther | QFile::ExeOther;
        QCOMPARE(QFileInfo(QFileInfo(path).absolutePath()).permissions() & others, QFile::Permissions());
    }

    void noSignatureMeansNoDownload() {
        serve(feedOf(itemOf("83", "2.12.21", downloadUrl("k.exe"), _installer.size(), QString())), _installer);
        AutoUpdater updater(options());
        testing::waitFor(updater.checkNow());
        QCOMPARE(downloads(), 0);
    }

    void anOfferIsDownloadedOnce() {
        serve(feedOf(itemOf("83", "2.12.21", downloadUrl("k.exe"), _installer.size(), signatureOf(_key, _installer))),
              _installer);
        AutoUpdater updater(options());
        QSignalSpy ready(&updater, &AutoUpdater::updateReady);
        testing::waitFor(updater.checkNow());
        testing::waitFor(updater.checkNow());
        QCOMPARE(ready.size(), 1);
        QCOMPARE(downloads(), 1);
    }

    void checksAtStartAndThenOnSchedule() {
        serve(feedOf(QString()), _installer);
        AutoUpdaterOptions settings = options();
        settings.checkInterval = 20ms;
        AutoUpdater updater(settings);
        updater.start();
        QTRY_VERIFY(_backend->requestsTo("GET", "/api/v1/appcast.xml").size() >= 3);
    }

    void theInstallerRunsOnlyAsVerified() {
        serve(feedOf(itemOf("83", "2.12.21", downloadUrl("k.exe"), _installer.size(), signatureOf(_key, _installer))),
              _installer);
        LogCapture log;
        AutoUpdater updater(options());
        QStringList launched;
        updater.setInstallerLauncher([&launched](const QString& path) {
            launched.append(path);
            return true;
        });
        QVERIFY(!updater.runInstaller());
        QVERIFY(log.containsText(QStringLiteral("Update: no verified installer to run")));

        testing::waitFor(updater.checkNow());
        const QString path = updater.readyInstaller();
        QVERIFY(!path.isEmpty());
        QVERIFY(updater.runInstaller());
        QCOMPARE(launched, QStringList{path});

        QFile file(path);
        QVERIFY(file.open(QIODevice::Append));
        file.write("x");
        file.close();
        QVERIFY(!updater.runInstaller());
        QVERIFY(log.containsText(QStringLiteral("the installer changed after it was verified; it is not run")));
        QCOMPARE(launched.size(), 1);
        QVERIFY(updater.readyInstaller().isEmpty());
        QFile::remove(path);
        QDir().rmdir(QFileInfo(path).absolutePath());
    }

    void aFailedStartIsLogged() {
        serve(feedOf(itemOf("83", "2.12.21", downloadUrl("k.exe"), _installer.size(), signatureOf(_key, _installer))),
              _installer);
        LogCapture log;
        AutoUpdater updater(options());
        updater.setInstallerLauncher([](const QString&) { return false; });
        testing::waitFor(updater.checkNow());
        QVERIFY(!updater.runInstaller());
        QVERIFY(log.containsText(QStringLiteral("Update: the installer could not be started")));
    }

    void goingAwayMidDownloadIsSafe() {
        _backend->on("GET", "/api/v1/appcast.xml", [this](const RecordedRequest&) {
            return FakeReply::text(feedOf(
                itemOf("83", "2.12.21", downloadUrl("k.exe"), _installer.size(), signatureOf(_key, _installer))));
        });
        _backend->on("GET", "/downloads/:name",
                     [](const RecordedRequest&) { return FakeReply::stalled(FakeReply::Stall::AfterHeaders); });
        auto* updater = new AutoUpdater(options());
        updater->start();
        QTRY_COMPARE(downloads(), 1);
        delete updater;
        QTRY_COMPARE(requestsUnderWay(), 0);  // its stalled download let go
    }

    void keysThatAreNotDsaAreRefused() {
        AutoUpdaterOptions settings = options();
        settings.publicKeyPem = "-----BEGIN PUBLIC KEY-----\nbm90IGEga2V5\n-----END PUBLIC KEY-----\n";
        QVERIFY_THROWS_EXCEPTION(UpdateKeyError, AutoUpdater{settings});
        EVP_PKEY* rsa = EVP_RSA_gen(1024);
        settings.publicKeyPem = pemOf(rsa, false);
        EVP_PKEY_free(rsa);
        try {
            AutoUpdater updater(settings);
            QFAIL("an RSA key was taken");
        } catch (const UpdateKeyError& error) {
            QCOMPARE(QString::fromUtf8(error.what()), QStringLiteral("Update key: not a DSA key"));
        }
    }

    void theProgramsOwnSettings() {
        const AutoUpdaterOptions defaults = AutoUpdaterOptions::defaults();
        QCOMPARE(defaults.feedUrl.toString(), AppConfig::current().apiUrl() + QStringLiteral("/appcast.xml"));
        QCOMPARE(defaults.currentBuild, 82);
        QCOMPARE(defaults.checkInterval, std::chrono::milliseconds(3600s));
        QCOMPARE(defaults.maxInstallerBytes, qint64(1) << 30);
        QVERIFY(defaults.publicKeyPem.startsWith("-----BEGIN PUBLIC KEY-----"));
        AutoUpdater updater(defaults);  // the shipped key is a DSA key
        QVERIFY(updater.readyInstaller().isEmpty());
    }

    // The signing command the feed's publisher runs gives signatures this updater accepts.
    void theDocumentedSigningCommandVerifies() {
        const QString openssl = QStandardPaths::findExecutable(QStringLiteral("openssl"));
        if (openssl.isEmpty())
            QSKIP("no openssl command here");
        QTemporaryDir folder;
        QFile keyFile(folder.filePath(QStringLiteral("key.pem")));
        QVERIFY(keyFile.open(QIODevice::WriteOnly));
        keyFile.write(pemOf(_key, true));
        keyFile.close();
        QFile installer(folder.filePath(QStringLiteral("setup.exe")));
        QVERIFY(installer.open(QIODevice::WriteOnly));
        installer.write(_installer);
        installer.close();

        QProcess digest;
        digest.start(openssl, {"dgst", "-sha1", "-binary", installer.fileName()});
        QVERIFY(digest.waitForFinished(kBackstopMs));
        QProcess sign;
        sign.start(openssl, {"dgst", "-sha1", "-sign", keyFile.fileName()});
        sign.write(digest.readAllStandardOutput());
        sign.closeWriteChannel();
        QVERIFY(sign.waitForFinished(kBackstopMs));
        const QString signature = QString::fromLatin1(sign.readAllStandardOutput().toBase64());

        serve(feedOf(itemOf("83", "2.12.21", downloadUrl("k.exe"), _installer.size(), signature)), _installer);
        AutoUpdater updater(options());
        testing::waitFor(updater.checkNow());
        QVERIFY(!updater.readyInstaller().isEmpty());
    }
};

QTEST_GUILESS_MAIN(AutoUpdaterTest)
#include "tst_auto_updater.moc"
