#include "ui/lobby/banner_carousel.h"

#include "core/shown_text.h"
#include "widgets/remote_picture.h"
#include "app_router.h"
#include "core/clock.h"
#include "core/error_sink.h"
#include "core/fetch_address.h"
#include "core/log.h"
#include "core/picture_queue.h"
#include "theme/borders/custom_border.h"
#include "theme/curves.h"
#include "theme/fonts.h"
#include "theme/gradients.h"
#include "theme/standard_icons.h"
#include "theme/vantor_aura_icons.h"
#include "ui/lobby/lobby_rules.h"
#include "ui/lobby/lobby_style.h"
#include "widgets/animated_value.h"
#include "widgets/in_sight_ticker.h"
#include "widgets/kept_picture.h"
#include "widgets/text_label.h"
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <algorithm>
#include <chrono>
#include <cmath>

namespace kestrova {

namespace style = lobby_style;

namespace {

// The largest banner picture taken (far above any banner).
constexpr qint64 kMaxPictureBytes = 8 * 1024 * 1024;

}  // namespace

// The banners' box of the carousel. Once every banner's picture is opaque it covers its box whole,
// so that a frame of a slide draws the banners alone, not what lies beneath them.
class BannerStrip : public QWidget {
public:
    explicit BannerStrip(BannerCarousel* carousel) : QWidget(carousel), _carousel(carousel) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(QRect(QPoint(0, 0), style::kBannerSize));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        _carousel->paintBanners(painter);
    }

private:
    BannerCarousel* _carousel;
};

BannerCarousel::BannerCarousel(Clock& clock, std::function<void(const QString&)> onOpen, QWidget* parent)
    : QWidget(parent),
      _clock(clock),
      _onOpen(std::move(onOpen)),
      _slide(new AnimatedValue(0, style::kBannerSlideMs, easingCurve(Curve::fastOutSlowIn), this)),
      _strip(new BannerStrip(this)) {
    setObjectName(QStringLiteral("bannerCarousel"));
    _strip->setObjectName(QStringLiteral("bannerStrip"));
    setFixedSize(sizeHint());
    setCursor(Qt::PointingHandCursor);
    _slide->setFrameInterval(style::kBannerFrameMs);
    // The banners are drawn on whole pixels: a frame moves them by one at least.
    _slide->setFrameStep(1.0 / style::kBannerSize.width());
    connect(_slide, &AnimatedValue::changed, this, [this] {
        // A frame in which the banners moved by less than a pixel would draw the same picture.
        const int shownAt = int(std::lround(_slide->value() * style::kBannerSize.width()));
        if (shownAt == _stripShownAt)
            return;
        _stripShownAt = shownAt;
        // Drawn in the same turn of the event loop as the frame, with whatever else that frame
        // changed (the header's glow): one flush to the display for both.
        _strip->update();
    });
    connect(_slide, &AnimatedValue::settled, this, [this] {
        // Past the last banner the first one shows again: back to its own place once there, so
        // that the next slide goes on in the same direction. The picture is the same: no repaint.
        if (!_banners.empty() && _slide->value() >= qreal(_banners.size())) {
            const QSignalBlocker quiet(_slide);
            _slide->jumpTo(_slide->value() - qreal(_banners.size()));
            _stripShownAt = int(std::lround(_slide->value() * style::kBannerSize.width()));
        }
    });
}

BannerCarousel::~BannerCarousel() {
    for (Picture& picture : _pictures)
        if (picture.reply)
            picture.reply->abort();
}

QSize BannerCarousel::sizeHint() const {
    return QSize(style::kBannerSize.width(), style::kBannerSize.height() + style::kBannerDotsTop + style::kBannerDot);
}

void BannerCarousel::setBanners(std::vector<Banner> banners) {
    for (Picture& picture : _pictures)
        if (picture.reply)
            picture.reply->abort();
    _banners = std::move(banners);
    _pictures.assign(_banners.size(), Picture());
    _current = 0;
    _slide->jumpTo(0);
    for (int i = 0; i < int(_banners.size()); ++i)
        load(i);
    _advance.reset();
    keepAdvancing();
    pictureChanged();
    update();
}

void BannerCarousel::pictureChanged() {
    const bool opaque =
        !_banners.empty() && std::all_of(_pictures.begin(), _pictures.end(), [](const Picture& picture) {
            return picture.ready && picture.opaque;
        });
    _strip->setAttribute(Qt::WA_OpaquePaintEvent, opaque);
    _strip->update();
}

qreal BannerCarousel::position() const {
    return _slide->value();
}

void BannerCarousel::keepAdvancing() {
    if (!_advance && _banners.size() > 1)
        _advance = _clock.periodic(std::chrono::milliseconds(style::kBannerAdvanceMs), [this] { advance(); });
}

void BannerCarousel::advance() {
    if (_banners.size() < 2)
        return;
    // Nobody sees it (another page over the lobby, the window hidden): it waits where it is, with
    // no timer, until it is painted again.
    if (!InSightTicker::inSight(*this)) {
        _advance.reset();
        return;
    }
    const int next = _current + 1;
    select(next % int(_banners.size()));
    _slide->animateTo(next);
}

void BannerCarousel::showBanner(int index) {
    if (index < 0 || index >= int(_banners.size()))
        return;
    select(index);
    _slide->animateTo(index);
}

void BannerCarousel::select(int index) {
    _current = index;
    update(dotsRect());
    Q_EMIT currentChanged(_current);
}

bool BannerCarousel::isLoaded(int index) const {
    if (index < 0 || index >= int(_pictures.size()))
        return false;
    const Picture& picture = _pictures[std::size_t(index)];
    return picture.ready || picture.failed || !_banners[std::size_t(index)].backgroundImage() ||
           _banners[std::size_t(index)].backgroundImage()->isEmpty();
}

void BannerCarousel::setPicture(int index, const QPixmap& image) {
    if (index < 0 || index >= int(_pictures.size()))
        return;
    Picture& picture = _pictures[std::size_t(index)];
    if (picture.reply)
        picture.reply->abort();
    picture.bytes.clear();
    picture.reading = QSize();
    picture.image = image;
    picture.cover = QPixmap();
    picture.ready = !image.isNull();
    picture.opaque = picture.ready && !image.hasAlphaChannel();
    picture.failed = image.isNull();
    pictureChanged();
}

void BannerCarousel::load(int index) {
    const std::optional<QString>& address = _banners[std::size_t(index)].backgroundImage();
    if (!address || address->isEmpty())
        return;
    const QUrl url(*address);
    Picture& picture = _pictures[std::size_t(index)];
    // https only (http to the development back end); no file or other scheme is read.
    if (!RemotePicture::isFetchable(*address)) {
        picture.failed = true;
        return;
    }
    if (_network == nullptr)
        _network = new QNetworkAccessManager(this);
    QNetworkRequest request(url);
    QNetworkReply* reply = getFetchable(*_network, request);
    picture.reply = reply;
    const Banner banner = _banners[std::size_t(index)];
    auto current = [this, index, banner]() -> Picture* {
        if (index >= int(_banners.size()) || !(_banners[std::size_t(index)] == banner))
            return nullptr;
        return &_pictures[std::size_t(index)];
    };
    connect(reply, &QNetworkReply::downloadProgress, this, [this, reply, current](qint64 received, qint64 total) {
        Picture* picture = current();
        if (picture == nullptr || picture->reply != reply)
            return;
        if (received > kMaxPictureBytes || total > kMaxPictureBytes) {
            reply->abort();
            return;
        }
        picture->progress = total > 0 ? qreal(received) / total : -1;
        _strip->update();
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply, current, index] {
        reply->deleteLater();
        Picture* picture = current();
        if (picture == nullptr || picture->reply != reply)
            return;
        picture->reply = nullptr;
        QByteArray bytes;
        if (reply->error() == QNetworkReply::NoError) {
            bytes = reply->read(kMaxPictureBytes);
            bytes.squeeze();
        }
        // Told by its header alone whether it may be read; read on a worker, and only the cover kept.
        if (!RemoteImage::sizeOf(bytes).isValid()) {
            picture->failed = true;
            logLine(QStringLiteral("Banner picture not loaded: ") +
                    (reply->error() != QNetworkReply::NoError
                         ? reply->errorString()
                         : QStringLiteral("neither a PNG nor a JPEG of a size read")));
            pictureChanged();
            return;
        }
        picture->bytes = bytes;
        readCover(index, (QSizeF(style::kBannerSize) * devicePixelRatioF()).toSize(), devicePixelRatioF());
    });
}

void BannerCarousel::readCover(int index, QSize pixels, qreal ratio) {
    Picture& held = _pictures[std::size_t(index)];
    if (held.reading == pixels)
        return;
    held.reading = pixels;
    const Banner banner = _banners[std::size_t(index)];
    const PictureCut cut = picture_cut::covering(RemoteImage::sizeOf(held.bytes), pixels);
    picture::readOnWorker(this, held.bytes, cut.size, cut.clip, [this, index, banner, pixels, ratio](QImage image) {
        if (index >= int(_banners.size()) || !(_banners[std::size_t(index)] == banner))
            return;
        Picture& picture = _pictures[std::size_t(index)];
        if (picture.reading != pixels)
            return;
        if (image.isNull()) {
            // Keeps a cover it has, and is not read again for this size at every paint; one that
            // never came is a failed picture.
            if (picture.ready)
                return;
            picture.reading = QSize();
            picture.failed = true;
            logLine(QStringLiteral("Banner picture not read"));
        } else {
            picture.reading = QSize();
            picture.cover = QPixmap::fromImage(std::move(image));
            picture.cover.setDevicePixelRatio(ratio);
            picture.ready = true;
            picture.opaque = !picture.cover.hasAlphaChannel();
        }
        pictureChanged();
    });
}

void BannerCarousel::makeCover(Picture& picture, const QPixmap& image, const QSize& pixels, qreal ratio) {
    picture.cover = QPixmap(pixels);
    picture.cover.fill(Qt::transparent);
    QPainter into(&picture.cover);
    into.setRenderHint(QPainter::SmoothPixmapTransform);
    const QSizeF scaled = QSizeF(image.size()).scaled(QSizeF(pixels), Qt::KeepAspectRatioByExpanding);
    into.drawPixmap(
        QRectF(QPointF((pixels.width() - scaled.width()) / 2, (pixels.height() - scaled.height()) / 2), scaled), image,
        QRectF(image.rect()));
    into.end();
    picture.cover.setDevicePixelRatio(ratio);
}

QRectF BannerCarousel::dotRect(int index) const {
    const int count = int(_banners.size());
    const qreal width = count * style::kBannerDot + std::max(0, count - 1) * style::kBannerDotGap;
    const qreal left = (this->width() - width) / 2 + index * (style::kBannerDot + style::kBannerDotGap);
    return QRectF(left, style::kBannerSize.height() + style::kBannerDotsTop, style::kBannerDot, style::kBannerDot);
}

void BannerCarousel::paintBanner(QPainter& painter, int index, const QRectF& box) {
    Picture& picture = _pictures[std::size_t(index)];
    // The part of the banner inside the carousel's window.
    const QRectF shown = box & QRectF(QPointF(0, 0), QSizeF(style::kBannerSize));
    const std::optional<QString>& address = _banners[std::size_t(index)].backgroundImage();
    if (!address || address->isEmpty()) {
        paintStandardIcon(painter, QRectF(box.center() - QPointF(20, 20), QSizeF(40, 40)), StandardIcon::visibilityOff,
                          style::missingPicture());
        return;
    }
    if (picture.ready) {
        // Scaled once: repainting the banner (a slide, anything drawn over it) is then a copy.
        const qreal ratio = devicePixelRatioF();
        const QSize pixels = (box.size() * ratio).toSize();
        if (picture.cover.size() != pixels) {
            if (!picture.image.isNull()) {
                makeCover(picture, picture.image, pixels, ratio);
            } else {
                // Read again for the new size on a worker; the cover it has is stretched until then.
                readCover(index, pixels, ratio);
                painter.save();
                painter.setClipRect(shown);
                painter.setRenderHint(QPainter::SmoothPixmapTransform);
                painter.drawPixmap(box, picture.cover, QRectF(picture.cover.rect()));
                painter.restore();
                return;
            }
        }
        // Copied without a clip: a plain copy of the part in sight.
        KeptPicture::copy(painter, KeptPicture::paintable(painter, shown.toAlignedRect()), picture.cover,
                          box.topLeft().toPoint());
        return;
    }
    painter.setClipRect(shown);
    if (picture.failed) {
        paintStandardIcon(painter, QRectF(box.center() - QPointF(16, 16), QSizeF(32, 32)), StandardIcon::closeRounded,
                          style::brokenPicture);
        return;
    }
    // Loading: a ring, filled as far as the size is known.
    painter.save();
    painter.setPen(QPen(palette::accentGreen, 2));
    const QRectF ring(box.center() - QPointF(14, 14), QSizeF(28, 28));
    const int span = picture.progress < 0 ? 90 * 16 : int(360 * 16 * picture.progress);
    painter.drawArc(ring, 90 * 16, -span);
    painter.restore();
}

void BannerCarousel::paintBanners(QPainter& painter) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const int count = int(_banners.size());
    if (count == 0)
        return;
    const QRectF view(QPointF(0, 0), QSizeF(style::kBannerSize));
    const qreal position = _slide->value();
    const int first = int(std::floor(position));
    for (int i = first; i <= first + 1; ++i) {
        // On whole pixels: a banner copied to a fraction of a pixel is drawn anew, filtered.
        const qreal left = std::round((i - position) * view.width());
        if (left >= view.width() || left <= -view.width())
            continue;
        painter.save();
        paintBanner(painter, ((i % count) + count) % count, view.translated(left, 0));
        painter.restore();
    }
}

QRect BannerCarousel::dotsRect() const {
    return QRect(0, style::kBannerSize.height() + style::kBannerDotsTop, width(), style::kBannerDot);
}

void BannerCarousel::paintEvent(QPaintEvent* event) {
    // Painted, it may be in sight again.
    keepAdvancing();
    // The banners are the strip's; here only the dots.
    if (!event->region().intersects(dotsRect()))
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < int(_banners.size()); ++i) {
        painter.setBrush(i == _current ? style::dotActive : style::dotIdle());
        painter.drawRoundedRect(dotRect(i), 2, 2);
    }
}

void BannerCarousel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    const QPointF at = event->position();
    for (int i = 0; i < int(_banners.size()); ++i) {
        if (dotRect(i).adjusted(-1, -2, 1, 2).contains(at)) {
            showBanner(i);
            return;
        }
    }
    if (_banners.empty() || !QRectF(QPointF(0, 0), QSizeF(style::kBannerSize)).contains(at))
        return;
    const std::optional<QString>& link = _banners[std::size_t(_current)].deeplink();
    const QString path = link && !link->isEmpty() ? *link : AppRouter::dashboardPath(LobbyRoute::kName);
    if (_onOpen)
        guarded(QStringLiteral("banner"), [&] { _onOpen(path); });
}

}  // namespace kestrova
