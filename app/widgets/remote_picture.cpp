#include "widgets/remote_picture.h"

#include "core/log.h"

#include <QFile>
#include <QHostAddress>
#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPainter>
#include <QUrl>

namespace kestrova {

namespace {
// A picture is small; anything larger is not one.
constexpr qint64 kMaxBytes = 8 * 1024 * 1024;
}  // namespace

bool RemoteImage::isFetchable(const QString& name) {
    const QUrl url(name);
    if (!url.isValid() || url.host().isEmpty())
        return false;
    if (url.scheme() == QLatin1String("https"))
        return true;
    const QHostAddress host(url.host());
    return url.scheme() == QLatin1String("http") && (host.isLoopback() || url.host() == QLatin1String("localhost"));
}

RemoteImage::RemoteImage(QString name, QObject* parent) : QObject(parent) {
    if (name.isEmpty())
        return;
    if (name.startsWith(QLatin1String("assets/"))) {
        // Inside the bundled assets only: the resource system has no way out of its own tree.
        const QString path = QStringLiteral(":/") + name;
        if (QFile::exists(path))
            show(QImage(path));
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
    QNetworkReply* reply = _network->get(request);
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
        show(QImage::fromData(reply->readAll()));
    });
}

RemoteImage::~RemoteImage() = default;

void RemoteImage::fail() {
    _state = State::failed;
    // Told later: the constructor's caller has not connected yet.
    QMetaObject::invokeMethod(this, &RemoteImage::failed, Qt::QueuedConnection);
}

void RemoteImage::show(const QImage& image) {
    if (image.isNull()) {
        fail();
        return;
    }
    _state = State::shown;
    _image = image;
    Q_EMIT loaded();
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
        QImage scaled = _image->takeImage().scaledToHeight(_height, Qt::SmoothTransformation);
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
            const QImage& source = _image->image();
            const QImage scaled = source.scaled(size(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
            _picture = QPixmap::fromImage(
                scaled.copy(QRect(QPoint((scaled.width() - width()) / 2, (scaled.height() - height()) / 2), size())));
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
