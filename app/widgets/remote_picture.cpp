#include "widgets/remote_picture.h"

#include "core/fetch_address.h"
#include "core/log.h"
#include "core/picture_queue.h"
#include "core/picture_reader.h"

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

namespace {
// Bytes a covering view's class of sizes keeps, at most.
constexpr qint64 kMaxClassBytes = qint64(16) * 1024 * 1024;

qreal coveringScale(QSize source, QSize view) {
    return std::max(qreal(view.width()) / source.width(), qreal(view.height()) / source.height());
}
}  // namespace

PictureCut coveringClass(QSize source, QSize view) {
    view = view.expandedTo(QSize(1, 1));
    const qreal scale = coveringScale(source, view);
    // Steps of an eighth of an octave, and an eighth more than shows on each side's length.
    const qreal step = std::exp2(std::ceil(std::log2(scale) * 8) / 8);
    const QSize part(pixels(std::ceil(view.width() / scale * 9 / 8), source.width()),
                     pixels(std::ceil(view.height() / scale * 9 / 8), source.height()));
    const QSize size(pixels(std::ceil(part.width() * step), INT_MAX), pixels(std::ceil(part.height() * step), INT_MAX));
    // A large view keeps no more than it shows: its picture is decoded anew at each size.
    if (qint64(size.width()) * size.height() * 4 > kMaxClassBytes)
        return covering(source, view);
    return {QRect(QPoint((source.width() - part.width()) / 2, (source.height() - part.height()) / 2), part), size};
}

bool holds(const PictureCut& cut, QSize source, QSize view) {
    if (cut.clip.isEmpty() || cut.size.isEmpty() || view.isEmpty())
        return false;
    if (cut == coveringClass(source, view))
        return true;
    const qreal scale = coveringScale(source, view);
    const qreal held =
        std::min(qreal(cut.size.width()) / cut.clip.width(), qreal(cut.size.height()) / cut.clip.height());
    // Not drawn larger than decoded (but for rounding), nor from a picture of far more pixels.
    if (scale > held * 1.02 || scale * 1.25 < held)
        return false;
    return view.width() / scale <= cut.clip.width() + 1 && view.height() / scale <= cut.clip.height() + 1;
}

QRectF shownPart(const PictureCut& cut, QSize source, QSize view) {
    const qreal scale = coveringScale(source, view.expandedTo(QSize(1, 1)));
    const QSizeF shown(view.width() / scale, view.height() / scale);
    const QRectF inSource(QPointF((source.width() - shown.width()) / 2, (source.height() - shown.height()) / 2), shown);
    const qreal x = qreal(cut.size.width()) / cut.clip.width();
    const qreal y = qreal(cut.size.height()) / cut.clip.height();
    const QRectF inPicture((inSource.left() - cut.clip.left()) * x, (inSource.top() - cut.clip.top()) * y,
                           inSource.width() * x, inSource.height() * y);
    return inPicture & QRectF(QPointF(), QSizeF(cut.size));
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
        _bundled = true;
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
    const std::optional<picture::Header> header = picture::readHeader(bytes);
    return header ? header->size : QSize();
}

QImage RemoteImage::decode(const QByteArray& bytes, QSize size, QRect clip) {
    return picture::read(bytes, size, clip);
}

void RemoteImage::show(QByteArray bytes) {
    QSize size;
    if (_bundled) {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        size = QImageReader(&buffer).size();
    } else {
        // Told by its header alone: a PNG or a JPEG within the budgets, whatever the address says.
        size = sizeOf(bytes);
        if (!size.isValid())
            logLine(QStringLiteral("Imagem recusada: nem PNG nem JPEG de tamanho aceito"));
    }
    if (!size.isValid() || size.isEmpty()) {
        fail();
        return;
    }
    _state = State::shown;
    _bytes = std::move(bytes);
    _sourceSize = size;
    Q_EMIT loaded();
}

void RemoteImage::request(const PictureCut& cut) {
    if (_state != State::shown || cut.size.isEmpty() || cut.clip.isEmpty())
        return;
    if (_asked ? *_asked == cut : (!_decoded.isNull() && _decodedCut == cut))
        return;
    ++_decodings;
    if (_bundled) {
        // Our own pictures, a few kilobytes: read at once.
        QByteArray copy = _bytes;
        QBuffer buffer(&copy);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        reader.setClipRect(cut.clip & QRect(QPoint(), _sourceSize));
        reader.setScaledSize(cut.size);
        QImage image = reader.read();
        if (!image.isNull() && image.size() != cut.size)
            image = image.scaled(cut.size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        take(cut, std::move(image));
        return;
    }
    _asked = cut;
    picture::readOnWorker(this, _bytes, cut.size, cut.clip, [this, cut](QImage image) {
        // A later request overtook this one: its picture comes after.
        if (!_asked || !(*_asked == cut))
            return;
        _asked.reset();
        take(cut, std::move(image));
    });
}

void RemoteImage::take(const PictureCut& cut, QImage image) {
    if (image.isNull()) {
        logLine(QStringLiteral("Imagem não lida"));
        _state = State::failed;
        _decoded = QImage();
        Q_EMIT failed();
        Q_EMIT decodedChanged();
        return;
    }
    _decoded = std::move(image);
    _decodedCut = cut;
    Q_EMIT decodedChanged();
}

RemotePicture::RemotePicture(QString name, int height, bool mirrored, QWidget* parent)
    : RemotePicture(std::move(name), height, mirrored, false, parent) {}

RemotePicture* RemotePicture::covering(QString name, QWidget* parent) {
    return new RemotePicture(std::move(name), 0, false, true, parent);
}

RemotePicture::RemotePicture(QString name, int height, bool mirrored, bool cover, QWidget* parent)
    : QWidget(parent), _height(height), _mirrored(mirrored), _cover(cover), _image(new RemoteImage(name, this)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(_image, &RemoteImage::loaded, this, [this] { take(); });
    connect(_image, &RemoteImage::failed, this, &RemotePicture::failed);
    connect(_image, &RemoteImage::decodedChanged, this, [this] {
        if (_image->decoded().isNull())
            return;
        const bool first = _picture.isNull();
        if (_cover) {
            this->cover();
        } else {
            QImage scaled = _image->decoded();
            if (_mirrored)
                scaled = scaled.mirrored(true, false);
            _picture = QPixmap::fromImage(scaled);
            update();
        }
        if (first && !_picture.isNull())
            Q_EMIT loaded();
    });
    // A bundled asset is read at once, before anyone could connect.
    if (_image->state() == State::shown)
        take();
}

RemotePicture::~RemotePicture() = default;

RemotePicture::State RemotePicture::state() const {
    // Until a picture is decoded it is still on its way.
    if (_image->state() == State::shown && _picture.isNull())
        return State::loading;
    return _image->state();
}

void RemotePicture::take() {
    if (_cover) {
        cover();
        return;
    }
    // A picture wider than any view keeps its middle.
    _image->request(picture_cut::standing(_image->sourceSize(), _height, kMaxWidth));
}

void RemotePicture::cover() {
    if (_image->state() != State::shown || width() <= 0 || height() <= 0)
        return;
    const QSize source = _image->sourceSize();
    if (!picture_cut::holds(_image->decodedCut(), source, size()) || _image->decoded().isNull()) {
        // Decoded once for a class of sizes; until it comes, what there is is drawn.
        _image->request(picture_cut::coveringClass(source, size()));
        return;
    }
    if (!_picture.isNull() && _picture.size() == size() && _coveredFrom == _image->decodedCut())
        return;
    // Cut from the decoded picture, a little larger than the view: no decoding here.
    const QImage& decoded = _image->decoded();
    const QRectF part = picture_cut::shownPart(_image->decodedCut(), source, size());
    QImage picture(size(), decoded.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(picture.rect()), decoded, part);
    painter.end();
    _picture = QPixmap::fromImage(std::move(picture));
    _coveredFrom = _image->decodedCut();
    update();
}

void RemotePicture::resizeEvent(QResizeEvent*) {
    if (_cover)
        cover();
}

void RemotePicture::paintEvent(QPaintEvent*) {
    if (_picture.isNull())
        return;
    QPainter painter(this);
    if (_cover) {
        // The view's size may have just changed: the last picture stretched over it until the next.
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(rect(), _picture);
        return;
    }
    // Standing on the view's bottom edge, centred.
    const QSizeF size = _picture.deviceIndependentSize();
    painter.drawPixmap(QPointF((width() - size.width()) / 2, height() - size.height()), _picture);
}

}  // namespace kestrova
