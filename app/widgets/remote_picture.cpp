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
    : QWidget(parent), _height(height), _mirrored(mirrored) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    if (name.startsWith(QLatin1String("assets/"))) {
        // Inside the bundled assets only: the resource system has no way out of its own tree.
        const QString path = QStringLiteral(":/") + name;
        if (QFile::exists(path))
            show(QImage(path));
        return;
    }
    if (!isFetchable(name))
        return;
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
            return;
        }
        show(QImage::fromData(reply->readAll()));
    });
}

RemotePicture::~RemotePicture() = default;

void RemotePicture::show(const QImage& image) {
    if (image.isNull())
        return;
    QImage scaled = image.scaledToHeight(_height, Qt::SmoothTransformation);
    if (_mirrored)
        scaled = scaled.mirrored(true, false);
    _picture = QPixmap::fromImage(scaled);
    update();
    Q_EMIT loaded();
}

void RemotePicture::paintEvent(QPaintEvent*) {
    if (_picture.isNull())
        return;
    QPainter painter(this);
    // Standing on the view's bottom edge, centred.
    const QSizeF size = _picture.deviceIndependentSize();
    painter.drawPixmap(QPointF((width() - size.width()) / 2, height() - size.height()), _picture);
}

}  // namespace kestrova
