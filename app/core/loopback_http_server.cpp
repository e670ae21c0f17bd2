#include "core/loopback_http_server.h"

#include "core/clock.h"
#include "core/error_sink.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#ifdef Q_OS_WIN
#include <winsock2.h>
#else
#include <sys/socket.h>
#endif

#include <algorithm>
#include <memory>
#include <utility>

namespace kestrova {

namespace {

constexpr QByteArrayView kHeadEnd = "\r\n\r\n";

bool isTokenChar(char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return true;
    return QByteArrayView("!#$%&'*+-.^_`|~").contains(c);
}

bool isToken(QByteArrayView text) {
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), isTokenChar);
}

// Visible characters and spaces; a request target has no space.
bool isFieldText(QByteArrayView text, bool allowSpace) {
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u == 0x7f || (u < 0x20 && !(allowSpace && u == '\t')) || (u == ' ' && !allowSpace))
            return false;
    }
    return true;
}

QByteArrayView trimmed(QByteArrayView text) {
    while (!text.isEmpty() && (text.front() == ' ' || text.front() == '\t'))
        text = text.sliced(1);
    while (!text.isEmpty() && (text.back() == ' ' || text.back() == '\t'))
        text.chop(1);
    return text;
}

bool sameName(QByteArrayView a, QByteArrayView b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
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

std::int64_t microsNow(const Clock& clock) {
    return clock.now().microsecondsSinceEpoch();
}

// As much of `bytes` as the system takes at once without waiting; 0 when it takes none or fails
// (the socket's own write then meets the failure). Qt's own write arms and disarms a write
// notifier for every reply, each a wake-up of the thread's event loop.
qint64 sendNow(const QTcpSocket& socket, QByteArrayView bytes) {
    const qintptr descriptor = socket.socketDescriptor();
    if (descriptor < 0 || bytes.isEmpty())
        return 0;
#ifdef Q_OS_WIN
    const int sent = ::send(SOCKET(descriptor), bytes.data(), int(std::min<qsizetype>(bytes.size(), 1 << 30)), 0);
#else
    // The socket is non-blocking; a peer gone raises no signal.
    const ssize_t sent = ::send(int(descriptor), bytes.data(), size_t(bytes.size()), MSG_NOSIGNAL | MSG_DONTWAIT);
#endif
    return sent > 0 ? qint64(sent) : 0;
}

}  // namespace

QByteArray LoopbackHttpRequest::header(const QByteArray& name) const {
    for (const auto& [key, value] : headers) {
        if (sameName(key, name))
            return value;
    }
    return {};
}

bool LoopbackHttpRequest::hasHeader(const QByteArray& name) const {
    return std::any_of(headers.begin(), headers.end(),
                       [&](const auto& header) { return sameName(header.first, name); });
}

LoopbackConnection::Head LoopbackConnection::parseHead(QByteArrayView text) {
    Head head;
    // Every line but the last (whose CRLF the caller took) ends in CR.
    qsizetype at = 0;
    const auto nextLine = [&](QByteArrayView& line) {
        const qsizetype feed = text.indexOf('\n', at);
        if (feed < 0) {
            line = text.sliced(at);
            at = text.size() + 1;
            return true;
        }
        line = text.sliced(at, feed - at);
        at = feed + 1;
        if (!line.endsWith('\r'))
            return false;
        line.chop(1);
        return true;
    };

    QByteArrayView requestLine;
    if (!nextLine(requestLine)) {
        head.refusal = 400;
        return head;
    }
    const qsizetype firstSpace = requestLine.indexOf(' ');
    const qsizetype secondSpace = firstSpace < 0 ? -1 : requestLine.indexOf(' ', firstSpace + 1);
    const QByteArrayView method = firstSpace < 0 ? QByteArrayView() : requestLine.first(firstSpace);
    const QByteArrayView target =
        secondSpace < 0 ? QByteArrayView() : requestLine.sliced(firstSpace + 1, secondSpace - firstSpace - 1);
    const QByteArrayView version = secondSpace < 0 ? QByteArrayView() : requestLine.sliced(secondSpace + 1);
    if (!isToken(method) || !target.startsWith('/') || !isFieldText(target, false) ||
        (version != "HTTP/1.1" && version != "HTTP/1.0")) {
        head.refusal = 400;
        return head;
    }
    LoopbackHttpRequest& request = head.request;
    request.method = method.toByteArray();
    request.target = target.toByteArray();
    const qsizetype query = request.target.indexOf('?');
    request.path = query < 0 ? request.target : request.target.left(query);
    const bool http10 = version == "HTTP/1.0";

    std::optional<qint64> length;
    while (at <= text.size()) {
        QByteArrayView line;
        if (!nextLine(line)) {
            head.refusal = 400;
            return head;
        }
        const qsizetype colon = line.indexOf(':');
        // No folded lines, no space before the colon.
        if (colon <= 0 || !isToken(line.first(colon))) {
            head.refusal = 400;
            return head;
        }
        const QByteArrayView name = line.first(colon);
        const QByteArrayView value = trimmed(line.sliced(colon + 1));
        if (!isFieldText(value, true)) {
            head.refusal = 400;
            return head;
        }
        request.headers.append({name.toByteArray(), value.toByteArray()});
        if (sameName(name, "Content-Length")) {
            bool ok = value.size() <= 18 && !value.isEmpty() &&
                      std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; });
            const qint64 declared = ok ? value.toLongLong() : -1;
            if (!ok || (length && *length != declared)) {
                head.refusal = 400;
                return head;
            }
            length = declared;
        } else if (sameName(name, "Transfer-Encoding")) {
            head.refusal = 501;
            return head;
        }
    }
    head.bodyLength = length.value_or(0);
    const QByteArray connection = request.header("Connection").toLower();
    head.keepAlive = http10 ? connection == "keep-alive" : connection != "close";
    return head;
}

void LoopbackConnection::received(QByteArray bytes) {
    if (_phase == Phase::closing || bytes.isEmpty())
        return;
    if (_consumed > 0) {
        _buffer.remove(0, _consumed);
        _consumed = 0;
    }
    // Mostly a whole request into an empty buffer: taken as it is, not copied.
    if (_buffer.isEmpty())
        _buffer = std::move(bytes);
    else
        _buffer.append(bytes);
}

void LoopbackConnection::setPhase(Phase phase) {
    if (phase == _phase)
        return;
    _phase = phase;
    ++_turn;
}

void LoopbackConnection::close() {
    setPhase(Phase::closing);
    _buffer.clear();
    _consumed = 0;
    _head.reset();
}

LoopbackConnection::Step LoopbackConnection::next(qint64 unsentBytes) {
    Step step;
    const auto refuse = [&](int status) {
        close();
        step.kind = Step::Kind::refusal;
        step.status = status;
        return step;
    };
    if (_phase == Phase::closing) {
        step.kind = Step::Kind::closing;
        return step;
    }
    if (unsentBytes > _limits.maxUnsentBytes) {
        setPhase(Phase::stalled);
        step.kind = Step::Kind::stalled;
        return step;
    }
    if (!_head) {
        const QByteArrayView bytes = pending();
        if (bytes.isEmpty()) {
            setPhase(Phase::idle);
            return step;
        }
        const qsizetype end = bytes.indexOf(kHeadEnd);
        if (end < 0) {
            if (bytes.size() > _limits.maxHeaderBytes)
                return refuse(431);
            setPhase(Phase::request);
            return step;
        }
        if (end + kHeadEnd.size() > _limits.maxHeaderBytes)
            return refuse(431);
        Head head = parseHead(bytes.first(end));
        if (head.refusal != 0)
            return refuse(head.refusal);
        if (head.bodyLength > _limits.maxBodyBytes)
            return refuse(413);
        _consumed += end + kHeadEnd.size();
        _head = std::move(head);
        _sentAHead = true;
    }
    if (bufferedBytes() < _head->bodyLength) {
        setPhase(Phase::request);
        return step;
    }
    step.kind = Step::Kind::request;
    step.request = std::move(_head->request);
    if (_head->bodyLength > 0 && bufferedBytes() == _head->bodyLength) {
        // The body ends the buffer: the buffer itself becomes the body, its front dropped
        // without a copy.
        step.request.body = std::exchange(_buffer, {});
        step.request.body.remove(0, _consumed);
        _consumed = 0;
    } else {
        step.request.body = pending().first(_head->bodyLength).toByteArray();
        _consumed += _head->bodyLength;
    }
    step.keepAlive = _head->keepAlive;
    _head.reset();
    if (bufferedBytes() == 0) {
        _buffer.clear();
        _consumed = 0;
    }
    // A new turn either way: an idle stretch, or the next request, with a deadline of its own.
    _phase = bufferedBytes() == 0 ? Phase::idle : Phase::request;
    ++_turn;
    return step;
}

QByteArray LoopbackConnection::replyBytes(const LoopbackHttpResponse& response, bool keepOpen) {
    if (response.status == 200 && response.body.isEmpty() && keepOpen)
        return QByteArrayLiteral("HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n");
    QByteArray bytes = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + reasonOf(response.status) +
                       "\r\nContent-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    if (!response.body.isEmpty() && !response.contentType.isEmpty())
        bytes += "Content-Type: " + response.contentType + "\r\n";
    if (!keepOpen)
        bytes += "Connection: close\r\n";
    bytes += "\r\n" + response.body;
    return bytes;
}

struct LoopbackHttpServer::Connection {
    explicit Connection(const Limits& limits) : exchange(limits) {}

    QTcpSocket* socket = nullptr;  // a child of the server object
    LoopbackConnection exchange;
    std::unique_ptr<ClockTimer> timer;
    std::int64_t deadline = 0;    // clock micros: the connection goes when this passes
    std::int64_t armedUntil = 0;  // when the running timer fires
    quint64 turn = ~quint64(0);   // the exchange's turn the deadline was set for
    quint64 since = 0;            // orders connections by when their current phase began
    quint64 opened = 0;           // orders connections by when they were accepted
    bool answered = false;        // a request of its peer has been answered
};

LoopbackHttpServer::LoopbackHttpServer(Handler handler, QObject* parent)
    : LoopbackHttpServer(std::move(handler), Limits{}, Clock::system(), parent) {}

LoopbackHttpServer::LoopbackHttpServer(Handler handler, Limits limits, QObject* parent)
    : LoopbackHttpServer(std::move(handler), limits, Clock::system(), parent) {}

LoopbackHttpServer::LoopbackHttpServer(Handler handler, Limits limits, Clock& clock, QObject* parent)
    : QObject(parent), _handler(std::move(handler)), _limits(limits), _clock(clock), _server(new QTcpServer(this)) {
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

int LoopbackHttpServer::connectionsIn(LoopbackConnection::Phase phase) const {
    return int(std::count_if(_connections.begin(), _connections.end(),
                             [phase](const Connection* connection) { return connection->exchange.phase() == phase; }));
}

qint64 LoopbackHttpServer::unsentBytes() const {
    qint64 total = 0;
    for (const Connection* connection : _connections)
        total += connection->socket->bytesToWrite();
    return total;
}

LoopbackHttpServer::Connection* LoopbackHttpServer::firstToGo() const {
    // A key that sorts first for the connection to drop: one that never sent a head (the longest
    // open first), then one never answered (a stranger, or a head whose body is held back), then
    // one answered before but busy now, and last the kept connection of a peer that has posted
    // and waits for its next turn; within each, the longest waiting goes first.
    const auto key = [](const Connection* connection) {
        const LoopbackConnection& exchange = connection->exchange;
        if (!exchange.sentAHead())
            return std::pair(0, connection->opened);
        if (!connection->answered)
            return std::pair(1, connection->since);
        return std::pair(exchange.phase() == LoopbackConnection::Phase::idle ? 3 : 2, connection->since);
    };
    const auto first = std::min_element(_connections.begin(), _connections.end(),
                                        [&](const Connection* a, const Connection* b) { return key(a) < key(b); });
    return first == _connections.end() ? nullptr : *first;
}

void LoopbackHttpServer::makeRoom() {
    // What the system already holds for a connection may be a whole request that no read has
    // taken yet: each one about to go is read and served once before it is dropped.
    QList<Connection*> looked;
    while (_connections.size() >= _limits.maxConnections) {
        Connection* connection = firstToGo();
        if (!connection)
            return;
        if (looked.contains(connection) || connection->exchange.phase() == LoopbackConnection::Phase::stalled ||
            connection->exchange.phase() == LoopbackConnection::Phase::closing) {
            drop(connection);
            continue;
        }
        looked.append(connection);
        // Reads what is there without waiting; its bytes reach serve() through readyRead.
        connection->socket->waitForReadyRead(0);
        if (_connections.contains(connection))
            serve(connection);
    }
}

void LoopbackHttpServer::accept() {
    while (QTcpSocket* socket = _server->nextPendingConnection()) {
        makeRoom();
        // A handler served while making room may have closed the server.
        if (!_server->isListening()) {
            socket->abort();
            socket->deleteLater();
            return;
        }
        auto* connection = new Connection(_limits);
        connection->socket = socket;
        connection->opened = ++_opened;
        // Qt reads no further ahead than this: a peer that sends faster than it is served waits.
        socket->setReadBufferSize(std::max<qint64>(_limits.maxUnsentBytes, 4096));
        _connections.append(connection);
        QObject::connect(socket, &QTcpSocket::readyRead, this, [this, connection] {
            guarded(QStringLiteral("LoopbackHttpServer::read"), [this, connection] { serve(connection); });
        });
        QObject::connect(socket, &QTcpSocket::bytesWritten, this, [this, connection] {
            guarded(QStringLiteral("LoopbackHttpServer::written"), [this, connection] {
                if (connection->exchange.phase() == LoopbackConnection::Phase::stalled &&
                    connection->socket->bytesToWrite() <= _limits.maxUnsentBytes)
                    serve(connection);
            });
        });
        QObject::connect(socket, &QTcpSocket::disconnected, this, [this, connection] {
            guarded(QStringLiteral("LoopbackHttpServer::disconnected"), [this, connection] { drop(connection); });
        });
        serve(connection);
    }
}

void LoopbackHttpServer::serve(Connection* connection) {
    using Kind = LoopbackConnection::Step::Kind;
    QTcpSocket* socket = connection->socket;
    for (;;) {
        LoopbackConnection::Step step = connection->exchange.next(socket->bytesToWrite());
        if (step.kind == Kind::closing) {
            socket->readAll();
            break;
        }
        if (step.kind == Kind::stalled)
            break;
        if (step.kind == Kind::wait) {
            if (socket->bytesAvailable() <= 0)
                break;
            connection->exchange.received(socket->readAll());
            continue;
        }
        if (step.kind == Kind::refusal) {
            if (!write(connection, {.status = step.status}, false))
                return;
            break;
        }
        LoopbackHttpResponse response;
        try {
            response = _handler(step.request);
        } catch (...) {
            reportException(std::current_exception(), QStringLiteral("LoopbackHttpServer::handler"));
            response = {.status = 500};
        }
        // The handler may have closed the server, and this connection with it.
        const bool present = _connections.contains(connection);
        if (present)
            connection->answered = true;
        const bool open = present && write(connection, response, step.keepAlive);
        if (response.afterReply) {
            try {
                response.afterReply();
            } catch (...) {
                reportException(std::current_exception(), QStringLiteral("LoopbackHttpServer::afterReply"));
            }
        }
        if (!open || !_connections.contains(connection))
            return;
        if (!step.keepAlive)
            break;
    }
    followDeadline(connection);
}

bool LoopbackHttpServer::write(Connection* connection, const LoopbackHttpResponse& response, bool keepOpen) {
    QTcpSocket* socket = connection->socket;
    const QByteArray bytes = LoopbackConnection::replyBytes(response, keepOpen);
    // Straight to the system in one call when nothing of an earlier reply waits before it; what it
    // does not take goes through the socket.
    const qint64 sent = socket->bytesToWrite() == 0 ? sendNow(*socket, bytes) : 0;
    if (sent < bytes.size()) {
        socket->write(bytes.constData() + sent, bytes.size() - sent);
        // Out at once: a peer that has half-closed after its request makes the socket give up at
        // its next read, and what is still buffered then never leaves. A failed write ends the
        // connection.
        socket->flush();
    }
    if (!_connections.contains(connection))
        return false;
    if (!keepOpen) {
        connection->exchange.close();
        // Leaves once what was written has gone out; may report the end at once.
        socket->disconnectFromHost();
    }
    return _connections.contains(connection);
}

void LoopbackHttpServer::followDeadline(Connection* connection) {
    const LoopbackConnection& exchange = connection->exchange;
    if (exchange.turn() == connection->turn)
        return;
    connection->turn = exchange.turn();
    connection->since = ++_turns;
    const std::chrono::milliseconds span =
        exchange.phase() == LoopbackConnection::Phase::idle ? _limits.idleTimeout : _limits.requestTimeout;
    const std::int64_t now = microsNow(_clock);
    connection->deadline = now + std::int64_t(span.count()) * 1000;
    // A timer that fires by then is kept: it looks again when it fires. Most turns move the
    // deadline later, so a busy connection starts no timer of its own.
    if (connection->timer && connection->timer->isActive() && connection->armedUntil <= connection->deadline)
        return;
    connection->armedUntil = connection->deadline;
    connection->timer = _clock.singleShot(span, [this, connection] { onDeadline(connection); });
}

void LoopbackHttpServer::onDeadline(Connection* connection) {
    const std::int64_t now = microsNow(_clock);
    if (now >= connection->deadline) {
        drop(connection);
        return;
    }
    const std::int64_t left = connection->deadline - now;
    connection->armedUntil = connection->deadline;
    connection->timer = _clock.singleShot(std::chrono::milliseconds((left + 999) / 1000),
                                          [this, connection] { onDeadline(connection); });
}

void LoopbackHttpServer::drop(Connection* connection) {
    if (!_connections.removeOne(connection))
        return;
    QTcpSocket* socket = connection->socket;
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
    delete connection;
}

}  // namespace kestrova
