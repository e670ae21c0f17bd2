#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>

#include <atomic>
#include <thread>

namespace kestrova::testing {

// One HTTP reply as a raw peer read it.
struct RawReply {
    int status = 0;  // 0: the connection closed without a reply
    QByteArray head;
    QByteArray body;
};

// A peer of a local HTTP server that writes raw bytes, for what a well-behaved client never does:
// a head in pieces (slow heads), requests piled up without reading the replies (pipelining
// without reading), a half-close after the request. Over a real loopback socket.
class RawHttpPeer {
public:
    // `receiveBuffer` > 0 keeps the system's buffer for replies that small until the first read: a
    // peer that does not read then fills it soon.
    explicit RawHttpPeer(quint16 port, int receiveBuffer = 0);

    bool connected() const { return _connected; }
    void write(const QByteArray& bytes);
    // Hands the bytes to the system at once, without a turn of the event loop.
    void writeNow(const QByteArray& bytes);
    // Waits until the system has taken everything written.
    bool flush();
    // Ends the sending side (a half-close): the server sees the end of the request stream, and
    // can still answer.
    void halfClose();

    // The next reply, or status 0 when the server closes first.
    RawReply read();
    bool waitClosed();
    bool isClosed() const { return _socket.state() == QAbstractSocket::UnconnectedState; }
    // Bytes written and not yet taken by the system: the server has stopped reading.
    qint64 unsentBytes() const { return _socket.bytesToWrite(); }

private:
    bool take(RawReply& reply);

    QTcpSocket _socket;
    QByteArray _buffer;
    bool _connected = false;
    bool _smallBuffer = false;
};

// A client on a blocking socket of its own, usable from any thread: the game posting while the
// thread of the server under test runs its event loop.
class BlockingHttpPeer {
public:
    explicit BlockingHttpPeer(quint16 port);
    ~BlockingHttpPeer();
    BlockingHttpPeer(const BlockingHttpPeer&) = delete;
    BlockingHttpPeer& operator=(const BlockingHttpPeer&) = delete;

    // Writes the request and reads its reply: status 0 when the server closed or reset the
    // connection first.
    RawReply exchange(const QByteArray& request);

private:
    int _socket = -1;
    QByteArray _buffer;
};

// Another program on this machine opening connections to `port` as fast as the system lets it, on
// a thread of its own, each one sending `firstBytes` (nothing, or a head that never ends) and
// holding its place; it keeps its last `held` open. Stops when destroyed.
class ConnectionFlood {
public:
    ConnectionFlood(quint16 port, int held, QByteArray firstBytes = {});
    ~ConnectionFlood();

    int opened() const { return _opened; }

private:
    std::atomic<bool> _stop = false;
    std::atomic<int> _opened = 0;
    std::thread _thread;
};

// A request line, headers and body as one POST.
QByteArray rawPost(const QByteArray& path, const QByteArray& body, const QByteArray& extraHeaders = {});

// A WebSocket server written by hand on 127.0.0.1, for what a well-behaved server never does. It
// answers every opening handshake, counts them and records the close code of each close frame
// the client sends; then, after each handshake, it does what it was told.
class HostileRealtimeServer : public QObject {
    Q_OBJECT
public:
    enum class Behaviour {
        stay,             // keeps the connection open and quiet
        acceptThenClose,  // closes the connection at once
        pongThenClose,    // writes a "pong" nobody asked for, then closes the connection
        hugeMessage,      // one text frame announcing `hugeBytes`, written only as fast as it is read
        deaf,             // reads nothing more: what the client writes waits in its socket
        pingFlood,        // pings as fast as the client reads them, and reads nothing more (not the pongs)
    };

    explicit HostileRealtimeServer(Behaviour behaviour, qint64 hugeBytes = 0, QObject* parent = nullptr);
    ~HostileRealtimeServer() override;

    QString url() const;
    int handshakes() const { return _handshakes; }
    const QList<int>& closeCodes() const { return _closeCodes; }
    // Payload bytes of the huge frame handed to the sockets so far.
    qint64 hugeBytesSent() const { return _hugeSent; }
    // Connections the server still holds open.
    int openConnections() const { return int(_peers.size()); }
    // Pings handed to the sockets so far.
    qint64 pingsSent() const { return _pings; }

Q_SIGNALS:
    void handshakeDone();
    void closeFrameReceived(int code);

private:
    struct Peer;
    void onReadyRead(Peer& peer);
    void pump(Peer& peer);

    QTcpServer _server;
    Behaviour _behaviour;
    qint64 _hugeBytes;
    QList<Peer*> _peers;
    int _handshakes = 0;
    QList<int> _closeCodes;
    qint64 _hugeSent = 0;
    qint64 _pings = 0;
};

}  // namespace kestrova::testing
