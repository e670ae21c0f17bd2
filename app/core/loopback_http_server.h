#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

class QTcpServer;
class QTcpSocket;

namespace kestrova {

class Clock;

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
    // Runs once the reply has been handed to the system, or its connection has ended: what the
    // request brought about that its peer need not wait for.
    std::function<void()> afterReply;
};

// What a hostile or broken peer may cost the server.
struct LoopbackHttpLimits {
    qint64 maxBodyBytes = 1024 * 1024;  // larger bodies get 413 and the connection closes
    int maxHeaderBytes = 16 * 1024;     // the request line and headers together
    // When full, a newcomer takes the place of a peer that was never answered (one that never sent
    // a whole head first) before that of one that was, the longest waiting first: a peer that holds
    // every place cannot lock anybody out, nor push out the kept connection of one that posts.
    int maxConnections = 16;
    // From a request's first byte to its whole body, however the bytes trickle in; also the time a
    // peer has to take its replies, and to go after the last one.
    std::chrono::milliseconds requestTimeout{5000};
    // Between requests.
    std::chrono::milliseconds idleTimeout{10000};
    // Replies written but not yet taken by the peer: above this nothing more is read from it.
    qint64 maxUnsentBytes = 64 * 1024;
};

// One connection's side of the exchange, apart from its socket: the peer's bytes go in as they
// come, whole requests come out in order, and it says when to stop reading and when to close.
// LoopbackHttpServer runs one per socket; the fuzz target runs it on bytes alone.
class LoopbackConnection {
public:
    // A request line and headers as read, without the blank line that ends them.
    struct Head {
        LoopbackHttpRequest request;  // without its body
        qint64 bodyLength = 0;
        bool keepAlive = true;
        int refusal = 0;  // the status that refuses the request; 0 when it is acceptable
    };
    static Head parseHead(QByteArrayView text);

    // What the buffered bytes make.
    struct Step {
        enum class Kind {
            wait,     // nothing whole yet: read more from the peer, if it has more
            stalled,  // the peer has not taken enough of its replies: read nothing until it does
            request,  // `request` is whole: answer it, then close unless `keepAlive`
            refusal,  // answer `status` and close: nothing after it is read
            closing,  // answered for the last time: whatever comes is dropped
        };
        Kind kind = Kind::wait;
        LoopbackHttpRequest request;
        bool keepAlive = true;
        int status = 0;
    };

    // What the connection is doing, for its deadline: each change of phase, and each new request,
    // starts a new deadline; bytes that trickle in do not.
    enum class Phase { idle, request, stalled, closing };

    explicit LoopbackConnection(const LoopbackHttpLimits& limits) : _limits(limits) {}

    // Bytes from the peer; take them only after next() said `wait`.
    void received(QByteArray bytes);
    // The next thing to do, given the reply bytes still waiting to reach the peer.
    Step next(qint64 unsentBytes);
    // After a reply that closes the connection.
    void close();

    Phase phase() const { return _phase; }
    // Counts the changes of phase and the requests handed out, so that a deadline can tell when
    // to start again.
    quint64 turn() const { return _turn; }
    qsizetype bufferedBytes() const { return _buffer.size() - _consumed; }
    // Whether the peer has ever sent a whole request line and headers: one that has not may be
    // a connection opened only to hold a place.
    bool sentAHead() const { return _sentAHead; }

    // The bytes of a reply.
    static QByteArray replyBytes(const LoopbackHttpResponse& response, bool keepOpen);

private:
    void setPhase(Phase phase);
    QByteArrayView pending() const { return QByteArrayView(_buffer).sliced(_consumed); }

    LoopbackHttpLimits _limits;
    QByteArray _buffer;
    qsizetype _consumed = 0;    // the front of `_buffer` already handed out
    std::optional<Head> _head;  // of the request whose body is awaited
    Phase _phase = Phase::idle;
    quint64 _turn = 0;
    bool _sentAHead = false;
};

// A small HTTP/1.1 server for programs on this machine: it binds 127.0.0.1 only, reads bodies
// declared by Content-Length (no chunks), and keeps a hostile or broken peer from costing more
// than its limits. Each complete request is handed to the handler in arrival order and answered
// before the next one on that connection is read.
class LoopbackHttpServer : public QObject {
    Q_OBJECT
public:
    using Limits = LoopbackHttpLimits;
    using Head = LoopbackConnection::Head;
    using Handler = std::function<LoopbackHttpResponse(const LoopbackHttpRequest&)>;

    explicit LoopbackHttpServer(Handler handler, QObject* parent = nullptr);
    // Deadlines run on `clock`, which must outlive the server.
    LoopbackHttpServer(Handler handler, Limits limits, Clock& clock, QObject* parent = nullptr);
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
    // How many connections are in `phase`: idle, part way through a request, waiting for their
    // peer to take its replies, or closing.
    int connectionsIn(LoopbackConnection::Phase phase) const;
    // Reply bytes written to all connections and not yet taken by their peers.
    qint64 unsentBytes() const;

    static Head parseHead(QByteArrayView text) { return LoopbackConnection::parseHead(text); }

private:
    struct Connection;

    void accept();
    void serve(Connection* connection);
    // False when the connection ended meanwhile.
    bool write(Connection* connection, const LoopbackHttpResponse& response, bool keepOpen);
    void followDeadline(Connection* connection);
    void onDeadline(Connection* connection);
    void drop(Connection* connection);
    void makeRoom();
    Connection* firstToGo() const;

    Handler _handler;
    Limits _limits;
    Clock& _clock;
    QTcpServer* _server;
    QList<Connection*> _connections;
    quint64 _turns = 0;   // orders the connections' phases by when they began
    quint64 _opened = 0;  // orders the connections by when they were accepted
};

}  // namespace kestrova
