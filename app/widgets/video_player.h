#pragma once

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QStringList>

#include <memory>

namespace kestrova {

class VideoDecoder;

// Plays a silent video held in memory (QuickTime with VP8, as the app's assets are) and hands each
// picture over on the event loop. Decoding runs on the media library's own threads; nothing else of
// a media framework (sound, devices, other formats) is loaded, and the media library itself only
// with the first video that plays (the video module, next to the program). Without the module a
// video fails as one that cannot be played does.
class VideoPlayer : public QObject {
    Q_OBJECT
public:
    enum PlaybackState { StoppedState, PlayingState, PausedState };
    enum Loops { Infinite = -1, Once = 1 };

    explicit VideoPlayer(QObject* parent = nullptr);
    ~VideoPlayer() override;

    // Before play(); a file that cannot be read leaves the player stopped with an error.
    void setSource(const QString& fileName);
    void setLoops(int loops) { _loops = loops; }
    int loops() const { return _loops; }

    void play();
    void pause();
    PlaybackState playbackState() const { return _state; }
    bool hasError() const { return _failed; }

    // Of the last picture shown, in milliseconds.
    qint64 position() const { return _position; }
    // Zero until the video's length is known.
    qint64 duration() const;
    void setPosition(qint64 ms);

    // Where the video module is looked for; by default next to the program, then next to the UI's
    // library (a build tree). A module that could not be loaded is looked for again after this.
    static void setModuleFolders(const QStringList& folders);

Q_SIGNALS:
    void frameReady(const QImage& picture);
    void positionChanged(qint64 ms);
    void endOfMedia();
    void errorOccurred();

private:
    bool build();
    void fail();
    void onEnd();
    void onError();
    void onPicture(const QImage& picture, qint64 ms);

    QByteArray _data;
    std::unique_ptr<VideoDecoder> _decoder;
    PlaybackState _state = StoppedState;
    int _loops = Once;
    int _played = 0;
    qint64 _position = 0;
    bool _failed = false;
};

}  // namespace kestrova
