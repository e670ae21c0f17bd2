#pragma once

#include <QPointer>
#include <QSize>
#include <QString>
#include <QWidget>

class QMediaPlayer;
class QVideoWidget;

namespace kestrova {

// A video from the app's assets ("assets/videos/background.mov"), playing as soon as it is ready
// and again from the start each time it ends, without sound. The view has the video's own size
// once the video is known, and no size until then; a video that is missing or cannot be played
// leaves it empty.
class VideoAsset : public QWidget {
    Q_OBJECT
public:
    explicit VideoAsset(QString path, QWidget* parent = nullptr);
    ~VideoAsset() override;

    const QString& path() const { return _path; }
    // None when the asset is missing.
    QMediaPlayer* player() const { return _player; }
    QVideoWidget* surface() const { return _surface; }
    bool isInitialized() const { return _videoSize.isValid() && !_videoSize.isEmpty(); }
    QSize videoSize() const { return isInitialized() ? _videoSize : QSize(0, 0); }

    QSize sizeHint() const override { return videoSize(); }

Q_SIGNALS:
    void initialized();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void setVideoSize(const QSize& size);

    QString _path;
    QMediaPlayer* _player = nullptr;
    QVideoWidget* _surface = nullptr;
    QSize _videoSize;
};

}  // namespace kestrova
