#pragma once

#include "core/clock.h"
#include "core/enum_traits.h"
#include "core/services/link_guard.h"
#include "core/services/server_frame.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <qcoro6/qcoro/qcorotask.h>

#include <deque>
#include <functional>
#include <memory>
#include <vector>

class QWebSocket;

namespace kestrova {

enum class ConnectionStatus { disconnected, connecting, connected };

template <>
struct EnumTraits<ConnectionStatus> {
    static constexpr const char* name = "ConnectionStatus";
    static constexpr std::array<EnumValue<ConnectionStatus>, 3> values{{
        {ConnectionStatus::disconnected, "disconnected", "disconnected"},
        {ConnectionStatus::connecting, "connecting", "connecting"},
        {ConnectionStatus::connected, "connected", "connected"},
    }};
};

// The text the lobby shows for a status.
QString labelOf(ConnectionStatus status);

// The one real-time connection of the main window. It opens only when asked (`connect`), keeps
// itself alive with a "ping" every 30 s, reconnects with a doubling back-off while reconnection is
// wanted, queues what is written while it is down and hands every received text frame to every
// listener. Frames are built by `clientFrames` (core/services/client_frames.h).
// Against a server that misbehaves: a message over kMaxMessageBytes closes the connection with
// the standard "message too big" code; the back-off starts again at one second only once a
// connection has stayed up for kStableAfter (a "pong" is only the answer to a ping of ours that
// waits for one), so a server that accepts and closes at once is tried less and less often; each
// wait is shortened by a random part of up to half, so that clients do not come back all at once.
// A peer that does not read what the link writes (its own frames, or the answers to its pings) is
// cut once kMaxUnsentBytes wait, and one that pings more than kMaxPingsPerSecond times a second
// at once: the link is aborted, not closed (a close would wait on that peer), and reconnects on
// the back-off. A link closed for good is aborted after kRetireGrace if its peer never answers
// the close.
class WebSocketManager : public QObject {
    Q_OBJECT
public:
    // `endpoint` is the back end's real-time address; timers come from `clock`.
    explicit WebSocketManager(QString endpoint, Clock& clock = Clock::system(), QObject* parent = nullptr);
    ~WebSocketManager() override;

    ConnectionStatus status() const { return _status; }

    // Opens the link with the kept token, replaced first by a non-empty `newToken`; nothing more
    // while connecting or connected, nor after endSession until a token comes. Completes when the
    // attempt is over. A token other than the kept one starts another session: frames queued for
    // the previous one are dropped.
    QCoro::Task<> connect(QString newToken = {});

    // Writes one text frame now, or queues it until the next connection. A frame queued with
    // `stillWanted` goes out then only if it still answers true: the attempt it belonged to may
    // have ended meanwhile.
    void sendMessage(const QString& text, std::function<bool()> stillWanted = {});

    // The manual stop: no reconnection, timers cancelled, socket closed. Queued frames stay.
    void disconnect();

    // The session is over: stops as `disconnect` does and forgets the token and the frames
    // queued for it; frames written until the next session's `connect` are dropped.
    void endSession();

    // Calls `onFrame` with every text frame received from now on (except the heartbeat answer), in
    // a later turn of the event loop, in arrival order, until `receiver` is gone or the connection
    // is disconnected. A listener that throws is reported and stops nobody else.
    QMetaObject::Connection listen(QObject* receiver, std::function<void(const QString&)> onFrame);
    // The same, with the frame as every listener shares it: read once for all.
    QMetaObject::Connection listenFrames(QObject* receiver, std::function<void(const ServerFrame&)> onFrame);

    int pendingCount() const { return int(_pendingMessages.size()); }

    // Every catalogue frame is a few kilobytes at most.
    static constexpr qint64 kMaxMessageBytes = 1024 * 1024;
    // The closing code with which the back end ends a link whose token it does not know, as its
    // REST side answers 401.
    static constexpr quint16 kSessionRefusedCode = 4401;
    static constexpr std::chrono::seconds kStableAfter{10};
    static constexpr qint64 kMaxUnsentBytes = LinkGuard::kMaxUnsentBytes;
    static constexpr int kMaxPingsPerSecond = LinkGuard::kMaxPingsPerSecond;
    static constexpr std::chrono::seconds kRetireGrace{2};

    // Where in each back-off wait the attempt falls: a value in [0, 1) takes that fraction of half
    // the wait off. Random unless set; tests set a fixed one.
    void setJitter(std::function<double()> jitter) { _jitter = std::move(jitter); }

    // Whether an attempt waits on the back-off.
    bool isReconnectPending() const;
    // Whether the link is wanted up: from `connect` until the manual stop.
    bool isWanted() const { return _shouldReconnect; }
    // An opening that failed arms nothing by itself: this arms the next attempt after the back-off
    // delay, unless one is waiting already, the link is up or nobody asked for it (`connect`).
    void reconnectLater();

Q_SIGNALS:
    // Once for each change of status.
    void changed();
    // Internal: the broadcast behind `listen`.
    void frameArrived(const kestrova::ServerFrame& frame);
    // Internal: an opening attempt ended, either way.
    void attemptOver();
    // The back end closed the link because it does not know its token: the link has ended its
    // session (endSession) and waits for another one.
    void sessionRefused();

private:
    void open();
    void onConnected(QWebSocket* socket);
    void onFrame(QWebSocket* socket, const QString& text);
    void deliverArrived();
    void onError(QWebSocket* socket, const QString& error);
    void onClosed(QWebSocket* socket);
    void onRefused();
    void failAttempt(const QString& error);
    enum class Retire { close, abort };
    void retireChannel(Retire how = Retire::close);
    void watchPings(QWebSocket* socket);
    void onPing(QWebSocket* socket);
    void checkUnsent(QWebSocket* socket);
    void abortLink(QWebSocket* socket, const QString& why);
    void setStatus(ConnectionStatus status);
    void startReconnect();
    QCoro::Task<> reconnectNow();
    void startHeartbeat();
    void stayedUp();
    void beat();
    void sendPendingMessages();
    void dropPending(const QString& why);

    const QString _endpoint;
    Clock& _clock;
    QString _token;
    QWebSocket* _channel = nullptr;  // a child; retired sockets delete themselves once closed
    std::deque<ServerFrame> _arrived;  // frames not yet handed to the listeners, in arrival order
    bool _deliveryPosted = false;    // a turn that hands `_arrived` over is on its way
    quint64 _connection = 0;         // which opening `_channel` belongs to
    ConnectionStatus _status = ConnectionStatus::disconnected;
    std::unique_ptr<ClockTimer> _reconnectTimer;
    std::unique_ptr<ClockTimer> _heartbeatTimer;
    std::unique_ptr<ClockTimer> _answerTimer;  // of the current connection only
    std::unique_ptr<ClockTimer> _stableTimer;  // runs until the current connection counts as up
    bool _pongReceived = true;
    bool _shouldReconnect = false;
    quint64 _backOffConnection = 0;  // the opening that the back-off made last
    bool _sessionEnded = false;      // from endSession until a connect with a token
    int _reconnectSeconds = 1;
    LinkGuard _guard;  // of the current connection
    struct PendingFrame {
        QString text;
        std::function<bool()> stillWanted;  // none: always
    };
    std::vector<PendingFrame> _pendingMessages;
    std::function<double()> _jitter;
};

}  // namespace kestrova
