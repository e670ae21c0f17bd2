/*
 * Serves HTTPS on loopback for tests. The constructor loads the default leaf certificate and key
 * from PEM files in the source tree and listens on a port the system picks. For each accepted
 * socket it keeps incoming bytes in a "received" property until isComplete finds the headers and
 * the whole Content-Length body. Each complete request is recorded, then either answered at once
 * or parked in the held list while holding is on; requestReceived is emitted after that choice.
 * answer writes one fixed-form reply with the current status, extra headers and body, then closes
 * the connection.
 */
#include "tls_test_server.h"

#include "test_support.h"

#include <QFile>
#include <QSslKey>
#include <QSslSocket>

namespace kestrova::testing {

namespace {

// Paths are made by appending a file name to this folder, so its trailing slash is needed; it
// points into the source tree, not the build tree.
QString tlsFolder() {
    return sourceDir() + QStringLiteral("/tests/support/tls/");
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// `leafName` picks both files: "<name>.pem" for the certificate and "<name>.key" for the key,
// which is read as an RSA key.
QSslConfiguration serverTls(const QString& leafName) {
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(QSslCertificate(readFile(tlsFolder() + leafName + QStringLiteral(".pem")), QSsl::Pem));
    tls.setPrivateKey(QSslKey(readFile(tlsFolder() + leafName + QStringLiteral(".key")), QSsl::Rsa, QSsl::Pem));
    // The server neither asks clients for a certificate nor checks one.
    tls.setPeerVerifyMode(QSslSocket::VerifyNone);
    return tls;
}

// Whether `data` holds a whole request: the headers and as much body as Content-Length says.
bool isComplete(const QByteArray& data) {
    const qsizetype headerEnd = data.indexOf("\r\n\r\n");
    if (headerEnd < 0)
        return false;
    // Stays 0 when no Content-Length header is present, so a request without a body is complete as
    // soon as the blank line arrives.
    qsizetype length = 0;
    for (const QByteArray& line : data.left(headerEnd).split('\n')) {
        const qsizetype colon = line.indexOf(':');
        // The header name is matched without regard to case and with spaces trimmed, so
        // "content-length", "Content-Length" and " CONTENT-LENGTH" all count.
        if (colon > 0 && line.left(colon).trimmed().toLower() == "content-length")
            length = line.mid(colon + 1).trimmed().toLongLong();
    }
    // Example: the blank line starts at index 100 and Content-Length is 5. The body then starts at
    // 104, so the data is complete once it holds 109 bytes.
    return data.size() - (headerEnd + 4) >= length;
}

}  // namespace

TlsTestServer::TlsTestServer(QByteArray replyBody, QObject* parent)
    : QObject(parent), _replyBody(std::move(replyBody)) {
    _server.setSslConfiguration(serverTls(QStringLiteral("rclient_leaf")));
    connect(&_server, &QSslServer::pendingConnectionAvailable, this, [this] {
        while (_server.hasPendingConnections()) {
            auto* socket = static_cast<QSslSocket*>(_server.nextPendingConnection());
            // Parented to the server object, so accepted sockets are deleted along with it.
            socket->setParent(this);
            connect(socket, &QSslSocket::readyRead, socket, [this, socket] {
                // Each socket keeps its own partial request in a property, so several clients can
                // be part-way through a request at once.
                QByteArray request = socket->property("received").toByteArray() + socket->readAll();
                if (!isComplete(request)) {
                    socket->setProperty("received", request);
                    return;
                }
                // Cleared before the request is recorded, so a later request on the same
                // connection starts empty.
                socket->setProperty("received", QByteArray());
                _requests.append(request);
                if (_hold)
                    _held.append(socket);
                else
                    answer(socket);
                Q_EMIT requestReceived(request);
            });
        }
    });
    // Port 0 lets the system choose a free port, which port() reads back.
    _server.listen(QHostAddress::LocalHost, 0);
}

void TlsTestServer::answer(QSslSocket* socket) {
    // Content-Length is taken from the current body, and Connection: close matches the disconnect
    // that follows, so every reply ends its connection.
    socket->write("HTTP/1.1 " + QByteArray::number(_replyStatus) + " Reply\r\n" + _extraHeaders +
                  "Content-Type: application/json\r\nContent-Length: " + QByteArray::number(_replyBody.size()) +
                  "\r\nConnection: close\r\n\r\n" + _replyBody);
    socket->disconnectFromHost();
}

int TlsTestServer::heldCount() const {
    int count = 0;
    for (const QPointer<QSslSocket>& socket : _held)
        count += socket && socket->state() == QAbstractSocket::ConnectedState ? 1 : 0;
    return count;
}

void TlsTestServer::releaseHeld() {
    // The list is emptied before anything is answered, so this call answers each socket at most
    // once, and sockets held later go into a new list.
    const QList<QPointer<QSslSocket>> held = std::exchange(_held, {});
    for (const QPointer<QSslSocket>& socket : held) {
        // A QPointer is null once its socket is deleted. Sockets the client dropped are skipped,
        // and no reply is written to them.
        if (socket && socket->state() == QAbstractSocket::ConnectedState)
            answer(socket);
    }
}

void TlsTestServer::useCertificate(const QSslCertificate& certificate, const QSslKey& key) {
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(certificate);
    tls.setPrivateKey(key);
    tls.setPeerVerifyMode(QSslSocket::VerifyNone);
    _server.setSslConfiguration(tls);
}

bool TlsTestServer::listenOn(quint16 port) {
    // Closing first frees the current port. If the new listen fails, the server is left listening
    // on no port.
    _server.close();
    return _server.listen(QHostAddress::LocalHost, port);
}

QString TlsTestServer::baseUrl() const {
    return QStringLiteral("https://127.0.0.1:%1").arg(port());
}

void TlsTestServer::useLoopbackCertificate() {
    _server.setSslConfiguration(serverTls(QStringLiteral("loopback_leaf")));
}

QByteArray TlsTestServer::loopbackRootPem() {
    return readFile(tlsFolder() + QStringLiteral("loopback_root.pem"));
}

QByteArray TlsTestServer::bodyOf(const QByteArray& request) {
    const qsizetype headerEnd = request.indexOf("\r\n\r\n");
    // A request without a blank line yields an empty array.
    return headerEnd < 0 ? QByteArray() : request.mid(headerEnd + 4);
}

}  // namespace kestrova::testing
