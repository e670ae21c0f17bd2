#include "core/loopback_http_server.h"

#include "core/error_sink.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <optional>

namespace kestrova {

namespace {

const QByteArray kHeadEnd = QByteArrayLiteral("\r\n\r\n");

bool isTokenChar(char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return true;
    return QByteArray("!#$%&'*+-.^_`|~").contains(c);
}

bool isToken(const QByteArray& text) {
    if (text.isEmpty())
        return false;
    for (const char c : text) {
        if (!isTokenChar(c))
            return false;
    }
    return true;
}

// Visible characters and spaces; a request target has no space.
bool isFieldText(const QByteArray& text, bool allowSpace) {
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u == 0x7f || (u < 0x20 && !(allowSpace && u == '\t')) || (u == ' ' && !allowSpace))
            return false;
    }
    return true;
}

QByteArray reasonOf(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 400:
            return "Bad Request";
        case 403:
            return "Forbidden";
        case 404:
            return "Not Found";
        case 413:
            return "Content Too Large";
        case 431:
            return "Request Header Fields Too Large";
        case 501:
            return "Not Implemented";
        default:
            return status < 500 ? "Client Error" : "Server Error";
    }
}

}  // namespace

QByteArray LoopbackHttpRequest::header(const QByteArray& name) const {
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

bool LoopbackHttpRequest::hasHeader(const QByteArray& name) const {
    for (const auto& header : headers) {
        if (header.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

LoopbackHttpServer::Head LoopbackHttpServer::parseHead(const QByteArray& text) {
    Head head;
    const QList<QByteArray> lines = text.split('\n');
    QList<QByteArray> trimmed;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Every line but the last (whose CRLF the caller took) ends in CR.
        QByteArray line = lines[i];
        if (i + 1 < lines.size()) {
            if (!line.endsWith('\r')) {
                head.refusal = 400;
                return head;
            }
            line.chop(1);
        }
        trimmed.append(line);
    }

    const QList<QByteArray> parts = trimmed.value(0).split(' ');
    if (parts.size() != 3 || !isToken(parts[0]) || !parts[1].startsWith('/') || !isFieldText(parts[1], false) ||
        (parts[2] != "HTTP/1.1" && parts[2] != "HTTP/1.0")) {
        head.refusal = 400;
        return head;
    }
    LoopbackHttpRequest& request = head.request;
    request.method = parts[0];
    request.target = parts[1];
    const qsizetype query = request.target.indexOf('?');
    request.path = query < 0 ? request.target : request.target.left(query);
    const bool http10 = parts[2] == "HTTP/1.0";

    std::optional<qint64> length;
    for (qsizetype i = 1; i < trimmed.size(); ++i) {
        const QByteArray& line = trimmed[i];
        const qsizetype colon = line.indexOf(':');
        // No folded lines, no space before the colon.
        if (colon <= 0 || !isToken(line.left(colon))) {
            head.refusal = 400;
            return head;
        }
        const QByteArray name = line.left(colon);
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (!isFieldText(value, true)) {
            head.refusal = 400;
            return head;
        }
        request.headers.append({name, value});
        if (name.compare("Content-Length", Qt::CaseInsensitive) == 0) {
            bool ok = value.size() <= 18 && !value.isEmpty();
            for (const char c : value)
                ok = ok && c >= '0' && c <= '9';
            if (!ok || (length && *length != value.toLongLong())) {
                head.refusal = 400;
                return head;
            }
            length = value.toLongLong();
        } else if (name.compare("Transfer-Encoding", Qt::CaseInsensitive) == 0) {
            head.refusal = 501;
            return head;
        }
    }
    head.bodyLength = length.value_or(0);
    const QByteArray connection = request.header("Connection").toLower();
    head.keepAlive = http10 ? connection == "keep-alive" : connection != "close";
    return head;
}

struct LoopbackHttpServer::Connection {
    QTcpSocket* socket = nullptr;  // child of the server object; the idle timer is its child
    QTimer* idle = nullptr;
    QByteArray buffer;
    std::optional<Head> head;  // of the request whose body is awaited
    bool closing = false;      // answered for the last time; what comes after is not read
};

LoopbackHttpServer::LoopbackHttpServer(Handler handler, QObject* parent)
    : LoopbackHttpServer(std::move(handler), Limits{}, parent) {}

LoopbackHttpServer::LoopbackHttpServer(Handler handler, Limits limits, QObject* parent)
    : QObject(parent), _handler(std::move(handler)), _limits(limits), _server(new QTcpServer(this)) {
    QObject::connect(_server, &QTcpServer::newConnection, this,
                     [this] { guarded(QStringLiteral("LoopbackHttpServer::accept"), [this] { accept(); }); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
    close();
}

bool LoopbackHttpServer::listen(quint16 port) {
    return _server->listen(QHostAddress::LocalHost, port);
}

void LoopbackHttpServer::close() {
    _server->close();
    const QList<Connection*> connections = _connections;
    for (Connection* connection : connections)
        drop(connection);
}

bool LoopbackHttpServer::isListening() const {
    return _server->isListening();
}

quint16 LoopbackHttpServer::port() const {
    return _server->serverPort();
}

QString LoopbackHttpServer::errorString() const {
    return _server->errorString();
}

void LoopbackHttpServer::accept() {
    while (QTcpSocket* socket = _server->nextPendingConnection()) {
        if (_connections.size() >= _limits.maxConnections) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        auto* connection = new Connection;
        connection->socket = socket;
        connection->idle = new QTimer(socket);
        connection->idle->setSingleShot(true);
        connection->idle->setInterval(_limits.idleTimeout);
        _connections.append(connection);
        QObject::connect(connection->idle, &QTimer::timeout, this, [this, connection] {
            guarded(QStringLiteral("LoopbackHttpServer::idle"), [this, connection] { drop(connection); });
        });
        QObject::connect(socket, &QTcpSocket::readyRead, this, [this, connection] {
            guarded(QStringLiteral("LoopbackHttpServer::read"), [this, connection] { readFrom(connection); });
        });
        QObject::connect(socket, &QTcpSocket::disconnected, this, [this, connection] {
            guarded(QStringLiteral("LoopbackHttpServer::disconnected"), [this, connection] { drop(connection); });
        });
        connection->idle->start();
        if (socket->bytesAvailable() > 0)
            readFrom(connection);
    }
}

void LoopbackHttpServer::readFrom(Connection* connection) {
    if (connection->closing) {
        connection->socket->readAll();
        return;
    }
    connection->buffer += connection->socket->readAll();
    connection->idle->start();
    for (;;) {
        if (!connection->head) {
            const qsizetype end = connection->buffer.indexOf(kHeadEnd);
            if (end < 0) {
                if (connection->buffer.size() > _limits.maxHeaderBytes)
                    refuse(connection, 431);
                return;
            }
            if (end + kHeadEnd.size() > _limits.maxHeaderBytes) {
                refuse(connection, 431);
                return;
            }
            Head head = parseHead(connection->buffer.left(end));
            if (head.refusal != 0) {
                refuse(connection, head.refusal);
                return;
            }
            if (head.bodyLength > _limits.maxBodyBytes) {
                refuse(connection, 413);
                return;
            }
            connection->buffer.remove(0, end + kHeadEnd.size());
            connection->head = std::move(head);
        }
        if (connection->buffer.size() < connection->head->bodyLength)
            return;

        Head head = std::move(*connection->head);
        connection->head.reset();
        head.request.body = connection->buffer.left(head.bodyLength);
        connection->buffer.remove(0, head.bodyLength);

        LoopbackHttpResponse response;
        try {
            response = _handler(head.request);
        } catch (...) {
            reportException(std::current_exception(), QStringLiteral("LoopbackHttpServer::handler"));
            response = {.status = 500};
        }
        // The handler may have closed the server, and this connection with it.
        if (!_connections.contains(connection))
            return;
        respond(connection, response, head.keepAlive);
        if (!head.keepAlive || connection->buffer.isEmpty())
            return;
    }
}

void LoopbackHttpServer::respond(Connection* connection, const LoopbackHttpResponse& response, bool keepOpen) {
    QByteArray bytes = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + reasonOf(response.status) +
                       "\r\nContent-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    if (!response.body.isEmpty() && !response.contentType.isEmpty())
        bytes += "Content-Type: " + response.contentType + "\r\n";
    if (!keepOpen)
        bytes += "Connection: close\r\n";
    bytes += "\r\n" + response.body;
    connection->socket->write(bytes);
    connection->idle->start();
    if (!keepOpen) {
        connection->closing = true;
        connection->buffer.clear();
        // Leaves once what was written has gone out.
        connection->socket->disconnectFromHost();
    }
}

void LoopbackHttpServer::refuse(Connection* connection, int status) {
    respond(connection, {.status = status}, false);
}

void LoopbackHttpServer::drop(Connection* connection) {
    if (!_connections.removeOne(connection))
        return;
    QTcpSocket* socket = connection->socket;
    socket->disconnect(this);
    connection->idle->stop();
    socket->abort();
    socket->deleteLater();
    delete connection;
}

}  // namespace kestrova
