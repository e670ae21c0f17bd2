#include "widgets/video_asset.h"

#include <QFile>
#include <QMediaMetaData>
#include <QMediaPlayer>
#include <QUrl>
#include <QVideoSink>
#include <QVideoWidget>

namespace kestrova {

VideoAsset::VideoAsset(QString path, QWidget* parent) : QWidget(parent), _path(std::move(path)) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    const QString resource = QStringLiteral(":/") + _path;
    if (_path.isEmpty() || !QFile::exists(resource))
        return;  // nothing to play: the view stays empty
    _surface = new QVideoWidget(this);
    _surface->setAspectRatioMode(Qt::IgnoreAspectRatio);
    _surface->hide();
    _player = new QMediaPlayer(this);
    _player->setVideoOutput(_surface);
    _player->setLoops(QMediaPlayer::Infinite);
    connect(_surface->videoSink(), &QVideoSink::videoSizeChanged, this,
            [this] { setVideoSize(_surface->videoSink()->videoSize()); });
    connect(_player, &QMediaPlayer::metaDataChanged, this, [this] {
        const QVariant resolution = _player->metaData().value(QMediaMetaData::Resolution);
        if (resolution.canConvert<QSize>())
            setVideoSize(resolution.toSize());
    });
    connect(_player, &QMediaPlayer::errorOccurred, this, [this] {
        // A video that cannot be played shows nothing.
        _surface->hide();
        _videoSize = QSize();
        updateGeometry();
    });
    _player->setSource(QUrl(QStringLiteral("qrc:/") + _path));
    _player->play();
}

VideoAsset::~VideoAsset() {
    if (_player)
        _player->stop();
}

void VideoAsset::setVideoSize(const QSize& size) {
    if (!size.isValid() || size.isEmpty() || size == _videoSize)
        return;
    const bool first = !isInitialized();
    _videoSize = size;
    _surface->setGeometry(rect());
    _surface->show();
    updateGeometry();
    if (first)
        Q_EMIT initialized();
}

void VideoAsset::resizeEvent(QResizeEvent*) {
    if (_surface)
        _surface->setGeometry(rect());
}

}  // namespace kestrova
