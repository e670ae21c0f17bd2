#pragma once

#include "core/date_time.h"
#include "core/json.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrlQuery>

#include <chrono>
#include <functional>
#include <memory>

class QHttpServerRequest;
class QImage;
class QTcpSocket;
class QWebSocket;
class QTcpSocket;
class QWebSocketServer;

namespace kestrova {
class Clock;
}

namespace kestrova::testing {

// One request as the fake back end saw it.
struct RecordedRequest {
    QString method;  // "GET", "POST", ...
    QString path;    // without the query
    QUrlQuery query;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    QHash<QString, QString> params;  // the ":name" segments of the matched route

    // Header value by case-insensitive name; empty when absent.
    QByteArray header(const QByteArray& name) const;
    bool hasHeader(const QByteArray& name) const;
    // The body as JSON; a JSON null when it is not JSON.
    Json json() const;
};

// The open body of a streamed reply: what is written goes out to the client at once. Without a
// declared length the body travels in chunks, so it may go on for as long as the test likes.
class FakeStream {
public:
    FakeStream();
    void write(const QByteArray& bytes);
    // One JSON object on a line of its own.
    void writeJsonLine(const Json& object);
    // Ends the body as the protocol does; the client sees a complete reply.
    void close();
    // Drops the connection in the middle of the body; the client sees a broken reply.
    void abort();
    // Until it is closed or aborted, or the client has gone.
    bool isOpen() const;

private:
    friend class FakeBackend;
    struct State;
    std::shared_ptr<State> _state;
};

// How the fake back end answers one request.
struct FakeReply {
    enum class Stall {
        None,
        BeforeHeaders,  // accept the connection, never answer
        AfterHeaders,   // send status and headers, never the body
    };

    int status = 200;
    QByteArray body;
    QByteArray contentType = "application/json";
    Stall stall = Stall::None;
    QList<QPair<QByteArray, QByteArray>> extraHeaders;
    // A streamed body instead of `body`: the status and headers go at once, the body through it.
    std::shared_ptr<FakeStream> stream;
    qint64 streamLength = -1;  // a declared Content-Length; -1 sends chunks
    // Not this route's request after all: the routes added before it answer.
    bool passOn = false;
    // The answer goes out this much later; what the request does is done at once. A client that
    // stopped waiting meanwhile gets nothing.
    std::chrono::milliseconds delay{0};

    static FakeReply json(const Json& body, int status = 200);
    static FakeReply text(const QByteArray& body, int status = 200, const QByteArray& contentType = "text/plain");
    static FakeReply stalled(Stall stall);
    // 401 with the back end's text for a request without a valid token.
    static FakeReply unauthorized();
    // For a route that serves only some of the paths it matches.
    static FakeReply notMine();
    static FakeReply streamed(std::shared_ptr<FakeStream> stream, int status = 200,
                              const QByteArray& contentType = "application/x-ndjson", qint64 length = -1);
    // A picture as the back end serves it: the bytes of a PNG file.
    static FakeReply png(const QImage& image);
    static QByteArray pngBytes(const QImage& image);
};

// The back end as the client sees it, on 127.0.0.1: REST routes over real HTTP and the real-time
// link over a real WebSocket. It records every request and frame and answers from its routes;
// an unknown route gets 404. It keeps only the state the client's flows need.
class FakeBackend : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<FakeReply(const RecordedRequest&)>;

    explicit FakeBackend(QObject* parent = nullptr);
    ~FakeBackend() override;

    // Port 0 picks a free port. Throws when a port cannot be taken.
    void start(quint16 httpPort = 0, quint16 webSocketPort = 0);

    QString baseUrl() const;  // "http://127.0.0.1:<port>"
    QString apiUrl() const;   // baseUrl() + "/api/v1"
    QString pushUrl() const;  // baseUrl() + "/push": the push-notification server of the demo routes
    QString webSocketUrl() const;
    quint16 httpPort() const { return _httpPort; }

    // Routes: the method and a path whose ":name" segments match any one segment. A later route
    // wins over an earlier one that matches the same request.
    void on(const QString& method, const QString& pathPattern, Handler handler);
    void onJson(const QString& method, const QString& pathPattern, const Json& body, int status = 200);
    // The handler now answering exactly this route, to which a later one may hand what it does not
    // serve itself; empty when there is none.
    Handler handlerOf(const QString& method, const QString& pathPattern) const;
    // The route answers as it did, `delay` later (a back end that does the work, then is slow to say).
    void answerLate(const QString& method, const QString& pathPattern, std::chrono::milliseconds delay);

    // The back end's own time, which dates what it makes (a request sent, a match): the machine's
    // unless a test sets a clock of its own, which must outlive the back end's use of it.
    void setClock(Clock* clock) { _clock = clock; }
    DateTime now() const;  // UTC
    // now() as the back end writes a date-time.
    std::string timestamp() const;

    const QList<RecordedRequest>& requests() const { return _requests; }
    QList<RecordedRequest> requestsTo(const QString& method, const QString& path) const;
    void clearRecords();

    // The real-time side. Every text frame received, "ping" included, exactly as it came.
    const QStringList& receivedFrames() const { return _frames; }
    // Received frames other than the heartbeat.
    QStringList receivedMessages() const;
    // The headers each WebSocket client sent when it connected.
    const QList<QList<QPair<QByteArray, QByteArray>>>& webSocketHandshakes() const { return _handshakes; }
    int connectedClients() const;
    void sendFrame(const QString& text);
    // Ends every connection with a closing handshake.
    void closeClients();
    // Drops every connection without a word, as a lost network does.
    void dropClients();
    // While refusing, nothing listens on the WebSocket port: openings fail at once. The port stays
    // held meanwhile, so that no other program's server takes it. Stopping listens again on it.
    void refuseConnections(bool refuse);
    // Whether "ping" is answered with "\"pong\"" (on by default).
    void answerPings(bool answer) { _answerPings = answer; }
    // Scripted replies: `handler` runs for every frame received, after it is recorded.
    using FrameHandler = std::function<void(const QString& frame)>;
    void onFrame(FrameHandler handler) { _frameHandlers.append(std::move(handler)); }
    // Frames sent to each client as soon as it has connected.
    void greetWith(QStringList frames) { _greeting = std::move(frames); }
    // Who may keep a real-time link, by the "Authorization" it opened with: a link `admits` refuses
    // is closed at once with the code the client ends its session on. Everybody when unset.
    void admitLinks(std::function<bool(const QByteArray& authorization)> admits) { _admits = std::move(admits); }

Q_SIGNALS:
    void requestReceived(const RecordedRequest& request);
    void frameReceived(const QString& text);
    // The same frame with the "Authorization" header its connection opened with.
    void frameReceivedFrom(const QString& text, const QByteArray& authorization);
    void clientConnected();

private:
    struct Route {
        QString method;
        QStringList segments;
        Handler handler;
    };
    struct Stalled;
    class Server;

    void answer(const QHttpServerRequest& request, QTcpSocket* socket);
    // The newest route that matches, among those added before `below` when given.
    const Route* match(const QString& method, const QString& path, QHash<QString, QString>& params,
                       const Route* below = nullptr) const;

    std::unique_ptr<Server> _http;
    std::unique_ptr<QWebSocketServer> _webSockets;
    std::unique_ptr<QTcpSocket> _portHold;  // bound, not listening: connections to it are refused
    quint16 _httpPort = 0;
    QList<Route> _routes;
    QList<RecordedRequest> _requests;
    QStringList _frames;
    QList<QList<QPair<QByteArray, QByteArray>>> _handshakes;
    QList<QWebSocket*> _clients;
    quint16 _webSocketPort = 0;
    bool _answerPings = true;
    QList<FrameHandler> _frameHandlers;
    QStringList _greeting;
    std::function<bool(const QByteArray&)> _admits;
    std::vector<std::unique_ptr<Stalled>> _stalled;
    Clock* _clock = nullptr;
};

// The demo player's session, for tools and tests that start signed in.
class DemoAccounts;
struct DemoSession {
    QString token;
    Json account;      // as the back end sends it, without the token
    QString password;  // signs in with the account's e-mail
    std::shared_ptr<DemoAccounts> accounts;  // every account of the run, for what plays against them
};

// Installs the demo routes and data that the development back end serves.
DemoSession installDemoRoutes(FakeBackend& backend);
class DemoAccounts;
// Sign-in, registration and password recovery over the run's accounts (part of installDemoRoutes).
void installDemoAccountRoutes(FakeBackend& backend, std::shared_ptr<DemoAccounts> accounts);
// The account page: editable data, username, password, identity status, deactivation (part of
// installDemoRoutes).
void installDemoProfileRoutes(FakeBackend& backend, std::shared_ptr<DemoAccounts> accounts);
// Friends, friend requests and the link's "onlineUsers" answers (demo_friends_routes.cpp).
void installDemoFriendsRoutes(FakeBackend& backend, std::shared_ptr<DemoAccounts> accounts);
// The battle list, summary and finished battles (demo_battle_history_routes.cpp).
void installDemoBattleHistoryRoutes(FakeBackend& backend, std::shared_ptr<DemoAccounts> accounts);
// The lobby's routes (part of installDemoRoutes).
void installDemoLobbyRoutes(FakeBackend& backend);
// The choice of a battle's extra mission (part of installDemoRoutes).
void installDemoMissionRoutes(FakeBackend& backend);
// Avatars, the hero catalogue and each account's inventory (demo_hero_routes.cpp).
void installDemoHeroRoutes(FakeBackend& backend, std::shared_ptr<DemoAccounts> accounts);
// The avatars the back end offers, in its order.
Json demoAvatars();
// The battle pass and its season (part of installDemoRoutes).
void installDemoBattlePassRoutes(FakeBackend& backend, std::shared_ptr<DemoAccounts> accounts);
// The leagues, their owners' create, update and publish, and the league FAQ (demo_league_routes.cpp).
void installDemoLeagueRoutes(FakeBackend& backend, std::shared_ptr<DemoAccounts> accounts);
// The wallet: statement, banks, gem quote, withdrawals and the gem converter (demo_wallet_routes.cpp).
void installDemoWalletRoutes(FakeBackend& backend, std::shared_ptr<DemoAccounts> accounts);
// The FAQ, the legal texts, the inbox and the Steam link (demo_help_routes.cpp).
void installDemoHelpRoutes(FakeBackend& backend, std::shared_ptr<DemoAccounts> accounts);
// The league page's leagues, rounds, standings, matches and joining (demo_league_page_routes.cpp).
void installDemoLeaguePageRoutes(FakeBackend& backend, std::shared_ptr<DemoAccounts> accounts);

}  // namespace kestrova::testing
