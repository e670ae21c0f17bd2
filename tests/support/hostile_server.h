#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QTcpServer>

#include <chrono>

class QTcpSocket;
class QWidget;

namespace kestrova::testing {

// How a hostile reply marks the end of its body.
enum class Framing {
    Length,   // Content-Length: the real length, or `HostileReply::declaredLength`
    Chunked,  // Transfer-Encoding: chunked, ended by the last chunk
    Close,    // no length at all: the body ends when the connection closes
};

// One answer of the hostile server: status and headers, then `body` (whole, or one byte every
// `dripInterval`), then `floodBytes` of `floodUnit` repeated as fast as the peer reads.
struct HostileReply {
    int status = 200;
    QByteArray contentType = "application/json";
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    Framing framing = Framing::Length;
    qint64 declaredLength = -1;                 // Length only: announce this instead of the real length
    std::chrono::milliseconds dripInterval{0};  // > 0: the body one byte at a time
    QByteArray floodUnit = "x";
    qint64 floodBytes = 0;  // -1: until the peer goes away
    bool keepOpen = false;  // after the body: neither end the reply nor close (a stream that goes quiet)

    static HostileReply json(QByteArray body, int status = 200);
    // An empty reply that sends the client to `location` (307 and 308 keep the method and body).
    static HostileReply redirect(const QString& location, int status = 307);
    // Valid JSON of `depth` nested lists: "[[[…]]]".
    static HostileReply nested(int depth);
    // `bytes` of `unit` repeated (-1: without end). With Length the whole flood is announced.
    static HostileReply flood(qint64 bytes, Framing framing = Framing::Chunked, QByteArray unit = "x");
    // `body` one byte every `interval`.
    static HostileReply drip(QByteArray body, std::chrono::milliseconds interval, Framing framing = Framing::Length);
};

// A request as the hostile server read it.
struct HostileRequest {
    QByteArray method;
    QString target;  // path and query as sent
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;

    QString path() const;  // without the query
    // Header value by case-insensitive name; empty when absent.
    QByteArray header(const QByteArray& name) const;
};

// A misbehaving HTTP/1.1 server on 127.0.0.1 over real sockets, for tests of what the client
// does with a hostile peer. It reads each request whole (headers and a Content-Length body),
// records it and answers from its routes (unknown paths get 404), one request per connection.
// Two servers are two origins: redirect from one to the other to test cross-origin redirects.
class HostileServer : public QObject {
    Q_OBJECT
public:
    // Listens at once on a free port; throws when it cannot.
    explicit HostileServer(QObject* parent = nullptr);
    ~HostileServer() override;

    quint16 port() const { return _server.serverPort(); }
    QString baseUrl() const;                 // "http://127.0.0.1:<port>"
    QString url(const QString& path) const;  // baseUrl() + path

    // Any method to `path` (the query ignored) gets `reply`; a later call for a path replaces it.
    void on(const QString& path, HostileReply reply);

    const QList<HostileRequest>& requests() const { return _requests; }
    // Body bytes handed to the sockets so far, over every connection (drip and flood included).
    // The flood is written only as the peer reads it, so this stays near what the peer took.
    qint64 bodyBytesSent() const { return _bodyBytesSent; }
    int openConnections() const { return _connections.size(); }

Q_SIGNALS:
    void requestReceived(const HostileRequest& request);
    // A connection is gone, closed by either side.
    void connectionClosed();

private:
    struct Connection;

    void onReadyRead(QTcpSocket* socket);
    void answer(Connection& connection);
    void pump(Connection& connection);
    void writeBody(Connection& connection, const QByteArray& bytes);
    void finish(Connection& connection);

    QTcpServer _server;
    QHash<QString, HostileReply> _routes;
    QList<HostileRequest> _requests;
    QHash<QTcpSocket*, Connection*> _connections;
    qint64 _bodyBytesSent = 0;
};

// A name from outside that markup would turn into pictures: one from a file on disk (300 x 300)
// and one from a server on loopback that counts who asks. Shown as text, it is one line of its own
// characters and nothing is fetched.
class MarkupProbe : public QObject {
    Q_OBJECT
public:
    explicit MarkupProbe(QObject* parent = nullptr);
    ~MarkupProbe() override;

    QString name() const { return _name; }
    // Connections the server took.
    int requests() const { return _requests; }
    // Empty when every label under `root` that holds name() shows it as written (plain text, a
    // line high) and at least one does; otherwise what is wrong.
    QString shownAsText(const QWidget* root) const;

private:
    QTcpServer _server;
    QString _folder;
    QString _name;
    int _requests = 0;
};

// Addresses from outside that no link opens and no picture is fetched from: a file, a script, a
// program, an address without a host, the app's own scheme, a bare path, a share of another
// machine, a document in the address itself. Every reader of an outside address refuses them all.
struct HostileAddress {
    const char* what;
    QString address;
};
const QList<HostileAddress>& hostileAddresses();

}  // namespace kestrova::testing
