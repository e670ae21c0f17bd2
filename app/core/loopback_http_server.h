#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>

#include <chrono>
#include <functional>

class QTcpServer;
class QTcpSocket;

namespace kestrova {

// One request as it arrived, its body read whole.
struct LoopbackHttpRequest {
    QByteArray method;
    QByteArray target;  // as sent: the path with its query
    QByteArray path;    // the target without the query
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;

    // By case-insensitive name; empty when absent.
    QByteArray header(const QByteArray& name) const;
    bool hasHeader(const QByteArray& name) const;
};

struct LoopbackHttpResponse {
    int status = 200;
    QByteArray body;
    QByteArray contentType;  // sent only with a body
};

// A small HTTP/1.1 server for programs on this machine: it binds 127.0.0.1 only, reads bodies
// declared by Content-Length (no chunks), and keeps a hostile or broken peer from costing more
// than the limits below. Each complete request is handed to the handler in arrival order and
// answered before the next one on that connection is read.
class LoopbackHttpServer : public QObject {
    Q_OBJECT
public:
    struct Limits {
        qint64 maxBodyBytes = 1024 * 1024;  // larger bodies get 413 and the connection closes
        int maxHeaderBytes = 16 * 1024;     // the request line and headers together
        int maxConnections = 16;            // further connections are closed at once
        std::chrono::milliseconds idleTimeout{10000};
    };
    using Handler = std::function<LoopbackHttpResponse(const LoopbackHttpRequest&)>;

    explicit LoopbackHttpServer(Handler handler, QObject* parent = nullptr);
    LoopbackHttpServer(Handler handler, Limits limits, QObject* parent = nullptr);
    ~LoopbackHttpServer() override;

    // Port 0 takes a free one. False when the port cannot be bound.
    bool listen(quint16 port);
    // Stops listening and drops every open connection at once.
    void close();
    bool isListening() const;
    quint16 port() const;
    QString errorString() const;
    int connectionCount() const { return int(_connections.size()); }

    // A request line and headers as read, without the blank line that ends them.
    struct Head {
        LoopbackHttpRequest request;  // without its body
        qint64 bodyLength = 0;
        bool keepAlive = true;
        int refusal = 0;  // the status that refuses the request; 0 when it is acceptable
    };
    static Head parseHead(const QByteArray& text);

private:
    struct Connection;

    void accept();
    void readFrom(Connection* connection);
    void respond(Connection* connection, const LoopbackHttpResponse& response, bool keepOpen);
    void refuse(Connection* connection, int status);
    void drop(Connection* connection);

    Handler _handler;
    Limits _limits;
    QTcpServer* _server;
    QList<Connection*> _connections;
};

}  // namespace kestrova
