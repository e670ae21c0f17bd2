#pragma once

#include "core/json.h"
#include "core/loopback_http_server.h"

#include <QObject>
#include <QString>

#include <functional>
#include <initializer_list>
#include <memory>

namespace kestrova {

class WebSocketManager;

// The loopback server of one Counter-Strike 2 battle: the game posts its state to
// "http://127.0.0.1:<port>/gsi" while it is played, and each rise of the player's running score
// leaves as one "sendScore" frame. Posts without the installation's token score nothing.
class GsiLocalServer : public QObject {
    Q_OBJECT
public:
    // Where the frames go: the real-time link's sendMessage.
    using Sender = std::function<void(const QString& frame)>;

    // Frames go through `link`, which must outlive the server.
    GsiLocalServer(int port, QString token, QString matchId, WebSocketManager& link, QObject* parent = nullptr);
    GsiLocalServer(int port, QString token, QString matchId, Sender send, QObject* parent = nullptr,
                   LoopbackHttpServer::Limits limits = {});
    ~GsiLocalServer() override;

    // True when listening. Without a token it never starts: an empty token would let any program
    // on this machine score for the player.
    bool start();
    // Closes the port at once and drops open connections; nothing when it never started.
    void stop();
    bool isListening() const;

    // The port listened on (port 0 takes a free one), or the one asked for.
    int port() const;
    const QString& matchId() const { return _matchId; }
    qint64 score() const { return _state.score; }

    // The request path the game posts to.
    static constexpr const char* kPath = "/gsi";

    // The scoring state of one battle.
    struct State {
        qint64 lastKills = 0;
        qint64 lastAssists = 0;
        qint64 lastScoredRound = -1;
        bool gameOverHandled = false;
        QString playerTeam;
        qint64 score = 0;
    };
    // Scores one post whose token matched into `state`; gives whether a frame is due. Throws
    // std::runtime_error on a field of the wrong kind, with `state` then half changed: the server
    // scores on a copy, so a bad post changes nothing.
    static bool _processGameState(const Json& document, State& state);

private:
    LoopbackHttpResponse _handleRequest(const LoopbackHttpRequest& request);
    void _sendScoreToBackend();
    bool _tokenMatches(const Json& document) const;
    // The value at the end of `keys`, walking objects only; none when a step is not an object or
    // lacks its key.
    static const Json* _safeGet(const Json& document, std::initializer_list<const char*> keys);

    const int _port;
    const QString _token;
    const QString _matchId;
    Sender _send;
    LoopbackHttpServer::Limits _limits;
    std::unique_ptr<LoopbackHttpServer> _server;
    State _state;
};

}  // namespace kestrova
