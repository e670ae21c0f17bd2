#include "fake_backend.h"

#include "core/clock.h"
#include "core/services/web_socket_manager.h"

#include <QAbstractHttpServer>
#include <QBuffer>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QImage>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>
#include <QWebSocket>
#include <QWebSocketServer>

#include <stdexcept>

namespace kestrova::testing {

// The first header with a matching name wins when a name repeats; "content-type" finds
// "Content-Type".
QByteArray RecordedRequest::header(const QByteArray& name) const {
    for (const auto& [key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

bool RecordedRequest::hasHeader(const QByteArray& name) const {
    for (const auto& [key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// A body that does not parse gives a default-built Json.
Json RecordedRequest::json() const {
    return parseJson(body).value_or(Json());
}

QByteArray FakeReply::pngBytes(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

FakeReply FakeReply::png(const QImage& image) {
    return text(pngBytes(image), 200, "image/png");
}

// The content type stays at the struct's default, "application/json".
FakeReply FakeReply::json(const Json& body, int status) {
    FakeReply reply;
    reply.status = status;
    reply.body = QByteArray::fromStdString(body.dump());
    return reply;
}

FakeReply FakeReply::text(const QByteArray& body, int status, const QByteArray& contentType) {
    FakeReply reply;
    reply.status = status;
    reply.body = body;
    reply.contentType = contentType;
    return reply;
}

FakeReply FakeReply::unauthorized() {
    return json({{"detail", "As credenciais de autenticação não foram fornecidas."}}, 401);
}

FakeReply FakeReply::notMine() {
    FakeReply reply;
    reply.passOn = true;
    return reply;
}

FakeReply FakeReply::stalled(Stall stall) {
    FakeReply reply;
    reply.stall = stall;
    return reply;
}

FakeReply FakeReply::streamed(std::shared_ptr<FakeStream> stream, int status, const QByteArray& contentType,
                              qint64 length) {
    FakeReply reply;
    reply.status = status;
    reply.contentType = contentType;
    reply.stream = std::move(stream);
    reply.streamLength = length;
    return reply;
}

// What a stream writes before the back end has sent the headers waits here.
struct FakeStream::State {
    // Becomes null on its own once the client's socket is deleted, so writes after a disconnect
    // are skipped.
    QPointer<QTcpSocket> socket;
    // Set by FakeBackend::answer once the status line and headers are on the wire; until then
    // bytes queue in `pending`.
    bool attached = false;
    bool chunked = true;
    bool ended = false;
    QList<QByteArray> pending;

    // Chunked framing puts the size in hex before the bytes: 26 bytes go out as "1a\r\n", the
    // bytes, then "\r\n".
    QByteArray framed(const QByteArray& bytes) const {
        return chunked ? QByteArray::number(bytes.size(), 16) + "\r\n" + bytes + "\r\n" : bytes;
    }
    void send(const QByteArray& bytes) {
        // An empty write would frame as a zero-size chunk, which ends a chunked body, so it is
        // dropped.
        if (bytes.isEmpty())
            return;
        if (!attached)
            pending.append(bytes);
        else if (socket)
            socket->write(framed(bytes));
    }
    // A body with a Content-Length ends when that many bytes arrive, so only a chunked body needs
    // the closing zero chunk.
    void finish() {
        if (chunked && attached && socket)
            socket->write("0\r\n\r\n");
    }
};

FakeStream::FakeStream() : _state(std::make_shared<State>()) {}

void FakeStream::write(const QByteArray& bytes) {
    // Writes after close() or abort() are ignored.
    if (!_state->ended)
        _state->send(bytes);
}

void FakeStream::writeJsonLine(const Json& object) {
    write(QByteArray::fromStdString(object.dump()) + '\n');
}

void FakeStream::close() {
    if (_state->ended)
        return;
    _state->ended = true;
    _state->finish();
}

void FakeStream::abort() {
    _state->ended = true;
    if (_state->socket)
        _state->socket->abort();
}

bool FakeStream::isOpen() const {
    if (_state->ended)
        return false;
    // A stream not yet attached counts as open: its bytes still wait to be sent.
    return !_state->attached || (_state->socket && _state->socket->state() == QAbstractSocket::ConnectedState);
}

// A responder kept alive so that its connection stays open without an answer.
struct FakeBackend::Stalled {
    QHttpServerResponder responder;
};

// The HTTP side: every request goes to the back end's own routing, which also gets the socket so
// that a streamed body can be written as it comes.
class FakeBackend::Server : public QAbstractHttpServer {
public:
    explicit Server(FakeBackend& backend) : _backend(backend) {}
    static QHttpServerResponder responderFor(const QHttpServerRequest& request, QTcpSocket* socket) {
        return makeResponder(request, socket);
    }

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override {
        _backend.answer(request, socket);
        return true;
    }
    // Never reached, since handleRequest() answers every request itself and always returns true.
    void missingHandler(const QHttpServerRequest&, QTcpSocket*) override {}

private:
    FakeBackend& _backend;
};

void FakeBackend::answer(const QHttpServerRequest& request, QTcpSocket* socket) {
    static const char* kMethods[] = {"GET", "PUT", "DELETE", "POST", "HEAD", "OPTIONS", "PATCH"};
    RecordedRequest recorded;
    // Turns the request's method flag into its name: a flag value of 8 matches bit 3 and gives
    // "POST". A value matching no bit leaves the method empty, so no route matches and the reply
    // is 404.
    for (int bit = 0; bit < 7; ++bit)
        if (int(request.method()) == (1 << bit))
            recorded.method = QString::fromLatin1(kMethods[bit]);
    recorded.path = request.url().path();
    recorded.query = request.query();
    recorded.headers = request.headers();
    recorded.body = request.body();
    // Routing fills `recorded.params` before the request is stored, so the record carries the
    // matched ":name" segments.
    const Route* route = match(recorded.method, recorded.path, recorded.params);
    _requests.append(recorded);
    Q_EMIT requestReceived(recorded);

    FakeReply reply;
    RecordedRequest asked = recorded;
    // `passOn` starts true only to enter the loop. With routes A, then B, both matching, B answers
    // first; if B returns notMine(), match() resumes below B and A answers.
    for (reply.passOn = true; route != nullptr && reply.passOn;) {
        reply = route->handler(asked);
        if (reply.passOn)
            route = match(asked.method, asked.path, asked.params, route);
    }
    if (route == nullptr)
        reply = FakeReply::json({{"detail", "Não encontrado."}}, 404);
    if (reply.stream) {
        // The stream's shared state is reached through the friend access, and from here the test's
        // writes go straight to this socket.
        FakeStream::State& state = *reply.stream->_state;
        state.chunked = reply.streamLength < 0;
        QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) +
                          " Stream\r\nContent-Type: " + reply.contentType + "\r\nCache-Control: no-cache\r\n";
        for (const auto& [name, value] : reply.extraHeaders)
            head += name + ": " + value + "\r\n";
        head += state.chunked ? QByteArray("Transfer-Encoding: chunked\r\n")
                              : "Content-Length: " + QByteArray::number(reply.streamLength) + "\r\n";
        // The head is written raw, bypassing the responder, so that body bytes can follow over
        // time without a length the responder would need.
        socket->write(head + "\r\n");
        state.socket = socket;
        state.attached = true;
        for (const QByteArray& bytes : std::as_const(state.pending))
            socket->write(state.framed(bytes));
        state.pending.clear();
        // A stream closed before the headers went out gets its closing chunk now, after its queued
        // bytes.
        if (state.ended)
            state.finish();
        return;
    }
    // Delay applies only to unstalled replies, and a streamed reply has already returned above, so
    // a delay on either is ignored.
    if (reply.delay.count() > 0 && reply.stall == FakeReply::Stall::None) {
        QByteArray whole =
            "HTTP/1.1 " + QByteArray::number(reply.status) + " Late\r\nContent-Type: " + reply.contentType + "\r\n";
        for (const auto& [name, value] : reply.extraHeaders)
            whole += name + ": " + value + "\r\n";
        whole += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n\r\n" + reply.body;
        // The whole reply is built now and sent by the timer only if the socket is still
        // connected, so a client that gave up receives nothing.
        QTimer::singleShot(reply.delay, this, [socket = QPointer<QTcpSocket>(socket), whole] {
            if (socket && socket->state() == QAbstractSocket::ConnectedState)
                socket->write(whole);
        });
        return;
    }
    // Server::responderFor only exposes the protected makeResponder.
    QHttpServerResponder responder = Server::responderFor(request, socket);
    if (reply.stall == FakeReply::Stall::BeforeHeaders) {
        // Keeping the responder alive keeps the connection open with no status line ever written.
        _stalled.push_back(std::make_unique<Stalled>(Stalled{std::move(responder)}));
        return;
    }
    responder.writeStatusLine(QHttpServerResponder::StatusCode(reply.status));
    responder.writeHeader("Content-Type", reply.contentType);
    for (const auto& [name, value] : reply.extraHeaders)
        responder.writeHeader(name, value);
    if (reply.stall == FakeReply::Stall::AfterHeaders) {
        // Headers complete, body promised and never sent.
        responder.writeHeader("Content-Length", "1024");
        responder.writeBody(QByteArray());
        _stalled.push_back(std::make_unique<Stalled>(Stalled{std::move(responder)}));
        return;
    }
    responder.writeHeader("Content-Length", QByteArray::number(reply.body.size()));
    responder.writeBody(reply.body);
}

FakeBackend::FakeBackend(QObject* parent)
    : QObject(parent),
      _http(std::make_unique<Server>(*this)),
      _webSockets(
          std::make_unique<QWebSocketServer>(QStringLiteral("fake back end"), QWebSocketServer::NonSecureMode)) {
    connect(_webSockets.get(), &QWebSocketServer::newConnection, this, [this] {
        // Drains every pending connection, since one signal may stand for several.
        while (QWebSocket* socket = _webSockets->nextPendingConnection()) {
            socket->setParent(this);
            QList<QPair<QByteArray, QByteArray>> headers;
            const QNetworkRequest request = socket->request();
            for (const QByteArray& name : request.rawHeaderList())
                headers.append({name, request.rawHeader(name)});
            // The handshake is recorded before the admission check, so refused links appear in
            // webSocketHandshakes() too.
            _handshakes.append(headers);
            const QByteArray authorization = request.rawHeader("Authorization");
            if (_admits && !_admits(authorization)) {
                // A token this back end does not know: the link ends the session as REST's 401 does.
                connect(socket, &QWebSocket::disconnected, socket, &QObject::deleteLater);
                // A refused socket is not added to `_clients` and gets no frame handlers; it
                // deletes itself once its disconnect completes.
                socket->close(QWebSocketProtocol::CloseCode(WebSocketManager::kSessionRefusedCode),
                              QStringLiteral("Sessão inválida"));
                continue;
            }
            _clients.append(socket);
            connect(socket, &QWebSocket::textMessageReceived, this, [this, socket, authorization](const QString& text) {
                _frames.append(text);
                Q_EMIT frameReceived(text);
                Q_EMIT frameReceivedFrom(text, authorization);
                if (text == QLatin1String("ping") && _answerPings)
                    socket->sendTextMessage(QStringLiteral("\"pong\""));
                // Iterates over a copy, so a handler that adds another through onFrame() does not
                // change the list being walked.
                const QList<FrameHandler> handlers = _frameHandlers;
                for (const FrameHandler& handler : handlers)
                    handler(text);
            });
            connect(socket, &QWebSocket::disconnected, this, [this, socket] {
                _clients.removeOne(socket);
                socket->deleteLater();
            });
            for (const QString& frame : std::as_const(_greeting))
                socket->sendTextMessage(frame);
            Q_EMIT clientConnected();
        }
    });
}

DateTime FakeBackend::now() const {
    // Falls back to the system clock when no test clock was set.
    return (_clock != nullptr ? *_clock : Clock::system()).now().toUtc();
}

std::string FakeBackend::timestamp() const {
    return now().toIso8601String().toStdString();
}

FakeBackend::~FakeBackend() {
    // The sockets would report their disconnection into a half-destroyed object.
    for (QWebSocket* client : std::as_const(_clients)) {
        client->disconnect(this);
        delete client;
    }
}

void FakeBackend::start(quint16 httpPort, quint16 webSocketPort) {
    // The HTTP server reports the port it took, and 0 means it could not listen.
    _httpPort = _http->listen(QHostAddress::LocalHost, httpPort);
    if (_httpPort == 0)
        throw std::runtime_error("fake back end: cannot listen for HTTP");
    if (!_webSockets->listen(QHostAddress::LocalHost, webSocketPort))
        throw std::runtime_error("fake back end: cannot listen for WebSocket");
    // Read back from the server because port 0 lets the system choose.
    _webSocketPort = _webSockets->serverPort();
}

QString FakeBackend::baseUrl() const {
    return QStringLiteral("http://127.0.0.1:%1").arg(_httpPort);
}

QString FakeBackend::apiUrl() const {
    return baseUrl() + QStringLiteral("/api/v1");
}

QString FakeBackend::pushUrl() const {
    return baseUrl() + QStringLiteral("/push");
}

QString FakeBackend::webSocketUrl() const {
    return QStringLiteral("ws://127.0.0.1:%1/ws/").arg(_webSocketPort);
}

FakeBackend::Handler FakeBackend::handlerOf(const QString& method, const QString& pathPattern) const {
    // Compares the pattern's segments literally, not by matching, so the pattern must be spelled
    // exactly as it was registered, ":name" segments included.
    const QStringList segments = pathPattern.split(QLatin1Char('/'));
    for (const Route& route : _routes)
        if (route.method == method && route.segments == segments)
            return route.handler;
    return {};
}

void FakeBackend::answerLate(const QString& method, const QString& pathPattern, std::chrono::milliseconds delay) {
    // Wraps the route's current handler, so a later on() for the same pattern replaces the delay
    // as well.
    Handler answers = handlerOf(method, pathPattern);
    if (!answers)
        throw std::logic_error("no route to answer late: " + pathPattern.toStdString());
    on(method, pathPattern, [answers = std::move(answers), delay](const RecordedRequest& request) {
        FakeReply reply = answers(request);
        reply.delay = delay;
        return reply;
    });
}

void FakeBackend::on(const QString& method, const QString& pathPattern, Handler handler) {
    // Replacing a pattern's handler keeps the route's place in the list, and with it its priority
    // against older routes; a new pattern goes to the end and wins over all.
    const QStringList segments = pathPattern.split(QLatin1Char('/'));
    for (Route& route : _routes) {
        if (route.method == method && route.segments == segments) {
            route.handler = std::move(handler);
            return;
        }
    }
    _routes.append({method, segments, std::move(handler)});
}

void FakeBackend::onJson(const QString& method, const QString& pathPattern, const Json& body, int status) {
    on(method, pathPattern, [body, status](const RecordedRequest&) { return FakeReply::json(body, status); });
}

const FakeBackend::Route* FakeBackend::match(const QString& method, const QString& path,
                                             QHash<QString, QString>& params, const Route* below) const {
    // Splitting keeps empty segments: "/api/v1/x" gives "", "api", "v1", "x", so a trailing slash
    // adds one segment and changes the count a route must have.
    const QStringList segments = path.split(QLatin1Char('/'));
    // The most recently added route wins, so a test can override a demo route.
    auto it = _routes.crbegin();
    if (below != nullptr)
        while (it != _routes.crend() && &*it++ != below) {
        }
    for (; it != _routes.crend(); ++it) {
        const Route& route = *it;
        if (route.method != method || route.segments.size() != segments.size())
            continue;
        QHash<QString, QString> found;
        bool matches = true;
        for (qsizetype i = 0; i < segments.size() && matches; ++i) {
            const QString& pattern = route.segments.at(i);
            // A ":id" segment takes any non-empty segment: "/api/v1/games/7" against
            // "/api/v1/games/:id" gives id = "7". An empty segment falls to the literal comparison
            // and fails.
            if (pattern.startsWith(QLatin1Char(':')) && !segments.at(i).isEmpty())
                found.insert(pattern.mid(1), segments.at(i));
            else
                matches = pattern == segments.at(i);
        }
        if (matches) {
            // `params` is written only on a match, so a failed search leaves it as it was.
            params = found;
            return &route;
        }
    }
    return nullptr;
}

QList<RecordedRequest> FakeBackend::requestsTo(const QString& method, const QString& path) const {
    // Compares the path exactly and ignores the query, so "/x?page=2" is found under "/x".
    QList<RecordedRequest> found;
    for (const RecordedRequest& request : _requests)
        if (request.method == method && request.path == path)
            found.append(request);
    return found;
}

void FakeBackend::clearRecords() {
    _requests.clear();
    _frames.clear();
    _handshakes.clear();
}

int FakeBackend::connectedClients() const {
    return int(_clients.size());
}

void FakeBackend::sendFrame(const QString& text) {
    // Sends to admitted, still-listed clients only, in connection order.
    for (QWebSocket* client : _clients)
        client->sendTextMessage(text);
}

void FakeBackend::closeClients() {
    // A client's going takes it out of the list.
    const QList<QWebSocket*> clients = _clients;
    for (QWebSocket* client : clients)
        client->close();
}

void FakeBackend::dropClients() {
    // Iterates over a copy for the same reason as closeClients(): each client's disconnection
    // removes it from `_clients`.
    const QList<QWebSocket*> clients = _clients;
    for (QWebSocket* client : clients)
        client->abort();
}

void FakeBackend::refuseConnections(bool refuse) {
    if (refuse) {
        // Already refusing: the port is held by the earlier call.
        if (!_webSockets->isListening())
            return;
        _webSockets->close();
        // A port left free goes to the next program on this machine that asks for any port, and
        // the client's next opening would reach that program's server. A socket bound alone to it
        // keeps it and refuses connections, as nothing listens. Links just dropped may still hold
        // the port (which keeps it from others as well): then it is bound beside them.
        _portHold = std::make_unique<QTcpSocket>();
        if (!_portHold->bind(QHostAddress::LocalHost, _webSocketPort, QAbstractSocket::DontShareAddress)
            && !_portHold->bind(QHostAddress::LocalHost, _webSocketPort, QAbstractSocket::ReuseAddressHint))
            throw std::runtime_error("fake back end: cannot hold the WebSocket port");
        return;
    }
    // The hold is released first because it binds the very port the server is about to listen on.
    _portHold.reset();
    if (!_webSockets->isListening() && !_webSockets->listen(QHostAddress::LocalHost, _webSocketPort))
        throw std::runtime_error("fake back end: cannot listen for WebSocket again");
}

QStringList FakeBackend::receivedMessages() const {
    QStringList messages;
    // Drops only frames that are exactly "ping"; anything else, a "pong" included, is kept in
    // order.
    for (const QString& frame : _frames)
        if (frame != QLatin1String("ping"))
            messages.append(frame);
    return messages;
}

}  // namespace kestrova::testing
