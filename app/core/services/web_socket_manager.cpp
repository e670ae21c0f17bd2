#include "core/services/web_socket_manager.h"

#include "core/async.h"
#include "core/error_sink.h"
#include "core/log.h"
#include "core/services/client_frames.h"

#include <QDeadlineTimer>
#include <QMetaMethod>
#include <QNetworkRequest>
#include <QRandomGenerator>
#include <QTimer>
#include <QUrl>
#include <QWebSocket>

#include <qcoro6/qcoro/qcorosignal.h>

#include <algorithm>

namespace kestrova {

// Tells one caller of `connect` that its opening attempt is over.
class AttemptWaiter : public QObject {
    Q_OBJECT
Q_SIGNALS:
    void over();
};

// Hears the pings a socket answers by itself, which it tells nobody.
class PingWatch : public QObject {
    Q_OBJECT
public:
    PingWatch(QObject* parent, std::function<void()> onPing) : QObject(parent), _onPing(std::move(onPing)) {}
public Q_SLOTS:
    void received(const QByteArray&) { _onPing(); }

private:
    std::function<void()> _onPing;
};

namespace {
constexpr std::chrono::seconds kHeartbeat{30};
constexpr std::chrono::seconds kAnswerWindow{10};
constexpr int kMaxReconnectSeconds = 30;
// The back end's answer to "ping": a JSON string, quotes included.
constexpr QStringView kPong = u"\"pong\"";
}  // namespace

QString labelOf(ConnectionStatus status) {
    switch (status) {
        case ConnectionStatus::disconnected:
            return QStringLiteral("Desconectado");
        case ConnectionStatus::connecting:
            return QStringLiteral("Conectando");
        case ConnectionStatus::connected:
            return QStringLiteral("Conectado");
    }
    return {};
}

WebSocketManager::WebSocketManager(QString endpoint, Clock& clock, QObject* parent)
    : QObject(parent),
      _endpoint(std::move(endpoint)),
      _clock(clock),
      _jitter([] { return QRandomGenerator::global()->generateDouble(); }) {}

WebSocketManager::~WebSocketManager() {
    disconnect();
}

QCoro::Task<> WebSocketManager::connect(QString newToken) {
    if (!newToken.isEmpty()) {
        if (!_token.isEmpty() && newToken != _token)
            dropPending(QStringLiteral("another session began"));
        _token = newToken;
        _sessionEnded = false;
    }
    if (_status != ConnectionStatus::disconnected)
        co_return;
    // An ended session's link opens again only with the next session's token: without one the
    // back end would only refuse it.
    if (_sessionEnded)
        co_return;
    _shouldReconnect = true;
    setStatus(ConnectionStatus::connecting);
    open();
    if (_status != ConnectionStatus::connecting)
        co_return;
    // The wait is held by an object of its own: a link that goes during an opening (its window
    // closing) still ends the wait, a turn later, instead of leaving it for ever.
    auto* waiter = new AttemptWaiter();
    QObject::connect(this, &WebSocketManager::attemptOver, waiter, &AttemptWaiter::over, Qt::DirectConnection);
    co_await qCoro(waiter, &AttemptWaiter::over, std::chrono::milliseconds(-1));
    waiter->deleteLater();
}

void WebSocketManager::open() {
    auto* socket = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
    // Beyond these the socket closes with "message too big" before it holds the message.
    socket->setMaxAllowedIncomingFrameSize(kMaxMessageBytes);
    socket->setMaxAllowedIncomingMessageSize(kMaxMessageBytes);
    _channel = socket;
    ++_connection;
    QObject::connect(socket, &QWebSocket::connected, this,
                     [this, socket] { guarded(QStringLiteral("real-time link"), [&] { onConnected(socket); }); });
    QObject::connect(socket, &QWebSocket::textMessageReceived, this, [this, socket](const QString& text) {
        guarded(QStringLiteral("real-time link"), [&] { onFrame(socket, text); });
    });
    QObject::connect(socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this,
                     [this, socket](QAbstractSocket::SocketError) {
                         guarded(QStringLiteral("real-time link"), [&] { onError(socket, socket->errorString()); });
                     });
    QObject::connect(socket, &QWebSocket::disconnected, this,
                     [this, socket] { guarded(QStringLiteral("real-time link"), [&] { onClosed(socket); }); });
    watchPings(socket);
    _guard.reset();
    QNetworkRequest request{QUrl(_endpoint)};
    // Built here and sent only in the opening request: never logged.
    request.setRawHeader("Authorization", "Token " + _token.toUtf8());
    socket->open(request);
}

void WebSocketManager::watchPings(QWebSocket* socket) {
    // The socket answers pings itself and says nothing of them; its frame reader, a child of it,
    // announces each one. Without it (another Qt) only the unsent bytes' bound holds.
    for (QObject* child : socket->children()) {
        const int index = child->metaObject()->indexOfSignal("pingReceived(QByteArray)");
        if (index < 0)
            continue;
        auto* watch = new PingWatch(
            socket, [this, socket] { guarded(QStringLiteral("real-time link"), [&] { onPing(socket); }); });
        QObject::connect(child, child->metaObject()->method(index), watch,
                         watch->metaObject()->method(watch->metaObject()->indexOfSlot("received(QByteArray)")));
        return;
    }
}

void WebSocketManager::onPing(QWebSocket* socket) {
    if (socket != _channel)
        return;
    if (!_guard.pingAllowed(QDeadlineTimer::current().deadline())) {
        abortLink(socket, QStringLiteral("over %1 pings a second").arg(kMaxPingsPerSecond));
        return;
    }
    checkUnsent(socket);
}

void WebSocketManager::checkUnsent(QWebSocket* socket) {
    if (socket == _channel && !LinkGuard::unsentAllowed(socket->bytesToWrite()))
        abortLink(socket, QStringLiteral("over %1 bytes unsent").arg(kMaxUnsentBytes));
}

void WebSocketManager::abortLink(QWebSocket* socket, const QString& why) {
    // Later in the turn: the socket may be in the middle of reading when it tells us.
    const quint64 connection = _connection;
    QMetaObject::invokeMethod(
        this,
        [this, socket, connection, why] {
            guarded(QStringLiteral("real-time link"), [&] {
                if (socket != _channel || connection != _connection)
                    return;
                logLine(QStringLiteral("WebSocket aborted: ") + why);
                const bool wasOpening = _status == ConnectionStatus::connecting;
                _heartbeatTimer.reset();
                retireChannel(Retire::abort);
                if (_shouldReconnect)
                    startReconnect();
                setStatus(ConnectionStatus::disconnected);
                if (wasOpening)
                    Q_EMIT attemptOver();
            });
        },
        Qt::QueuedConnection);
}

void WebSocketManager::onConnected(QWebSocket* socket) {
    if (socket != _channel)
        return;
    _status = ConnectionStatus::connected;
    // The back-off starts again only once this connection has proved itself.
    _stableTimer = _clock.singleShot(kStableAfter, [this] { stayedUp(); });
    startHeartbeat();
    Q_EMIT changed();
    sendPendingMessages();
    Q_EMIT attemptOver();
}

void WebSocketManager::onFrame(QWebSocket* socket, const QString& text) {
    if (socket != _channel)
        return;
    if (text == kPong) {
        logFrame(QString(), text);
        // Only the answer to our ping that waits for one: a peer that pongs unasked proves nothing,
        // and the back-off starts again only once the link has stayed up (stayedUp).
        if (!_pongReceived && _answerTimer) {
            _pongReceived = true;
            _answerTimer.reset();
        }
        return;
    }
    // Listeners get it in a later turn of the event loop, in arrival order; a burst that arrives
    // in one turn is handed over in one.
    _arrived.emplace_back(text);
    _arrived.back().log(u"");
    if (!std::exchange(_deliveryPosted, true))
        QMetaObject::invokeMethod(this, &WebSocketManager::deliverArrived, Qt::QueuedConnection);
}

void WebSocketManager::deliverArrived() {
    _deliveryPosted = false;
    // One at a time from the front: frames that come while a listener runs a loop of its own join
    // the end and keep their place.
    const QPointer<WebSocketManager> alive(this);
    while (alive && !_arrived.empty()) {
        const ServerFrame frame = std::move(_arrived.front());
        _arrived.pop_front();
        Q_EMIT frameArrived(frame);
    }
}

void WebSocketManager::onError(QWebSocket* socket, const QString& error) {
    if (socket != _channel)
        return;
    if (_status == ConnectionStatus::connecting) {
        failAttempt(error);
        return;
    }
    logLine(QStringLiteral("WebSocket error: ") + error);
    // Armed before the news goes out, so that nobody who hears it opens at once.
    _stableTimer.reset();
    if (_shouldReconnect)
        startReconnect();
    setStatus(ConnectionStatus::disconnected);
}

void WebSocketManager::onClosed(QWebSocket* socket) {
    if (socket != _channel)
        return;
    if (int(socket->closeCode()) == kSessionRefusedCode) {
        onRefused();
        return;
    }
    if (_status == ConnectionStatus::connecting) {
        failAttempt(socket->errorString());
        return;
    }
    if (socket->closeCode() == QWebSocketProtocol::CloseCodeTooMuchData)
        logLine(QStringLiteral("WebSocket message over %1 bytes refused").arg(kMaxMessageBytes));
    logLine(QStringLiteral("WebSocket closed"));
    retireChannel();
    _heartbeatTimer.reset();
    if (_shouldReconnect)
        startReconnect();
    setStatus(ConnectionStatus::disconnected);
}

void WebSocketManager::onRefused() {
    logLine(QStringLiteral("WebSocket session refused by the back end"));
    // Trying again with the same token would only be refused again, and what was queued for the
    // session belongs to nobody now.
    endSession();
    Q_EMIT sessionRefused();
}

void WebSocketManager::failAttempt(const QString& error) {
    logLine(QStringLiteral("Error on connect to websocket: ") + error);
    retireChannel();
    // The back-off's next step is armed before the news goes out, so that nobody who hears it
    // opens a second attempt at once.
    if (_connection == _backOffConnection && _shouldReconnect)
        startReconnect();
    setStatus(ConnectionStatus::disconnected);
    Q_EMIT attemptOver();
}

void WebSocketManager::retireChannel(Retire how) {
    _answerTimer.reset();
    _stableTimer.reset();
    QWebSocket* socket = std::exchange(_channel, nullptr);
    if (!socket)
        return;
    socket->disconnect(this);
    if (how == Retire::abort || socket->state() == QAbstractSocket::UnconnectedState) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    QObject::connect(socket, &QWebSocket::disconnected, socket, [socket] {
        logLine(QStringLiteral("WebSocket closed"));
        socket->deleteLater();
    });
    // A peer that never answers the close (or never reads it) would keep the socket and all it
    // holds for good.
    QTimer::singleShot(kRetireGrace, socket, [socket] {
        logLine(QStringLiteral("WebSocket close unanswered: aborted"));
        socket->abort();
        socket->deleteLater();
    });
    socket->close();
}

void WebSocketManager::setStatus(ConnectionStatus status) {
    if (status == _status)
        return;
    _status = status;
    Q_EMIT changed();
}

void WebSocketManager::sendMessage(const QString& text, std::function<bool()> stillWanted) {
    logFrame(QStringLiteral("Sending message: "), text);
    if (_status == ConnectionStatus::connected && _channel) {
        _channel->sendTextMessage(text);
        // Written now rather than on the event loop's next turn: a score leaves as it is taken,
        // without a turn of its own.
        _channel->flush();
        checkUnsent(_channel);
        return;
    }
    // What the pages of an ended session still write belongs to nobody: the next session starts
    // with an empty queue.
    if (_sessionEnded) {
        logFrame(QStringLiteral("WebSocket session ended, message dropped: "), text);
        return;
    }
    _pendingMessages.push_back({text, std::move(stillWanted)});
    logFrame(QStringLiteral("WebSocket not connected, message added to pending: "), text);
    if (_shouldReconnect)
        startReconnect();
}

void WebSocketManager::sendPendingMessages() {
    const std::vector<PendingFrame> pending = std::exchange(_pendingMessages, {});
    for (const PendingFrame& frame : pending) {
        if (frame.stillWanted && !frame.stillWanted()) {
            logFrame(QStringLiteral("pending message dropped, no longer wanted: "), frame.text);
            continue;
        }
        sendMessage(frame.text, frame.stillWanted);
        logFrame(QStringLiteral("pending message sent: "), frame.text);
    }
}

bool WebSocketManager::isReconnectPending() const {
    return _reconnectTimer && _reconnectTimer->isActive();
}

void WebSocketManager::reconnectLater() {
    if (_status == ConnectionStatus::disconnected)
        startReconnect();
}

void WebSocketManager::startReconnect() {
    if (!_shouldReconnect)
        return;
    if (_reconnectTimer && _reconnectTimer->isActive())
        return;
    const std::chrono::milliseconds full = std::chrono::seconds(_reconnectSeconds);
    const double cut = _jitter ? std::clamp(_jitter(), 0.0, 1.0) : 0.0;
    const std::chrono::milliseconds wait = full - std::chrono::milliseconds(qint64(double(full.count()) * cut / 2));
    _reconnectTimer = _clock.singleShot(wait, [this] {
        if (_status == ConnectionStatus::connected || !_shouldReconnect)
            return;
        runDetached(this, reconnectNow(), QStringLiteral("real-time link"));
    });
}

QCoro::Task<> WebSocketManager::reconnectNow() {
    logLine(QStringLiteral("Trying to reconnect..."));
    // Doubled before the opening, so that a connection which stays up (stayedUp) always has the
    // last word; an opening that succeeds counts only then.
    _reconnectSeconds = std::clamp(_reconnectSeconds * 2, 1, kMaxReconnectSeconds);
    const QPointer<WebSocketManager> alive(this);
    // connect() opens at once, under the next connection number.
    _backOffConnection = _connection + 1;
    co_await connect();
    // By now a later attempt may be under way: only a link that is down waits again.
    if (!alive || !_shouldReconnect)
        co_return;
    if (_status == ConnectionStatus::disconnected)
        startReconnect();
}

void WebSocketManager::stayedUp() {
    _stableTimer.reset();
    _reconnectSeconds = 1;
}

void WebSocketManager::startHeartbeat() {
    _heartbeatTimer.reset();
    // A new connection owes no answer to a ping sent on an earlier one.
    _answerTimer.reset();
    _pongReceived = true;
    _heartbeatTimer = _clock.periodic(kHeartbeat, [this] { beat(); });
}

void WebSocketManager::beat() {
    if (_status != ConnectionStatus::connected)
        return;
    sendMessage(clientFrames::kPing.toString());
    _pongReceived = false;
    const quint64 connection = _connection;
    _answerTimer = _clock.singleShot(kAnswerWindow, [this, connection] {
        if (connection != _connection || _pongReceived)
            return;
        logLine(QStringLiteral("No pong received, reconnecting..."));
        _heartbeatTimer.reset();
        retireChannel();
        if (_shouldReconnect)
            startReconnect();
        setStatus(ConnectionStatus::disconnected);
    });
}

void WebSocketManager::disconnect() {
    _shouldReconnect = false;
    _reconnectTimer.reset();
    _heartbeatTimer.reset();
    const bool wasOpening = _status == ConnectionStatus::connecting;
    retireChannel();
    setStatus(ConnectionStatus::disconnected);
    logLine(QStringLiteral("WebSocket manually disconnected"));
    if (wasOpening)
        Q_EMIT attemptOver();
}

void WebSocketManager::endSession() {
    disconnect();
    _token.clear();
    _reconnectSeconds = 1;
    _sessionEnded = true;
    dropPending(QStringLiteral("the session ended"));
}

void WebSocketManager::dropPending(const QString& why) {
    if (_pendingMessages.empty())
        return;
    // Their content may be the ended session's business: only the count is logged.
    logLine(QStringLiteral("Dropped %1 pending message(s): %2").arg(_pendingMessages.size()).arg(why));
    _pendingMessages.clear();
}

QMetaObject::Connection WebSocketManager::listen(QObject* receiver, std::function<void(const QString&)> onFrame) {
    return QObject::connect(this, &WebSocketManager::frameArrived, receiver, [onFrame](const ServerFrame& frame) {
        guarded(QStringLiteral("real-time listener"), [&] { onFrame(frame.text()); });
    });
}

QMetaObject::Connection WebSocketManager::listenFrames(QObject* receiver,
                                                       std::function<void(const ServerFrame&)> onFrame) {
    return QObject::connect(this, &WebSocketManager::frameArrived, receiver, [onFrame](const ServerFrame& frame) {
        guarded(QStringLiteral("real-time listener"), [&] { onFrame(frame); });
    });
}

}  // namespace kestrova

#include "web_socket_manager.moc"
