#pragma once

#include "core/clock.h"
#include "core/loopback_http_server.h"
#include "game/gsi_post.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace kestrova {

class WebSocketManager;
class GsiServerThread;

// The loopback server of one Counter-Strike 2 battle: the game posts its state to
// "http://127.0.0.1:<port>/gsi" while it is played, and each rise of the player's running score
// leaves as one "sendScore" frame. Posts without the installation's token score nothing. Frames
// leave no faster than the game can post: past a short burst, a rise waits for the next tenth of
// a second and leaves with the running total then.
//
// The server runs on a thread of its own, so that the game never waits for the window: there it
// reads each post, checks its token, scores it and answers; only a new total crosses to the
// thread that made the server, which paces the frames.
class GsiLocalServer : public QObject {
    Q_OBJECT
public:
    // Where the frames go: the real-time link's sendMessage.
    using Sender = std::function<void(const QString& frame)>;

    // Frames go through `link`, which must outlive the server.
    GsiLocalServer(int port, QString token, QString matchId, WebSocketManager& link, QObject* parent = nullptr);
    // The pace of the frames runs on `clock`; the connections' deadlines run on the machine's clock,
    // on the server's thread.
    GsiLocalServer(int port, QString token, QString matchId, Sender send, QObject* parent = nullptr,
                   LoopbackHttpServer::Limits limits = {}, Clock& clock = Clock::system());
    ~GsiLocalServer() override;

    // The player's Steam id as the linked account names it, given before the first post. Without
    // it, the first post names it. Posts about any other player count as a spectator's.
    void setPlayerSteamId(const QString& steamId);

    // True when listening. Without a token it never starts: an empty token would let any program
    // on this machine score for the player. Returns once the port is bound, or could not be.
    bool start();
    // Closes the port at once and drops open connections, ending the server's thread; a total
    // still on its way is dropped. Nothing when it never started.
    void stop();
    bool isListening() const;

    // The port listened on (port 0 takes a free one), or the one asked for.
    int port() const;
    const QString& matchId() const { return _matchId; }
    qint64 score() const { return _score; }

    // The request path the game posts to.
    static constexpr const char* kPath = "/gsi";

    // The game posts at most every tenth of a second ("throttle" in the integration file); a few
    // posts may arrive together.
    static constexpr std::chrono::milliseconds kFrameInterval{100};
    static constexpr int kFrameBurst = 10;

    // The server's answer to one request, scored on the caller's thread: for a caller that runs
    // the exchange itself (the fuzz target), never while the server runs.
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

    // The answer to a post that is then scored.
    static constexpr int kScored = 200;
    // The checks and the scoring of the posts, wherever they run.
    class Scorer {
    public:
        Scorer(QByteArray token, State state) : _token(std::move(token)), _state(std::move(state)) {}
        // The answer: it hangs on the request's head alone. A post answered kScored is then scored.
        LoopbackHttpResponse answer(const LoopbackHttpRequest& request);
        // Scores the document of a post: the new total when it rose.
        std::optional<qint64> score(const QByteArray& body);
        const State& state() const { return _state; }
        void setSteamId(const QString& steamId) { _state.steamId = steamId; }
        bool hasToken() const { return !_token.isEmpty(); }

    private:
        bool tokenMatches(const GsiPost& post) const;

        QByteArray _token;
        State _state;
    };

private:
    void _scoreRose(qint64 score);
    // Runs on the server's thread: queues a new total; true when it woke nobody because the
    // owner's thread takes it at its next tick (the server's thread nudges it if that is late).
    bool _queueRise(quint64 generation, qint64 score);
    // Runs on the server's thread: wakes the owner's thread for totals no tick has taken.
    void _nudge();
    void _takeRises();
    // Whether a rise must wake this thread at once: not while no frame can leave before the next
    // tick, which takes the rises itself.
    void _followAllowance();
    void _sendScoreToBackend();
    void _refillFrames();

    const int _port;
    const QString _matchId;
    Sender _send;
    LoopbackHttpServer::Limits _limits;
    Clock& _clock;
    // Scores the posts handed to `handle`; the running server's thread keeps a copy of its own.
    Scorer _scorer;
    std::unique_ptr<GsiServerThread> _thread;
    int _boundPort = 0;
    quint64 _generation = 0;  // counts the starts and stops: a total of an earlier run is dropped
    // Totals from the server's thread, each with its run's generation, not yet handed over here;
    // one wake-up of this thread stands for all that come before it takes them. While the frames
    // wait for the next tick, rises wake nobody: the tick takes them, or the server's thread wakes
    // this one within a tick's time.
    std::mutex _risesLock;
    std::vector<std::pair<quint64, qint64>> _rises;
    bool _wakePosted = false;   // a wake-up of this thread is on its way
    bool _wakeAtOnce = true;    // a rise wakes this thread at once
    qint64 _score = 0;        // the last total the server handed over
    int _frameAllowance = kFrameBurst;
    bool _frameOwed = false;  // a rise that waits for the allowance
    std::unique_ptr<ClockTimer> _frameRefill;
};

}  // namespace kestrova
