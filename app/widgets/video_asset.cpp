#include "widgets/video_asset.h"

#include "core/error_sink.h"
#include "widgets/video_player.h"

#include <QFile>
#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QTimer>

namespace kestrova {

VideoAsset::VideoAsset(QString path, QWidget* parent) : QWidget(parent), _path(std::move(path)) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    // Without an asset there is nothing to play: the view stays empty.
    _playable = !_path.isEmpty() && QFile::exists(QStringLiteral(":/") + _path);
}

void VideoAsset::startPlayer() {
    _player = new VideoPlayer(this);
    _player->setLoops(_playOnce ? VideoPlayer::Once : VideoPlayer::Infinite);
    connect(_player, &VideoPlayer::frameReady, this,
            [this](const QImage& picture) { guarded(QStringLiteral("video"), [&] { showFrame(picture); }); });
    connect(_player, &VideoPlayer::errorOccurred, this, [this] { clear(); });
    // A video played once keeps its last picture and is not started again.
    connect(_player, &VideoPlayer::endOfMedia, this, [this] { _ended = true; });
    _player->setSource(QStringLiteral(":/") + _path);
    _player->play();
}

void VideoAsset::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (_player != nullptr && _player->playbackState() == VideoPlayer::PausedState && !_ended)
        _player->play();
    scheduleStart(0);
}

void VideoAsset::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // Hidden, covered by another page, in a hidden or minimised window: nobody sees the pictures,
    // so none is decoded.
    if (_player != nullptr && _player->playbackState() == VideoPlayer::PlayingState)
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
    // Pictures still on their way must not reach a view that is half gone.
    if (_player)
        disconnect(_player, nullptr, this, nullptr);
}

void VideoAsset::showFrame(const QImage& picture) {
    if (picture.isNull())
        return;
    const bool first = !isInitialized();
    _picture = picture;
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
