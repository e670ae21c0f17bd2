// Pictures named by the back end: bundled assets, addresses fetched without credentials, and
// nothing else.
#include "fake_backend.h"
#include "hostile_server.h"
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
