// Pictures named by the back end: bundled assets, addresses fetched without credentials, and
// nothing else.
#include "fake_backend.h"
#include "hostile_server.h"
#include "picture_bombs.h"
#include "test_support.h"
#include "widgets/remote_picture.h"

#include <QBuffer>
#include <QImage>
#include <QSignalSpy>
#include <QTest>

using namespace kestrova;
using namespace kestrova::testing;

class TstRemotePicture : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void whatMayBeFetched_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("fetchable");
        QTest::newRow("https") << "https://cdn.kestrova.gg/a.png" << true;
        QTest::newRow("http on loopback") << "http://127.0.0.1:8700/a.png" << true;
        QTest::newRow("http on localhost") << "http://localhost/a.png" << true;
        QTest::newRow("http elsewhere") << "http://cdn.kestrova.gg/a.png" << false;
        for (const testing::HostileAddress& hostile : testing::hostileAddresses())
            QTest::newRow(hostile.what) << hostile.address << false;
        QTest::newRow("an asset name") << "assets/images/rebranding/Gem_KS_Icon.png" << false;
    }
    void whatMayBeFetched() {
        QFETCH(QString, name);
        QFETCH(bool, fetchable);
        QCOMPARE(RemotePicture::isFetchable(name), fetchable);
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
        backend.start();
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
        QTest::newRow("past the decoding cap, standing") << QSize(8190, 4090) << false << QSize();
        QTest::newRow("past the decoding cap, covering") << QSize(8190, 4090) << true << QSize();
    }
    void picturesAreDecodedAtTheShownSize() {
        QFETCH(QSize, source);
        QFETCH(bool, cover);
        QFETCH(QSize, shown);
        FakeBackend backend;
        backend.start();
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
        picture->repaint();
        if (shown.isEmpty()) {
            QVERIFY(picture->picture().isNull() || picture->picture().toImage().pixel(0, 0) == 0);
            return;
        }
        QCOMPARE(picture->picture().size(), shown);
    }

    void somethingElseLeavesItEmpty() {
        FakeBackend backend;
        backend.start();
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
