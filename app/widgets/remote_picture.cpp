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

bool RemotePicture::isFetchable(const QString& name) {
    const QUrl url(name);
    if (!url.isValid() || url.host().isEmpty())
        return false;
    if (url.scheme() == QLatin1String("https"))
        return true;
    const QHostAddress host(url.host());
    return url.scheme() == QLatin1String("http") && (host.isLoopback() || url.host() == QLatin1String("localhost"));
}

RemotePicture::RemotePicture(QString name, int height, bool mirrored, QWidget* parent)
    : RemotePicture(std::move(name), height, mirrored, false, parent) {}

RemotePicture* RemotePicture::covering(QString name, QWidget* parent) {
    return new RemotePicture(std::move(name), 0, false, true, parent);
}

RemotePicture::RemotePicture(QString name, int height, bool mirrored, bool cover, QWidget* parent)
    : QWidget(parent), _height(height), _mirrored(mirrored), _cover(cover) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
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

RemotePicture::~RemotePicture() = default;

void RemotePicture::fail() {
    _state = State::failed;
    // Told later: the constructor's caller has not connected yet.
    QMetaObject::invokeMethod(this, &RemotePicture::failed, Qt::QueuedConnection);
}

void RemotePicture::show(const QImage& image) {
    if (image.isNull()) {
        fail();
        return;
    }
    _state = State::shown;
    if (_cover) {
        _source = image;
        update();
        Q_EMIT loaded();
        return;
    }
    QImage scaled = image.scaledToHeight(_height, Qt::SmoothTransformation);
    if (_mirrored)
        scaled = scaled.mirrored(true, false);
    _picture = QPixmap::fromImage(scaled);
    update();
    Q_EMIT loaded();
}

void RemotePicture::paintEvent(QPaintEvent*) {
    if (_cover && !_source.isNull()) {
        if (width() <= 0 || height() <= 0)
            return;
        if (_picture.isNull() || _picture.deviceIndependentSize().toSize() != size()) {
            const QImage scaled = _source.scaled(size(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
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
