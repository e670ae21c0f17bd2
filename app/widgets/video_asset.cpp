#include "widgets/video_asset.h"

#include "core/error_sink.h"

#include <QFile>
#include <QGraphicsOpacityEffect>
#include <QMediaPlayer>
#include <QPainter>
#include <QTimer>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>

namespace kestrova {

VideoAsset::VideoAsset(QString path, QWidget* parent) : QWidget(parent), _path(std::move(path)) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    // Without an asset there is nothing to play: the view stays empty.
    _playable = !_path.isEmpty() && QFile::exists(QStringLiteral(":/") + _path);
}

void VideoAsset::startPlayer() {
    _player = new QMediaPlayer(this);
    _sink = new QVideoSink(this);
    _player->setVideoSink(_sink);
    _player->setLoops(_playOnce ? QMediaPlayer::Once : QMediaPlayer::Infinite);
    // Pictures come from the player's own threads: they are shown on the event loop.
    connect(
        _sink, &QVideoSink::videoFrameChanged, this,
        [this](const QVideoFrame& frame) { guarded(QStringLiteral("video"), [&] { showFrame(frame); }); },
        Qt::QueuedConnection);
    connect(_player, &QMediaPlayer::errorOccurred, this, [this] { clear(); });
    // A video played once keeps its last picture and is not started again.
    connect(_player, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
        if (status == QMediaPlayer::EndOfMedia)
            _ended = true;
    });
    _player->setSource(QUrl(QStringLiteral("qrc:/") + _path));
    _player->play();
}

void VideoAsset::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (_player != nullptr && _player->playbackState() == QMediaPlayer::PausedState && !_ended)
        _player->play();
    scheduleStart(0);
}

void VideoAsset::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // Hidden, covered by another page, in a hidden or minimised window: nobody sees the pictures,
    // so none is decoded.
    if (_player != nullptr && _player->playbackState() == QMediaPlayer::PlayingState)
        _player->pause();
}

void VideoAsset::scheduleStart(int delayMs) {
    if (!_playable || _player != nullptr || _startScheduled)
        return;
    _startScheduled = true;
    QTimer::singleShot(delayMs, this, [this] {
        _startScheduled = false;
        guarded(QStringLiteral("video"), [this] {
            if (_player != nullptr || !isVisible())
                return;  // the next show tries again
            // While its page fades in, the page is drawn through a window-sized buffer at every
            // step; starting the media back end meanwhile would stack both costs. A view that
            // stays faded does not wait for ever.
            if (isFadingIn() && ++_fadeChecks < kMaxFadeChecks)
                scheduleStart(kFadeCheckMs);
            else
                startPlayer();
        });
    });
}

bool VideoAsset::isFadingIn() const {
    for (const QWidget* widget = this; widget != nullptr; widget = widget->parentWidget()) {
        const auto* fade = qobject_cast<const QGraphicsOpacityEffect*>(widget->graphicsEffect());
        if (fade != nullptr && fade->isEnabled() && fade->opacity() < 1.0)
            return true;
    }
    return false;
}

VideoAsset::~VideoAsset() {
    // No stop() first: on GStreamer it waits for the pipeline (up to a second while it still
    // prerolls), and the player's own end tears the pipeline down anyway.
    if (_player)
        disconnect(_sink, nullptr, this, nullptr);
}

void VideoAsset::showFrame(const QVideoFrame& frame) {
    if (!frame.isValid())
        return;
    QImage picture = frame.toImage();
    if (picture.isNull())
        return;
    const bool first = !isInitialized();
    _picture = std::move(picture);
    ++_framesShown;
    if (_videoSize != _picture.size()) {
        _videoSize = _picture.size();
        updateGeometry();
    }
    update();
    if (first)
        Q_EMIT initialized();
}

void VideoAsset::clear() {
    // A video that cannot be played shows nothing.
    _picture = QImage();
    _videoSize = QSize();
    updateGeometry();
    update();
}

void VideoAsset::paintEvent(QPaintEvent*) {
    if (_picture.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(rect()), _picture);
}

}  // namespace kestrova
