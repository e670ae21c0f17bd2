#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <QWidget>

namespace kestrova {

class VideoPlayer;

// A video from the app's assets ("assets/videos/background.mov"), playing once the view is shown
// (after its page has faded in, when it does), and again from the start each time it ends,
// without sound. It pauses while it cannot be seen (hidden, covered, minimised). The view has the video's own size once
// the first picture is known, and no size until then; a video that is missing or cannot be played leaves it empty.
// Pictures are drawn by the view itself, so other views can be laid over it and it shows in grabs of the window.
class VideoAsset : public QWidget {
    Q_OBJECT
public:
    explicit VideoAsset(QString path, QWidget* parent = nullptr);
    ~VideoAsset() override;

    const QString& path() const { return _path; }
    // Plays the video once and keeps its last picture, instead of from the start again; set before
    // it is shown.
    void setPlayOnce(bool once) { _playOnce = once; }
    // None until the video starts, and always when the asset is missing.
    VideoPlayer* player() const { return _player; }
    bool isInitialized() const { return !_videoSize.isEmpty(); }
    QSize videoSize() const { return isInitialized() ? _videoSize : QSize(0, 0); }
    // How many pictures have been shown.
    int framesShown() const { return _framesShown; }

    QSize sizeHint() const override { return videoSize(); }

Q_SIGNALS:
    void initialized();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    static constexpr int kFadeCheckMs = 50;
    static constexpr int kMaxFadeChecks = 20;

    void scheduleStart(int delayMs);
    void startPlayer();
    bool isFadingIn() const;
    void showFrame(const QImage& picture);
    void clear();

    QString _path;
    bool _playable = false;
    bool _playOnce = false;
    bool _startScheduled = false;
    bool _ended = false;
    int _fadeChecks = 0;
    VideoPlayer* _player = nullptr;
    QImage _picture;
    QSize _videoSize;
    int _framesShown = 0;
};

}  // namespace kestrova
