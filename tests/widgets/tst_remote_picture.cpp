// Pictures named by the back end: bundled assets, addresses fetched without credentials, and
// nothing else.
#include "core/app_config.h"
#include "core/fetch_address.h"
#include "core/picture_queue.h"
#include "fake_backend.h"
#include "hostile_server.h"
#include "picture_bombs.h"
#include "test_support.h"
#include "tls_test_server.h"
#include "widgets/remote_picture.h"

#include <QBuffer>
#include <QImage>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSslConfiguration>
#include <QTest>
#include <QThread>

using namespace kestrova;
using namespace kestrova::testing;

namespace {

QByteArray encoded(QSize size, const char* format) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(0xff336699);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

}  // namespace

class TstRemotePicture : public QObject {
    Q_OBJECT

private:
    AppConfig _config = AppConfig::current();

    // A picture at `address` that fails without a byte of it kept.
    static void failsUnfetched(const QString& address) {
        RemotePicture picture(address, 32);
        QSignalSpy failed(&picture, &RemotePicture::failed);
        QTRY_COMPARE(failed.size(), 1);
        QCOMPARE(picture.state(), RemotePicture::State::failed);
        QVERIFY(picture.picture().isNull());
    }

private Q_SLOTS:
    void cleanup() { AppConfig::override(_config); }

    // https anywhere; http only to the development back end's own address and port, while the back
    // end is itself on this machine.
    void whatMayBeFetched_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("backEnd");
        QTest::addColumn<bool>("fetchable");
        const QString shipped = QStringLiteral("https://api.kestrova.gg");
        const QString development = QStringLiteral("http://127.0.0.1:8700");
        QTest::newRow("https") << "https://cdn.kestrova.gg/a.png" << shipped << true;
        QTest::newRow("https on loopback") << "https://127.0.0.1:2999/a.png" << shipped << true;
        QTest::newRow("the development back end") << "http://127.0.0.1:8700/a.png" << development << true;
        QTest::newRow("another spelling of its address") << "http://127.1:8700/a.png" << development << true;
        QTest::newRow("a back end named localhost") << "http://localhost:8700/a.png"
                                                    << "http://localhost:8700" << true;
        QTest::newRow("its default port") << "http://127.0.0.1/a.png"
                                          << "http://127.0.0.1:80" << true;
        QTest::newRow("http elsewhere") << "http://cdn.kestrova.gg/a.png" << development << false;
        QTest::newRow("another port") << "http://127.0.0.1:9000/admin/delete?all=1" << development << false;
        QTest::newRow("another loopback address") << "http://127.0.0.2:8700/a.png" << development << false;
        QTest::newRow("localhost for an address") << "http://localhost:8700/a.png" << development << false;
        QTest::newRow("IPv6 loopback") << "http://[::1]:8700/a.png" << development << false;
        QTest::newRow("mapped IPv4") << "http://[::ffff:127.0.0.1]:8700/a.png" << development << false;
        QTest::newRow("a back end on https") << "http://127.0.0.1:2999/a.png"
                                             << "https://127.0.0.1:2999" << false;
        QTest::newRow("no back end") << "http://127.0.0.1:8700/a.png" << QString() << false;
        for (const char* loopback :
             {"http://127.0.0.1:8700/a.png", "http://localhost/a.png", "http://127.1/a.png", "http://2130706433/a.png",
              "http://0x7f000001/a.png", "http://[::ffff:127.0.0.1]/a.png", "http://[::1]/a.png"})
            QTest::addRow("shipped, %s", loopback) << loopback << shipped << false;
        for (const testing::HostileAddress& hostile : testing::hostileAddresses())
            QTest::newRow(hostile.what) << hostile.address << development << false;
        QTest::newRow("an asset name") << "assets/images/rebranding/Gem_KS_Icon.png" << development << false;
    }
    void whatMayBeFetched() {
        QFETCH(QString, name);
        QFETCH(QString, backEnd);
        QFETCH(bool, fetchable);
        QCOMPARE(isFetchableAddress(name, backEnd), fetchable);
    }

    // Each hop of a redirect passes the same rule, and https never goes down to http.
    void whereARedirectMayLead_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<bool>("followed");
        const QString backEnd = QStringLiteral("http://127.0.0.1:8700/media/a.png");
        QTest::newRow("https to https") << "https://a.kestrova.gg/a.png"
                                        << "https://b.example/a.png" << true;
        QTest::newRow("the back end to https") << backEnd << "https://b.example/a.png" << true;
        QTest::newRow("the back end to itself") << backEnd << backEnd + QStringLiteral("?v=2") << true;
        QTest::newRow("https down to the back end") << "https://a.kestrova.gg/a.png" << backEnd << false;
        QTest::newRow("the back end to another port") << backEnd << "http://127.0.0.1:9/admin" << false;
        QTest::newRow("the back end to http elsewhere") << backEnd << "http://b.example/a.png" << false;
        QTest::newRow("to a file") << "https://a.kestrova.gg/a.png"
                                   << "file:///etc/passwd" << false;
    }
    void whereARedirectMayLead() {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(bool, followed);
        AppConfig config = AppConfig::current();
        config.apiBaseUrl = QStringLiteral("http://127.0.0.1:8700");
        AppConfig::override(config);
        QCOMPARE(isFetchableRedirect(QUrl(from), QUrl(to)), followed);
    }

    // A listener on this machine that the rule does not allow hears nothing: not in the shipped
    // program, and not on another port than the development back end's.
    void aListenerOnThisMachineHearsNothing_data() {
        QTest::addColumn<bool>("shipped");
        QTest::newRow("shipped") << true;
        QTest::newRow("development") << false;
    }
    void aListenerOnThisMachineHearsNothing() {
        QFETCH(bool, shipped);
        HostileServer backEnd;
        HostileServer listener;
        AppConfig config = AppConfig::current();
        config.apiBaseUrl = shipped ? QStringLiteral("https://api.kestrova.gg") : backEnd.baseUrl();
        AppConfig::override(config);
        failsUnfetched(listener.url(QStringLiteral("/admin/delete?all=1")));
        QVERIFY(listener.requests().isEmpty());
    }

    // The back end's picture that redirects to a listener the rule does not allow: the redirect
    // is not followed, the listener hears nothing.
    void aRedirectOutsideTheRuleIsNotFollowed() {
        HostileServer backEnd;
        HostileServer listener;
        AppConfig config = AppConfig::current();
        config.apiBaseUrl = backEnd.baseUrl();
        AppConfig::override(config);
        backEnd.on(QStringLiteral("/media/a.png"),
                   HostileReply::redirect(listener.url(QStringLiteral("/admin/delete?all=1")), 302));
        LogCapture log;
        failsUnfetched(backEnd.url(QStringLiteral("/media/a.png")));
        QCOMPARE(backEnd.requests().size(), 1);
        QVERIFY(listener.requests().isEmpty());
        QVERIFY(log.contains(QStringLiteral("Redirect not followed: ") + listener.baseUrl()));
    }

    // Over TLS a redirect never goes down to http, not even to the development back end, which
    // would serve the picture.
    void anHttpsPictureNeverRedirectsToHttp() {
        HostileServer backEnd;
        HostileReply picture;
        picture.contentType = "image/png";
        picture.body = plainPng(8, 8);
        backEnd.on(QStringLiteral("/a.png"), picture);
        AppConfig config = AppConfig::current();
        config.apiBaseUrl = backEnd.baseUrl();
        AppConfig::override(config);
        TlsTestServer secure;
        secure.useLoopbackCertificate();
        secure.setReplyStatus(302);
        secure.addReplyHeader("Location", backEnd.url(QStringLiteral("/a.png")).toUtf8());
        const QSslConfiguration before = QSslConfiguration::defaultConfiguration();
        const auto restore = qScopeGuard([&before] { QSslConfiguration::setDefaultConfiguration(before); });
        QSslConfiguration trusting = before;
        trusting.addCaCertificates(QSslCertificate::fromData(TlsTestServer::loopbackRootPem()));
        QSslConfiguration::setDefaultConfiguration(trusting);
        failsUnfetched(secure.baseUrl() + QStringLiteral("/a.png"));
        QCOMPARE(secure.requests().size(), 1);
        QVERIFY(backEnd.requests().isEmpty());
    }

    void bundledAssetsOnly() {
        QVERIFY(!RemotePicture(QStringLiteral("assets/images/rebranding/Gem_KS_Icon.png"), 20).picture().isNull());
        QVERIFY(RemotePicture(QStringLiteral("assets/../CMakeLists.txt"), 20).picture().isNull());
        QVERIFY(RemotePicture(QStringLiteral("/etc/hostname"), 20).picture().isNull());
        // A name it may not read is a failure the view can show; no name is simply nothing.
        QCOMPARE(RemotePicture(QStringLiteral("/etc/hostname"), 20).state(), RemotePicture::State::failed);
        QCOMPARE(RemotePicture(QString(), 20).state(), RemotePicture::State::empty);
    }

    void anAddressIsFetchedWithoutCredentials() {
        FakeBackend backend;
        startBackendForApi(backend);
        QImage image(8, 16, QImage::Format_ARGB32);
        image.fill(0xff336699);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        backend.on(QStringLiteral("GET"), QStringLiteral("/media/a.png"),
                   [png](const RecordedRequest&) { return FakeReply::text(png, 200, "image/png"); });
        RemotePicture picture(backend.baseUrl() + QStringLiteral("/media/a.png"), 32);
        QSignalSpy loaded(&picture, &RemotePicture::loaded);
        QTRY_COMPARE(loaded.size(), 1);
        QCOMPARE(picture.picture().height(), 32);
        QCOMPARE(backend.requests().size(), 1);
        QVERIFY(!backend.requests().first().hasHeader("Authorization"));
        QVERIFY(!backend.requests().first().hasHeader("Cookie"));
    }

    // A picture is decoded at the size it is shown, from the part that shows: a thin picture
    // covering a wide view, or a wide one standing in a short band, never grows to its full scale;
    // one whose decoding alone would take more than the cap is not decoded at all.
    void picturesAreDecodedAtTheShownSize_data() {
        QTest::addColumn<QSize>("source");
        QTest::addColumn<bool>("cover");
        QTest::addColumn<QSize>("shown");  // empty: nothing decoded
        QTest::newRow("a large picture, standing") << QSize(2000, 1000) << false << QSize(64, 32);
        QTest::newRow("a very wide one, standing") << QSize(60000, 2) << false << QSize(RemotePicture::kMaxWidth, 32);
        QTest::newRow("a thin one, covering") << QSize(1, 20000) << true << QSize(640, 360);
        QTest::newRow("a flat one, covering") << QSize(20000, 1) << true << QSize(640, 360);
    }
    void picturesAreDecodedAtTheShownSize() {
        QFETCH(QSize, source);
        QFETCH(bool, cover);
        QFETCH(QSize, shown);
        FakeBackend backend;
        startBackendForApi(backend);
        const QByteArray png = plainPng(source.width(), source.height());
        QVERIFY(png.size() < 512 * 1024);
        backend.on(QStringLiteral("GET"), QStringLiteral("/media/c.png"),
                   [png](const RecordedRequest&) { return FakeReply::text(png, 200, "image/png"); });
        QWidget window;
        window.resize(640, 360);
        const QString address = backend.baseUrl() + QStringLiteral("/media/c.png");
        RemotePicture* picture =
            cover ? RemotePicture::covering(address, &window) : new RemotePicture(address, 32, false, &window);
        picture->resize(640, 360);
        window.show();
        QSignalSpy loaded(picture, &RemotePicture::loaded);
        QTRY_COMPARE(loaded.size(), 1);
        QCOMPARE(picture->picture().size(), shown);
        // Kept about the size shown: a class of covering sizes holds a little more.
        const QSize held = picture->image().decoded().size();
        QVERIFY2(qint64(held.width()) * held.height() <= qint64(shown.width()) * shown.height() * 2,
                 qPrintable(QStringLiteral("%1x%2").arg(held.width()).arg(held.height())));
    }

    // Only a PNG or a JPEG within the reader's budgets is read, told by its bytes alone: whatever
    // the address or the content type says, anything else leaves the view empty, failed.
    void onlyPicturesWithinTheBudgetsAreRead_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("shown");
        QTest::newRow("a PNG") << bandedPng(40, 20, 0xffff0000, 0xff0000ff) << true;
        QTest::newRow("a JPEG") << encoded(QSize(40, 20), "JPEG") << true;
        QTest::newRow("an interlaced PNG") << bandedPng(40, 20, 0xffff0000, 0xff0000ff, true) << true;
        QTest::newRow("an interlaced PNG past its budget") << pngHeaderOnly(4000, 3000, true) << false;
        QTest::newRow("an SVG at a .png address") << dashedSvg() << false;
        QTest::newRow("a BMP") << encoded(QSize(40, 20), "BMP") << false;
        QTest::newRow("a PNG past the pixel budget") << pngHeaderOnly(12000, 12000) << false;
        QTest::newRow("a PNG wider than any side") << pngHeaderOnly(70000, 10) << false;
        QTest::newRow("a progressive JPEG past its budget") << progressiveJpegHeader(4000, 4000, 3) << false;
        QTest::newRow("a PNG cut short") << bandedPng(40, 20, 0xffff0000, 0xff0000ff).left(60) << false;
    }
    void onlyPicturesWithinTheBudgetsAreRead() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, shown);
        FakeBackend backend;
        startBackendForApi(backend);
        backend.on(QStringLiteral("GET"), QStringLiteral("/media/p.png"),
                   [bytes](const RecordedRequest&) { return FakeReply::text(bytes, 200, "image/png"); });
        RemotePicture picture(backend.baseUrl() + QStringLiteral("/media/p.png"), 20);
        QSignalSpy failed(&picture, &RemotePicture::failed);
        QTRY_VERIFY(picture.state() != RemotePicture::State::loading);
        QCOMPARE(picture.state(), shown ? RemotePicture::State::shown : RemotePicture::State::failed);
        QCOMPARE(picture.picture().isNull(), !shown);
        // The failure is told a turn of the event loop after the state turns.
        QTRY_COMPARE(failed.size(), shown ? 0 : 1);
        // What shows of the banded ones: red over blue.
        if (shown && bytes.contains("IHDR")) {
            const QImage drawn = picture.picture().toImage();
            QCOMPARE(drawn.pixel(drawn.width() / 2, 2), qRgb(255, 0, 0));
            QCOMPARE(drawn.pixel(drawn.width() / 2, drawn.height() - 3), qRgb(0, 0, 255));
        }
    }

    // An 8190×4090 PNG of a hundred kilobytes is shown, standing and covering, read on a worker:
    // what shows is the picture's own, its red upper half above its blue lower half.
    void aLargePictureIsShownReadOffTheGuiThread() {
        FakeBackend backend;
        startBackendForApi(backend);
        const QByteArray png = bandedPng(8190, 4090, 0xffff0000, 0xff0000ff);
        QVERIFY(png.size() < 512 * 1024);
        backend.on(QStringLiteral("GET"), QStringLiteral("/media/large.png"),
                   [png](const RecordedRequest&) { return FakeReply::text(png, 200, "image/png"); });
        const QString address = backend.baseUrl() + QStringLiteral("/media/large.png");

        RemotePicture standing(address, 64);
        QSignalSpy standingLoaded(&standing, &RemotePicture::loaded);
        QTRY_COMPARE_WITH_TIMEOUT(standingLoaded.size(), 1, 30000);
        QCOMPARE(standing.picture().size(), QSize(128, 64));
        QCOMPARE(standing.picture().toImage().pixel(64, 8), qRgb(255, 0, 0));
        QCOMPARE(standing.picture().toImage().pixel(64, 56), qRgb(0, 0, 255));
        QVERIFY(picture::lastReadThread() != nullptr);
        QVERIFY(picture::lastReadThread() != QThread::currentThreadId());

        QWidget window;
        window.resize(640, 360);
        RemotePicture* covering = RemotePicture::covering(address, &window);
        covering->resize(640, 360);
        window.show();
        QSignalSpy coveringLoaded(covering, &RemotePicture::loaded);
        QTRY_COMPARE_WITH_TIMEOUT(coveringLoaded.size(), 1, 30000);
        const QImage shown = window.grab().toImage();
        QCOMPARE(shown.pixel(320, 20), qRgb(255, 0, 0));
        QCOMPARE(shown.pixel(320, 340), qRgb(0, 0, 255));
    }

    // A covering picture is decoded once for a class of sizes: a view dragged a few pixels larger
    // is drawn from the picture it has, at its new size; one twice as large has it decoded again,
    // once; a very large one is decoded at its own size only.
    void aCoveringPictureIsDecodedOncePerSizeClass() {
        FakeBackend backend;
        startBackendForApi(backend);
        const QByteArray png = bandedPng(3000, 2000, 0xffff0000, 0xff0000ff);
        backend.on(QStringLiteral("GET"), QStringLiteral("/media/cover.png"),
                   [png](const RecordedRequest&) { return FakeReply::text(png, 200, "image/png"); });
        QWidget window;
        window.resize(1400, 800);
        RemotePicture* picture =
            RemotePicture::covering(backend.baseUrl() + QStringLiteral("/media/cover.png"), &window);
        picture->resize(640, 360);
        window.show();
        QSignalSpy loaded(picture, &RemotePicture::loaded);
        QTRY_COMPARE_WITH_TIMEOUT(loaded.size(), 1, 30000);
        QCOMPARE(picture->image().decodings(), 1);
        for (int step = 1; step <= 10; ++step) {
            picture->resize(640 + step * 3, 360 + step);
            QCOMPARE(picture->picture().size(), picture->size());
        }
        QCOMPARE(picture->image().decodings(), 1);
        picture->resize(1280, 720);
        QTRY_COMPARE_WITH_TIMEOUT(picture->picture().size(), QSize(1280, 720), 30000);
        QCOMPARE(picture->image().decodings(), 2);
        QCOMPARE(window.grab().toImage().pixel(640, 700), qRgb(0, 0, 255));
        // A view far larger keeps no more than it shows.
        window.resize(2800, 1600);
        picture->resize(2800, 1600);
        QTRY_COMPARE_WITH_TIMEOUT(picture->picture().size(), QSize(2800, 1600), 30000);
        QCOMPARE(picture->image().decoded().size(), QSize(2800, 1600));
    }

    void somethingElseLeavesItEmpty() {
        FakeBackend backend;
        startBackendForApi(backend);
        backend.on(QStringLiteral("GET"), QStringLiteral("/media/b.png"), [](const RecordedRequest&) {
            return FakeReply::text("<html>not a picture</html>", 200, "text/html");
        });
        RemotePicture picture(backend.baseUrl() + QStringLiteral("/media/b.png"), 32);
        QCOMPARE(picture.state(), RemotePicture::State::loading);
        QSignalSpy failed(&picture, &RemotePicture::failed);
        QTRY_COMPARE(failed.size(), 1);
        QCOMPARE(picture.state(), RemotePicture::State::failed);
        QVERIFY(picture.picture().isNull());
    }
};

QTEST_MAIN(TstRemotePicture)
#include "tst_remote_picture.moc"
