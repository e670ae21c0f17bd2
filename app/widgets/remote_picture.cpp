#include "widgets/remote_picture.h"

#include "core/fetch_address.h"
#include "core/log.h"

#include <QBuffer>
#include <QFile>
#include <QHostAddress>
#include <QImage>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPainter>
#include <QUrl>

#include <algorithm>
#include <climits>
#include <cmath>

namespace kestrova {

namespace {
// A picture is small; anything larger is not one.
constexpr qint64 kMaxBytes = 8 * 1024 * 1024;
}  // namespace

namespace picture_cut {

namespace {
// `value` as a whole number of pixels within [1, limit].
int pixels(qreal value, int limit) {
    return int(std::clamp<qreal>(value, 1, std::max(1, limit)));
}
}  // namespace

PictureCut standing(QSize source, int height, int maxWidth) {
    height = std::max(1, height);
    const qreal scale = qreal(height) / source.height();
    const int width = pixels(std::round(source.width() * scale), maxWidth);
    const int sourceWidth = pixels(std::ceil(width / scale), source.width());
    return {QRect((source.width() - sourceWidth) / 2, 0, sourceWidth, source.height()), QSize(width, height)};
}

PictureCut covering(QSize source, QSize view) {
    view = view.expandedTo(QSize(1, 1));
    const qreal scale = std::max(qreal(view.width()) / source.width(), qreal(view.height()) / source.height());
    const QSize part(pixels(std::ceil(view.width() / scale), source.width()),
                     pixels(std::ceil(view.height() / scale), source.height()));
    return {QRect(QPoint((source.width() - part.width()) / 2, (source.height() - part.height()) / 2), part), view};
}

PictureCut top(QSize source, int width, qreal heightPerWidth) {
    width = std::max(1, width);
    const int shown = pixels(std::ceil(heightPerWidth * source.width()), source.height());
    return {QRect(0, 0, source.width(), shown),
            QSize(width, pixels(std::round(qreal(shown) * width / source.width()), INT_MAX))};
}

}  // namespace picture_cut

bool RemoteImage::isFetchable(const QString& name) {
    return isFetchableAddress(name);
}

RemoteImage::RemoteImage(QString name, QObject* parent) : QObject(parent) {
    if (name.isEmpty())
        return;
    if (name.startsWith(QLatin1String("assets/"))) {
        // Inside the bundled assets only: the resource system has no way out of its own tree.
        const QString path = QStringLiteral(":/") + name;
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            show(file.readAll());
        else
            fail();
        return;
    }
    if (!isFetchable(name)) {
        fail();
        return;
    }
    _state = State::loading;
    _network = new QNetworkAccessManager(this);
    QNetworkRequest request{QUrl(name)};
    request.setTransferTimeout(30'000);
    QNetworkReply* reply = getFetchable(*_network, request);
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
        if (received > kMaxBytes)
            reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        reply->deleteLater();
        if (reply->error() != QNetworkReply::NoError) {
            logLine(QStringLiteral("Imagem não carregada: ") + reply->errorString());
            fail();
            return;
        }
        show(reply->readAll());
    });
}

RemoteImage::~RemoteImage() = default;

void RemoteImage::fail() {
    _state = State::failed;
    // Told later: the constructor's caller has not connected yet.
    QMetaObject::invokeMethod(this, &RemoteImage::failed, Qt::QueuedConnection);
}

QSize RemoteImage::sizeOf(const QByteArray& bytes) {
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    return QImageReader(&buffer).size();
}

void RemoteImage::show(QByteArray bytes) {
    const QSize size = sizeOf(bytes);
    if (!size.isValid() || size.isEmpty()) {
        fail();
        return;
    }
    _state = State::shown;
    _bytes = std::move(bytes);
    _sourceSize = size;
    Q_EMIT loaded();
}

QImage RemoteImage::decoded(QSize size, QRect clip) const {
    if (_state != State::shown)
        return {};
    return decode(_bytes, size, clip);
}

QImage RemoteImage::decode(const QByteArray& bytes, QSize size, QRect clip) {
    if (size.isEmpty())
        return {};
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAllocationLimit(kMaxDecodeMegabytes);
    const QSize source = reader.size();
    if (!source.isValid() || source.isEmpty())
        return {};
    if (!clip.isEmpty())
        reader.setClipRect(clip & QRect(QPoint(), source));
    reader.setScaledSize(size);
    QImage image = reader.read();
    if (image.isNull()) {
        logLine(QStringLiteral("Imagem não lida: ") + reader.errorString());
        return {};
    }
    // Readers that cannot scale as they read leave it undone.
    if (image.size() != size)
        image = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image;
}

RemotePicture::RemotePicture(QString name, int height, bool mirrored, QWidget* parent)
    : RemotePicture(std::move(name), height, mirrored, false, parent) {}

RemotePicture* RemotePicture::covering(QString name, QWidget* parent) {
    return new RemotePicture(std::move(name), 0, false, true, parent);
}

RemotePicture::RemotePicture(QString name, int height, bool mirrored, bool cover, QWidget* parent)
    : QWidget(parent), _height(height), _mirrored(mirrored), _cover(cover), _image(new RemoteImage(name, this)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(_image, &RemoteImage::loaded, this, [this] {
        take();
        Q_EMIT loaded();
    });
    connect(_image, &RemoteImage::failed, this, &RemotePicture::failed);
    // A bundled asset is read at once, before anyone could connect.
    if (_image->state() == State::shown)
        take();
}

RemotePicture::~RemotePicture() = default;

void RemotePicture::take() {
    // Covering, the view's size decides the scale when it paints.
    if (!_cover) {
        // A picture wider than any view keeps its middle.
        const PictureCut cut = picture_cut::standing(_image->sourceSize(), _height, kMaxWidth);
        QImage scaled = _image->decoded(cut.size, cut.clip);
        if (_mirrored)
            scaled = scaled.mirrored(true, false);
        _picture = QPixmap::fromImage(scaled);
    }
    update();
}

void RemotePicture::paintEvent(QPaintEvent*) {
    if (_cover && _image->state() == State::shown) {
        if (width() <= 0 || height() <= 0)
            return;
        if (_picture.isNull() || _picture.deviceIndependentSize().toSize() != size()) {
            // Cropped in the picture's own pixels first, then scaled: scaled first, a thin picture
            // would grow to gigabytes before the crop.
            const PictureCut cut = picture_cut::covering(_image->sourceSize(), size());
            _picture = QPixmap::fromImage(_image->decoded(cut.size, cut.clip));
            if (_picture.isNull()) {
                // Not tried again at every paint.
                _picture = QPixmap(size());
                _picture.fill(Qt::transparent);
            }
        }
        QPainter(this).drawPixmap(0, 0, _picture);
        return;
    }
    if (_picture.isNull())
        return;
    QPainter painter(this);
    // Standing on the view's bottom edge, centred.
    const QSizeF size = _picture.deviceIndependentSize();
    painter.drawPixmap(QPointF((width() - size.width()) / 2, height() - size.height()), _picture);
}

}  // namespace kestrova
