#include "tls_test_server.h"

#include "test_support.h"

#include <QFile>
#include <QSslKey>
#include <QSslSocket>

namespace kestrova::testing {

namespace {
QByteArray readFile(const QString& path) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}
}  // namespace

TlsTestServer::TlsTestServer(QByteArray replyBody, QObject* parent) : QObject(parent), _replyBody(std::move(replyBody)) {
    const QString folder = sourceDir() + QStringLiteral("/tests/support/tls/");
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(QSslCertificate(readFile(folder + QStringLiteral("rclient_leaf.pem")), QSsl::Pem));
    tls.setPrivateKey(QSslKey(readFile(folder + QStringLiteral("rclient_leaf.key")), QSsl::Rsa, QSsl::Pem));
    tls.setPeerVerifyMode(QSslSocket::VerifyNone);
    _server.setSslConfiguration(tls);
    connect(&_server, &QSslServer::pendingConnectionAvailable, this, [this] {
        while (_server.hasPendingConnections()) {
            auto* socket = static_cast<QSslSocket*>(_server.nextPendingConnection());
            socket->setParent(this);
            connect(socket, &QSslSocket::readyRead, socket, [this, socket] {
                const QByteArray request = socket->readAll();
                _requests.append(request);
                socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                              QByteArray::number(_replyBody.size()) + "\r\nConnection: close\r\n\r\n" + _replyBody);
                socket->disconnectFromHost();
            });
        }
    });
    _server.listen(QHostAddress::LocalHost, 0);
}

QString TlsTestServer::baseUrl() const {
    return QStringLiteral("https://127.0.0.1:%1").arg(port());
}

}  // namespace kestrova::testing
