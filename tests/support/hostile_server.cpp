/*
 * Serves HTTP/1.1 on loopback, answering one request per connection with the HostileReply
 * registered for its path, or a 404 "not found". readyRead feeds onReadyRead, which parses head
 * and body, records the request and calls answer; answer writes the head and then the body at once
 * or one byte per drip tick. pump then tops up any flood as the socket drains, and finish closes
 * the connection unless keepOpen is set. Connection state lives in a map keyed by socket, and the
 * socket and timer callbacks look it up there, so a removed connection is ignored.
 */
#include "hostile_server.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include <stdexcept>

namespace kestrova::testing {

namespace {

// The flood is refilled while less than this waits in the socket, so the server itself never
// holds more than about this much of it.
constexpr qint64 kFloodHighWater = 256 * 1024;
constexpr qsizetype kFloodBlock = 64 * 1024;

// Any unlisted status still gets a reason phrase, "Reply", so the status line always has its three
// parts.
QByteArray reasonOf(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 301:
            return "Moved Permanently";
        case 302:
            return "Found";
        case 307:
            return "Temporary Redirect";
        case 308:
            return "Permanent Redirect";
        case 404:
            return "Not Found";
        default:
            return "Reply";
    }
}

}  // namespace

HostileReply HostileReply::json(QByteArray body, int status) {
    HostileReply reply;
    // Only status and body are set; the content type and every other field keep their defaults.
    reply.status = status;
    reply.body = std::move(body);
    return reply;
}

HostileReply HostileReply::redirect(const QString& location, int status) {
    HostileReply reply;
    reply.status = status;
    reply.contentType = "text/plain";
    // The address goes out as UTF-8 in Location, with an empty text/plain body.
    reply.headers.append({"Location", location.toUtf8()});
    return reply;
}

HostileReply HostileReply::nested(int depth) {
    // Depth 3 gives "[[[]]]": valid JSON nested as deep as asked, 2 × depth bytes long.
    return json(QByteArray(depth, '[') + QByteArray(depth, ']'));
}

HostileReply HostileReply::flood(qint64 bytes, Framing framing, QByteArray unit) {
    HostileReply reply;
    reply.framing = framing;
    // An empty unit is replaced by "x", since pump repeats the unit until its block is full and an
    // empty one would never fill it.
    reply.floodUnit = unit.isEmpty() ? QByteArray("x") : std::move(unit);
    // Negative bytes flood without end; 0 sends no flood at all.
    reply.floodBytes = bytes;
    return reply;
}

HostileReply HostileReply::drip(QByteArray body, std::chrono::milliseconds interval, Framing framing) {
    HostileReply reply;
    reply.body = std::move(body);
    // Each tick of `interval` sends one more byte of the body.
    reply.dripInterval = interval;
    reply.framing = framing;
    return reply;
}

QString HostileRequest::path() const {
    // "/a?b=1" gives "/a"; routes are matched on this, so a query never changes the reply chosen.
    const qsizetype query = target.indexOf(QLatin1Char('?'));
    return query < 0 ? target : target.left(query);
}

QByteArray HostileRequest::header(const QByteArray& name) const {
    // The first header with that name in any case wins; an absent header gives an empty array.
    for (const auto& [key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

// One accepted connection; it lives as long as its socket.
struct HostileServer::Connection : QObject {
    // The socket is the parent, so the Connection is deleted together with it.
    explicit Connection(QTcpSocket* s) : QObject(s), socket(s) {}

    QTcpSocket* socket;
    QByteArray received;
    // Set once the single request is parsed; later bytes are read and dropped.
    bool answered = false;
    HostileReply reply;
    QTimer* dripTimer = nullptr;
    // Index of the next body byte to drip.
    qsizetype dripped = 0;
    bool bodyDone = false;  // the body proper is out; the flood may follow
    // Flood bytes written so far, compared against floodBytes.
    qint64 flooded = 0;
    // Built on first use by repeating the flood unit.
    QByteArray floodBlock;
    // Set by finish so the end of the stream is written only once.
    bool finished = false;
};

HostileServer::HostileServer(QObject* parent) : QObject(parent) {
    connect(&_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = _server.nextPendingConnection()) {
            // Parented to the server, sockets still open at its destruction are destroyed with it.
            socket->setParent(this);
            _connections.insert(socket, new Connection(socket));
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
            connect(socket, &QTcpSocket::bytesWritten, this, [this, socket] {
                if (Connection* connection = _connections.value(socket))
                    pump(*connection);
            });
            connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
                // A socket already removed, such as after the destructor emptied the map, emits
                // nothing; deleteLater also takes its Connection, a child of the socket.
                if (_connections.remove(socket) == 0)
                    return;
                socket->deleteLater();
                Q_EMIT connectionClosed();
            });
        }
    });
    // Port 0 lets the system pick; failure throws with Qt's error text.
    if (!_server.listen(QHostAddress::LocalHost, 0))
        throw std::runtime_error("hostile server: cannot listen: " + _server.errorString().toStdString());
}

HostileServer::~HostileServer() {
    // The map is emptied before aborting so no lambda finds a Connection, and disconnect(this)
    // cuts those lambdas off; the sockets are then destroyed as this object's children.
    const QList<QTcpSocket*> sockets = _connections.keys();
    _connections.clear();
    for (QTcpSocket* socket : sockets) {
        socket->disconnect(this);
        socket->abort();
    }
}

QString HostileServer::baseUrl() const {
    return QStringLiteral("http://127.0.0.1:%1").arg(port());
}

QString HostileServer::url(const QString& path) const {
    return baseUrl() + path;
}

void HostileServer::on(const QString& path, HostileReply reply) {
    _routes.insert(path, std::move(reply));
}

void HostileServer::onReadyRead(QTcpSocket* socket) {
    Connection* connection = _connections.value(socket);
    if (connection == nullptr)
        return;
    if (connection->answered) {
        socket->readAll();  // one request per connection; the rest is not read
        return;
    }
    connection->received += socket->readAll();
    const QByteArray& data = connection->received;
    // Waits for the whole head; partial bytes accumulate in received.
    const qsizetype headerEnd = data.indexOf("\r\n\r\n");
    if (headerEnd < 0)
        return;
    HostileRequest request;
    qint64 length = 0;
    const QList<QByteArray> lines = data.left(headerEnd).split('\n');
    // "GET /a?x=1 HTTP/1.1" gives method "GET" and target "/a?x=1"; missing parts come out empty.
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    request.method = requestLine.value(0);
    request.target = QString::fromUtf8(requestLine.value(1));
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        // Lines without a colon, or starting with one, are skipped; the last Content-Length seen
        // sets the body length.
        if (colon <= 0)
            continue;
        const QByteArray name = lines[i].left(colon).trimmed();
        const QByteArray value = lines[i].mid(colon + 1).trimmed();
        request.headers.append({name, value});
        if (name.compare("content-length", Qt::CaseInsensitive) == 0)
            length = value.toLongLong();
    }
    // Answers only once the declared body has fully arrived; bytes past it are discarded with
    // received.
    if (data.size() - (headerEnd + 4) < length)
        return;
    request.body = data.mid(headerEnd + 4, length);
    connection->answered = true;
    connection->received.clear();
    connection->reply = _routes.value(request.path(), HostileReply::json("not found", 404));
    _requests.append(request);
    Q_EMIT requestReceived(request);
    // A slot of requestReceived may have closed the socket, removing it from the map; the request
    // is then left unanswered.
    if (_connections.contains(socket))
        answer(*connection);
}

void HostileServer::answer(Connection& connection) {
    const HostileReply& reply = connection.reply;
    QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasonOf(reply.status) + "\r\n";
    head += "Content-Type: " + reply.contentType + "\r\n";
    for (const auto& [name, value] : reply.headers)
        head += name + ": " + value + "\r\n";
    switch (reply.framing) {
        case Framing::Length: {
            // A declaredLength of 0 or more is sent as is, whatever follows; otherwise body plus a
            // positive flood: 10 body bytes and a 100-byte flood declare 110, while an endless
            // (negative) flood declares only the 10.
            const qint64 length = reply.declaredLength >= 0 ? reply.declaredLength
                                                            : reply.body.size() + std::max<qint64>(reply.floodBytes, 0);
            head += "Content-Length: " + QByteArray::number(length) + "\r\n";
            break;
        }
        case Framing::Chunked:
            // Each later writeBody becomes one chunk, and finish adds the terminating one.
            head += "Transfer-Encoding: chunked\r\n";
            break;
        // With neither length nor chunks, the body ends only when the connection closes.
        case Framing::Close:
            break;
    }
    head += "Connection: close\r\n\r\n";
    connection.socket->write(head);

    if (reply.dripInterval.count() > 0 && !reply.body.isEmpty()) {
        // The timer is a child of the socket and dies with it; the lambda looks the socket up on
        // each tick, so a removed connection stops dripping.
        connection.dripTimer = new QTimer(connection.socket);
        QObject::connect(connection.dripTimer, &QTimer::timeout, this, [this, socket = connection.socket] {
            Connection* current = _connections.value(socket);
            if (current == nullptr)
                return;
            // One byte per tick, its own one-byte chunk under chunked framing: body "abc" at 50 ms
            // goes out at about 50, 100 and 150 ms, then the flood or finish follows.
            writeBody(*current, current->reply.body.mid(current->dripped, 1));
            if (++current->dripped < current->reply.body.size())
                return;
            current->dripTimer->stop();
            current->bodyDone = true;
            pump(*current);
        });
        connection.dripTimer->start(reply.dripInterval);
        return;
    }
    // Without a drip the body goes out in one write and pump moves straight on.
    writeBody(connection, reply.body);
    connection.bodyDone = true;
    pump(connection);
}

void HostileServer::pump(Connection& connection) {
    // Nothing is written before the body is done, and nothing after finish.
    if (!connection.bodyDone || connection.finished)
        return;
    const HostileReply& reply = connection.reply;
    if (connection.floodBlock.isEmpty() && reply.floodBytes != 0) {
        // The unit repeats until the block holds at least 64 KiB: a 3-byte unit gives 21846
        // copies, 65538 bytes.
        while (connection.floodBlock.size() < kFloodBlock)
            connection.floodBlock += reply.floodUnit;
    }
    // Refills while less than the high-water mark is queued; bytesWritten calls pump again as it
    // drains, and a negative floodBytes never ends the count.
    while (connection.socket->state() == QAbstractSocket::ConnectedState &&
           (reply.floodBytes < 0 || connection.flooded < reply.floodBytes) &&
           connection.socket->bytesToWrite() < kFloodHighWater) {
        QByteArray block = connection.floodBlock;
        if (reply.floodBytes >= 0)
            block.truncate(std::min<qint64>(block.size(), reply.floodBytes - connection.flooded));
        connection.flooded += block.size();
        writeBody(connection, block);
    }
    // An endless flood never reaches finish; a finite one, including none at all, finishes here.
    if (reply.floodBytes < 0 || connection.flooded < reply.floodBytes)
        return;
    finish(connection);
}

void HostileServer::writeBody(Connection& connection, const QByteArray& bytes) {
    // Empty writes are skipped; under chunked framing an empty chunk would read as the end of the
    // body.
    if (bytes.isEmpty() || connection.socket->state() != QAbstractSocket::ConnectedState)
        return;
    if (connection.reply.framing == Framing::Chunked)
        connection.socket->write(QByteArray::number(bytes.size(), 16) + "\r\n" + bytes + "\r\n");
    else
        connection.socket->write(bytes);
    _bodyBytesSent += bytes.size();
}

void HostileServer::finish(Connection& connection) {
    // keepOpen leaves the connection open after everything is written, so a chunked or
    // close-framed body never ends.
    if (connection.finished || connection.reply.keepOpen)
        return;
    // Marked before the state check, so a socket that already closed is not revisited.
    connection.finished = true;
    if (connection.socket->state() != QAbstractSocket::ConnectedState)
        return;
    if (connection.reply.framing == Framing::Chunked)
        connection.socket->write("0\r\n\r\n");
    // May report the disconnection at once: nothing of `connection` is used after this.
    connection.socket->disconnectFromHost();
}

}  // namespace kestrova::testing

namespace kestrova::testing {

MarkupProbe::MarkupProbe(QObject* parent) : QObject(parent) {
    // One folder per process, named by its id, holding the picture the probe's markup points at.
    _folder = QDir::temp().filePath(QStringLiteral("mp%1").arg(QCoreApplication::applicationPid()));
    QDir().mkpath(_folder);
    // A 300 × 300 picture: a label that loaded it as markup would be far taller than a line of
    // text.
    QImage picture(300, 300, QImage::Format_RGB32);
    picture.fill(0);
    const QString file = _folder + QStringLiteral("/p.png");
    picture.save(file);
    _server.listen(QHostAddress::LocalHost);
    // Every connection is counted and closed at once without an answer, so a nonzero count means
    // something fetched the remote image.
    connect(&_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = _server.nextPendingConnection()) {
            ++_requests;
            socket->close();
            socket->deleteLater();
        }
    });
    // Short enough for a league's name (at most 100 characters).
    _name = QStringLiteral("<img src=\"%1\"><img src=\"http://127.0.0.1:%2/p\">")
                .arg(QUrl::fromLocalFile(file).toString())
                .arg(_server.serverPort());
}

MarkupProbe::~MarkupProbe() {
    QDir(_folder).removeRecursively();
}

// Returns an empty string when every label showing the name uses plain text and stays under 100
// pixels high; otherwise the first failure found, or a note that no label shows the name.
QString MarkupProbe::shownAsText(const QWidget* root) const {
    int found = 0;
    for (const QLabel* label : root->findChildren<QLabel*>()) {
        if (!label->text().contains(_name))
            continue;
        ++found;
        if (label->textFormat() != Qt::PlainText)
            return QStringLiteral("\"%1\" reads its text as markup").arg(label->objectName());
        if (label->sizeHint().height() >= 100)
            return QStringLiteral("\"%1\" is %2 high").arg(label->objectName()).arg(label->sizeHint().height());
    }
    return found > 0 ? QString() : QStringLiteral("no label shows the name");
}

const QList<HostileAddress>& hostileAddresses() {
    // Built on first call and kept for the program's life; each entry pairs a readable label for
    // failure messages with an address that is not an https link to a host.
    static const QList<HostileAddress> addresses{
        {"a file", QStringLiteral("file:///etc/passwd")},
        {"a script", QStringLiteral("javascript:alert(1)")},
        {"a program", QStringLiteral("C:/Windows/System32/calc.exe")},
        {"no host", QStringLiteral("https:///convite")},
        {"the app's own scheme", QStringLiteral("kestrova://dashboard/store")},
        {"a bare path", QStringLiteral("/etc/passwd")},
        {"another machine's share", QStringLiteral("\\\\servidor\\share\\a.png")},
        {"a document in the address", QStringLiteral("data:text/html,<script>alert(1)</script>")},
    };
    return addresses;
}

}  // namespace kestrova::testing
