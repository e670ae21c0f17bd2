// The media library loads with the first video that plays, not with the program; without the video
// module a video fails as one that cannot be played does. One program: what it has loaded is the
// subject, so the order of the cases matters.
#include "backstop.h"
#include "widgets/video_asset.h"
#include "widgets/video_player.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace kestrova;

namespace {

QString clip() {
    return QStringLiteral("assets/videos/background.mov");
}

// Whether a library whose file name holds `name` is mapped into this process.
bool loaded(const char* name) {
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        qFatal("no /proc/self/maps");
    return maps.readAll().contains(name);
}

bool mediaLibraryLoaded() {
    return loaded("libgstreamer-1.0") || loaded("kestrova_video");
}

}  // namespace

class VideoModuleTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void theProgramStartsWithoutTheMediaLibrary() { QVERIFY(!mediaLibraryLoaded()); }

    void withoutTheModuleAVideoFailsOnceAndShowsNothing() {
        QTemporaryDir empty;
        VideoPlayer::setModuleFolders({empty.path()});
        VideoPlayer player;
        QSignalSpy failed(&player, &VideoPlayer::errorOccurred);
        QSignalSpy pictures(&player, &VideoPlayer::frameReady);
        player.setSource(clip());
        player.play();
        QCOMPARE(failed.size(), 1);
        QCOMPARE(player.playbackState(), VideoPlayer::StoppedState);
        QVERIFY(player.hasError());
        // Asked again, it stays failed without a second error.
        player.play();
        QCoreApplication::processEvents();
        QCOMPARE(failed.size(), 1);
        QCOMPARE(pictures.size(), 0);

        // The view over such a player stays empty.
        VideoAsset view(clip());
        view.resize(320, 180);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QTRY_VERIFY(view.player() != nullptr);
        QTRY_VERIFY(view.player()->hasError());
        QVERIFY(!view.isInitialized());
        QCOMPARE(view.framesShown(), 0);
        QVERIFY(!mediaLibraryLoaded());
        VideoPlayer::setModuleFolders({});
    }

    void aViewNotYetShownLoadsNothing() {
        QWidget page;
        auto* video = new VideoAsset(clip(), &page);
        video->resize(320, 180);
        QCoreApplication::processEvents();
        QVERIFY(video->player() == nullptr);
        QVERIFY(!mediaLibraryLoaded());
    }

    void theFirstVideoThatPlaysLoadsTheModule() {
        VideoAsset video(clip());
        QSignalSpy initialized(&video, &VideoAsset::initialized);
        video.show();
        QVERIFY(initialized.wait(testing::kBackstopMs));
        QCOMPARE(video.videoSize(), QSize(320, 180));
        QVERIFY(loaded("kestrova_video"));
        QVERIFY(loaded("libgstreamer-1.0"));
    }
};

QTEST_MAIN(VideoModuleTest)
#include "tst_video_module.moc"
