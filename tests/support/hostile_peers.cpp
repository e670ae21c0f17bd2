/*
 * Test peers that misbehave toward servers under test, plus one misbehaving WebSocket server.
 * RawHttpPeer drives a QTcpSocket through the event loop with QTest::qWaitFor; BlockingHttpPeer
 * uses a plain blocking descriptor from any thread; ConnectionFlood opens loopback connections on
 * its own thread. Both HTTP peers cut one reply at a time off a growing buffer with takeReply, so
 * bytes of a following reply wait for the next call. HostileRealtimeServer keeps one Peer per
 * socket, parses the handshake and client frames in onReadyRead, and its pump tops up outgoing
 * floods whenever written bytes drain.
 */
#include "hostile_peers.h"

#include "backstop.h"

#include <QCryptographicHash>
#include <QTest>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <deque>
#include <stdexcept>

namespace kestrova::testing {

namespace {

// Takes the first whole reply off the front of `buffer`.
bool takeReply(QByteArray& buffer, RawReply& reply) {
    // Nothing is taken until the blank line ending the head has arrived; the buffer then stays as
    // it was so later bytes can complete it.
    const qsizetype end = buffer.indexOf("\r\n\r\n");
    if (end < 0)
        return false;
    const QByteArray head = buffer.left(end);
    qsizetype length = 0;
    // Any header line starting "content-length:" in any case sets the length, the last one
    // winning; that prefix is 15 characters, hence mid(15), and trimmed also drops the line's
    // trailing '\r'. Without the header the body is taken as empty.
    for (const QByteArray& line : head.split('\n')) {
        if (line.toLower().startsWith("content-length:"))
            length = line.mid(15).trimmed().toLongLong();
    }
    // The whole body must be there too, or the buffer stays untouched: with end 40 and length 10,
    // at least 54 bytes are needed.
    if (buffer.size() < end + 4 + length)
        return false;
    reply.head = head;
    // The status digits follow "HTTP/1.1 ": for "HTTP/1.1 404 Not Found", mid(9, 3) is "404".
    reply.status = head.mid(9, 3).toInt();
    reply.body = buffer.mid(end + 4, length);
    // Only this reply's bytes are removed, so those of a pipelined next reply wait for the next
    // call.
    buffer.remove(0, end + 4 + length);
    return true;
}

sockaddr_in loopback(quint16 port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// A blocking socket connected to the port, or -1.
int connectedSocket(quint16 port) {
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    // Both timeouts are whole seconds of the backstop, so a server that never answers ends a
    // blocking send or recv with an error instead of hanging the thread.
    timeval wait{kBackstopMs / 1000, 0};
    ::setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    ::setsockopt(socket, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
    const sockaddr_in address = loopback(port);
    // A refused connection closes the socket and gives -1; exchange then returns status 0 without
    // touching it.
    if (::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(socket);
        return -1;
    }
    return socket;
}

}  // namespace

RawHttpPeer::RawHttpPeer(quint16 port, int receiveBuffer) {
    if (receiveBuffer > 0)
        _socket.setReadBufferSize(1);  // Qt takes no more than this off the system's buffer
    _socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    // connectToHost is asynchronous; this spins the event loop until connected or the backstop
    // expires, and connected() reports which.
    _connected = QTest::qWaitFor([this] { return _socket.state() == QAbstractSocket::ConnectedState; }, kBackstopMs);
    if (_connected && receiveBuffer > 0) {
        // Set after the connection, this also stops the system from growing the buffer by itself.
        const int size = receiveBuffer;
        ::setsockopt(int(_socket.socketDescriptor()), SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
        _smallBuffer = true;
    }
}

void RawHttpPeer::write(const QByteArray& bytes) {
    // Only queued in Qt's buffer; it reaches the system when the event loop runs, for instance
    // inside flush or read.
    _socket.write(bytes);
}

void RawHttpPeer::writeNow(const QByteArray& bytes) {
    _socket.write(bytes);
    _socket.flush();
}

bool RawHttpPeer::flush() {
    // True only when everything has left; a socket that closes with bytes still queued ends the
    // wait early and gives false.
    return QTest::qWaitFor([this] { return _socket.bytesToWrite() == 0 || isClosed(); }, kBackstopMs) &&
           _socket.bytesToWrite() == 0;
}

void RawHttpPeer::halfClose() {
    // shutdown acts on the descriptor under Qt, so bytes still in Qt's buffer are pushed out
    // first, or they would be left behind the closed side.
    flush();
    ::shutdown(int(_socket.socketDescriptor()), SHUT_WR);
}

RawReply RawHttpPeer::read() {
    // From the first read on, a peer that reads takes what comes at full speed.
    if (_smallBuffer) {
        _smallBuffer = false;
        // 0 lifts Qt's cap on its read buffer, and the system buffer grows to 4 MiB, so a large
        // reply is not held back.
        _socket.setReadBufferSize(0);
        const int size = 4 * 1024 * 1024;
        ::setsockopt(int(_socket.socketDescriptor()), SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
    }
    RawReply reply;
    (void)QTest::qWaitFor(
        [&] {
            // Each pass moves what arrived into _buffer and stops at a whole reply or a close; a
            // timeout simply falls through.
            _buffer += _socket.readAll();
            return take(reply) || isClosed();
        },
        kBackstopMs);
    // A close can land together with the last bytes of a reply; this final read and take catch
    // them, and status stays 0 only if no whole reply is there.
    _buffer += _socket.readAll();
    if (reply.status == 0)
        take(reply);
    return reply;
}

bool RawHttpPeer::waitClosed() {
    return QTest::qWaitFor(
        [this] {
            // Keeps moving what arrives into _buffer while waiting, so a later read() can still
            // parse what the server sent before closing.
            _buffer += _socket.readAll();
            return isClosed();
        },
        kBackstopMs);
}

bool RawHttpPeer::take(RawReply& reply) {
    return takeReply(_buffer, reply);
}

// _socket is -1 when the connection failed; every exchange then returns status 0.
BlockingHttpPeer::BlockingHttpPeer(quint16 port) : _socket(connectedSocket(port)) {}

BlockingHttpPeer::~BlockingHttpPeer() {
    if (_socket >= 0)
        ::close(_socket);
}

RawReply BlockingHttpPeer::exchange(const QByteArray& request) {
    RawReply reply;
    if (_socket < 0)
        return reply;
    for (qsizetype at = 0; at < request.size();) {
        // send may take only part of the request, so the loop resumes at the byte it stopped at.
        // MSG_NOSIGNAL turns a write to a closed connection into an error rather than a SIGPIPE
        // that would end the test process.
        const ssize_t sent = ::send(_socket, request.constData() + at, size_t(request.size() - at), MSG_NOSIGNAL);
        if (sent <= 0)
            return reply;
        at += sent;
    }
    char block[4096];
    // Receives in 4 KiB blocks until one whole reply is buffered; a close, reset or receive
    // timeout returns the empty reply. Bytes past that reply stay in _buffer for the next
    // exchange.
    while (!takeReply(_buffer, reply)) {
        const ssize_t got = ::recv(_socket, block, sizeof block, 0);
        if (got <= 0)
            return reply;
        _buffer.append(block, got);
    }
    return reply;
}

ConnectionFlood::ConnectionFlood(quint16 port, int held, QByteArray firstBytes)
    : _thread([this, port, held, firstBytes] {
          // Sockets in order of opening, so the oldest is closed first once more than `held` are
          // open.
          std::deque<int> open;
          const sockaddr_in address = loopback(port);
          while (!_stop) {
              // Not blocking, so that a full queue of the server's holds the flood only briefly.
              const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
              ::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address);
              // Waits up to 100 ms for the connection to become writable; SO_ERROR 0 then means it
              // connected.
              pollfd ready{socket, POLLOUT, 0};
              int failure = 1;
              socklen_t size = sizeof failure;
              if (::poll(&ready, 1, 100) == 1 && ::getsockopt(socket, SOL_SOCKET, SO_ERROR, &failure, &size) == 0 &&
                  failure == 0) {
                  // Only completed connections count in opened() and get firstBytes, sent once
                  // with the result ignored.
                  ++_opened;
                  if (!firstBytes.isEmpty())
                      (void)::send(socket, firstBytes.constData(), size_t(firstBytes.size()), MSG_NOSIGNAL);
              }
              // Every socket, connected or not, takes a place among the held ones: with held 3,
              // after the fifth attempt sockets three to five stay open.
              open.push_back(socket);
              if (int(open.size()) > held) {
                  ::close(open.front());
                  open.pop_front();
              }
          }
          for (const int socket : open)
              ::close(socket);
      }) {}

ConnectionFlood::~ConnectionFlood() {
    // The thread checks _stop once per attempt, so join waits about one 100 ms poll at most; the
    // thread closes every held socket before it ends.
    _stop = true;
    _thread.join();
}

QByteArray rawPost(const QByteArray& path, const QByteArray& body, const QByteArray& extraHeaders) {
    return "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: " + QByteArray::number(body.size()) +
           "\r\n" + extraHeaders + "\r\n" + body;
}

namespace {

// pump stops refilling once this much waits unsent in a socket, so the server holds only about
// this much of a huge frame or a ping flood at a time.
constexpr qint64 kHugeHighWater = 256 * 1024;
// The huge frame's payload is written as copies of this block, the last one cut short.
const QByteArray kHugeBlock(64 * 1024, 'x');

}  // namespace

// One connection's state, owned through _peers and deleted on disconnect or in the destructor;
// received keeps unparsed bytes across readyRead calls.
struct HostileRealtimeServer::Peer {
    QTcpSocket* socket = nullptr;
    QByteArray received;
    bool upgraded = false;
    bool hugeStarted = false;
    bool deaf = false;
    bool flooding = false;
    qint64 hugeLeft = 0;
};

HostileRealtimeServer::HostileRealtimeServer(Behaviour behaviour, qint64 hugeBytes, QObject* parent)
    : QObject(parent), _behaviour(behaviour), _hugeBytes(hugeBytes) {
    connect(&_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = _server.nextPendingConnection()) {
            // The lambdas capture this raw Peer pointer, which stays valid until the disconnected
            // handler deletes it.
            auto* peer = new Peer{socket};
            _peers.append(peer);
            connect(socket, &QTcpSocket::readyRead, this, [this, peer] { onReadyRead(*peer); });
            connect(socket, &QTcpSocket::bytesWritten, this, [this, peer] { pump(*peer); });
            connect(socket, &QTcpSocket::disconnected, this, [this, peer] {
                // Leaving _peers lowers openConnections(); the socket itself is deleted later
                // because its signal is still being emitted.
                _peers.removeOne(peer);
                peer->socket->deleteLater();
                delete peer;
            });
        }
    });
    // Port 0 lets the system choose a free port, which url() reads back.
    if (!_server.listen(QHostAddress::LocalHost, 0))
        throw std::runtime_error("hostile real-time server: cannot listen");
}

HostileRealtimeServer::~HostileRealtimeServer() {
    // The list is swapped out first, and each socket is disconnected from this before abort, since
    // abort can emit disconnected at once and the handler would delete the Peer a second time.
    for (Peer* peer : std::exchange(_peers, {})) {
        peer->socket->disconnect(this);
        peer->socket->abort();
        peer->socket->deleteLater();
        delete peer;
    }
}

QString HostileRealtimeServer::url() const {
    return QStringLiteral("ws://127.0.0.1:%1/").arg(_server.serverPort());
}

void HostileRealtimeServer::onReadyRead(Peer& peer) {
    // A deaf peer never reads again; with a one-byte read buffer the client's bytes stay in the
    // system's buffers.
    if (peer.deaf)
        return;
    peer.received += peer.socket->readAll();
    if (!peer.upgraded) {
        // The handshake waits for the whole head; bytes after it stay in received as the first
        // frames.
        const qsizetype end = peer.received.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        QByteArray key;
        for (const QByteArray& line : peer.received.left(end).split('\n'))
            if (line.toLower().startsWith("sec-websocket-key:"))
                key = line.mid(18).trimmed();
        peer.received.remove(0, end + 4);
        // The accept value is the base64 SHA-1 of the client's key with the protocol's fixed GUID
        // appended, as the WebSocket handshake requires.
        const QByteArray accept =
            QCryptographicHash::hash(key + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11", QCryptographicHash::Sha1).toBase64();
        peer.socket->write(
            "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
            "Sec-WebSocket-Accept: " +
            accept + "\r\n\r\n");
        peer.upgraded = true;
        ++_handshakes;
        Q_EMIT handshakeDone();
        if (_behaviour == Behaviour::pongThenClose)
            peer.socket->write(QByteArray("\x81\x06\"pong\"", 8));
        if (_behaviour == Behaviour::acceptThenClose || _behaviour == Behaviour::pongThenClose) {
            // flush hands the handshake and any pong to the system before the graceful close.
            peer.socket->flush();
            peer.socket->disconnectFromHost();
            return;
        }
        if (_behaviour == Behaviour::hugeMessage) {
            QByteArray header("\x81\x7f", 2);  // a final text frame with a 64-bit length
            // The length as eight big-endian bytes: 1 MiB gives 00 00 00 00 00 10 00 00.
            for (int shift = 56; shift >= 0; shift -= 8)
                header.append(char((_hugeBytes >> shift) & 0xff));
            peer.socket->write(header);
            // pump then writes the payload as writes drain; stay and hugeMessage fall through to
            // frame parsing below, so their close frames are still recorded.
            peer.hugeStarted = true;
            peer.hugeLeft = _hugeBytes;
            pump(peer);
        }
        if (_behaviour == Behaviour::deaf || _behaviour == Behaviour::pingFlood) {
            // Left in the kernel, what the client writes fills both sides' buffers and then waits
            // in the client's socket.
            peer.deaf = true;
            // Qt then takes at most one byte off the system's buffer.
            peer.socket->setReadBufferSize(1);
            // pingFlood sets flooding and pump starts the pings; plain deaf leaves it false, so
            // pump writes nothing.
            peer.flooding = _behaviour == Behaviour::pingFlood;
            pump(peer);
            return;
        }
    }
    // The client's frames: masked; only a close is looked at.
    for (;;) {
        // Whole frames are parsed off received in a loop, and an incomplete one waits for more
        // bytes; lengths 126 and 127 announce a 16-bit or a 64-bit length after the first two
        // bytes.
        const QByteArray& data = peer.received;
        if (data.size() < 2)
            return;
        const int opcode = data[0] & 0x0f;
        qint64 length = data[1] & 0x7f;
        qsizetype at = 2;
        if (length == 126) {
            if (data.size() < 4)
                return;
            length = (quint8(data[2]) << 8) | quint8(data[3]);
            at = 4;
        } else if (length == 127) {
            if (data.size() < 10)
                return;
            length = 0;
            for (int i = 0; i < 8; ++i)
                length = (length << 8) | quint8(data[2 + i]);
            at = 10;
        }
        // A client frame carries a 4-byte mask after its length; a 5-byte payload with a short
        // length needs 2 + 4 + 5 = 11 bytes.
        if (data.size() < at + 4 + length)
            return;
        const QByteArray mask = data.mid(at, 4);
        QByteArray payload = data.mid(at + 4, length);
        for (qsizetype i = 0; i < payload.size(); ++i)
            payload[i] = char(payload[i] ^ mask[i % 4]);
        peer.received.remove(0, at + 4 + length);
        if (opcode == 0x8) {
            // The close code is the first two payload bytes big-endian, so 03 E8 gives 1000; an
            // empty payload records 1005, no status received.
            const int code = payload.size() >= 2 ? (quint8(payload[0]) << 8) | quint8(payload[1]) : 1005;
            _closeCodes.append(code);
            Q_EMIT closeFrameReceived(code);
            // Answers with an empty close frame and closes; bytes after the client's close frame
            // are not parsed.
            peer.socket->write(QByteArray("\x88\x00", 2));
            peer.socket->disconnectFromHost();
            return;
        }
    }
}

void HostileRealtimeServer::pump(Peer& peer) {
    // 1024 copies of a ping frame with a four-byte payload, 6144 bytes in one write, counted as
    // 1024 pings.
    static const QByteArray kPings = QByteArray("\x89\x04ping", 6).repeated(1024);
    // Both loops stop at the high-water mark and resume when bytesWritten calls pump again, so
    // writes keep pace with the client's reading; a socket that leaves ConnectedState stops them.
    while (peer.flooding && peer.socket->state() == QAbstractSocket::ConnectedState &&
           peer.socket->bytesToWrite() < kHugeHighWater) {
        peer.socket->write(kPings);
        _pings += 1024;
    }
    while (peer.hugeStarted && peer.hugeLeft > 0 && peer.socket->state() == QAbstractSocket::ConnectedState &&
           peer.socket->bytesToWrite() < kHugeHighWater) {
        // hugeLeft counts down to 0: a 100 KiB payload goes as 64 KiB, then 36 KiB.
        const qint64 size = std::min<qint64>(peer.hugeLeft, kHugeBlock.size());
        peer.socket->write(kHugeBlock.constData(), size);
        peer.hugeLeft -= size;
        _hugeSent += size;
    }
}

}  // namespace kestrova::testing
