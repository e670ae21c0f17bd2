#pragma once

#include "core/clock.h"
#include "core/loopback_http_server.h"
#include "game/gsi_post.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace kestrova {

class WebSocketManager;

// The loopback server of one Counter-Strike 2 battle: the game posts its state to
// "http://127.0.0.1:<port>/gsi" while it is played, and each rise of the player's running score
// leaves as one "sendScore" frame. Posts without the installation's token score nothing. Frames
// leave no faster than the game can post: past a short burst, a rise waits for the next tenth of
// a second and leaves with the running total then.
class GsiLocalServer : public QObject {
    Q_OBJECT
public:
    // Where the frames go: the real-time link's sendMessage.
    using Sender = std::function<void(const QString& frame)>;

    // Frames go through `link`, which must outlive the server.
    GsiLocalServer(int port, QString token, QString matchId, WebSocketManager& link, QObject* parent = nullptr);
    // The deadlines of the connections and the pace of the frames run on `clock`.
    GsiLocalServer(int port, QString token, QString matchId, Sender send, QObject* parent = nullptr,
                   LoopbackHttpServer::Limits limits = {}, Clock& clock = Clock::system());
    ~GsiLocalServer() override;

    // The player's Steam id as the linked account names it, given before the first post. Without
    // it, the first post names it. Posts about any other player count as a spectator's.
    void setPlayerSteamId(const QString& steamId);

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

    // The game posts at most every tenth of a second ("throttle" in the integration file); a few
    // posts may arrive together.
    static constexpr std::chrono::milliseconds kFrameInterval{100};
    static constexpr int kFrameBurst = 10;

    // The server's answer to one request, as the loopback server hands it over.
    LoopbackHttpResponse handle(const LoopbackHttpRequest& request);

    // The scoring state of one battle.
    struct State {
        qint64 lastKills = 0;
        qint64 lastAssists = 0;
        qint64 lastScoredRound = -1;
        bool gameOverHandled = false;
        QString playerTeam;
        qint64 score = 0;
        QString steamId;  // the player's, once known
    };
    // Scores one post whose token matched into `state`; gives whether a frame is due. Throws
    // std::runtime_error on a field of the wrong kind or a count out of range, with `state` then
    // half changed: the server scores on a copy, so a bad post changes nothing.
    static bool _processGameState(const GsiPost& post, State& state);

private:
    void _sendScoreToBackend();
    void _refillFrames();
    bool _tokenMatches(const GsiPost& post) const;

    const int _port;
    const QByteArray _token;
    const QString _matchId;
    Sender _send;
    LoopbackHttpServer::Limits _limits;
    Clock& _clock;
    std::unique_ptr<LoopbackHttpServer> _server;
    State _state;
    int _frameAllowance = kFrameBurst;
    bool _frameOwed = false;  // a rise that waits for the allowance
    std::unique_ptr<ClockTimer> _frameRefill;
};

}  // namespace kestrova
