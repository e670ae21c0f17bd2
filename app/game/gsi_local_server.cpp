#include "game/gsi_local_server.h"

#include "core/log.h"
#include "core/services/client_frames.h"
#include "core/services/web_socket_manager.h"

#include <QMutex>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <future>
#include <stdexcept>
#include <utility>

namespace kestrova {

namespace {

// Looks at every byte whatever the first difference, so the time taken tells nothing of where a
// guess goes wrong.
bool sameSecret(QByteArrayView given, QByteArrayView expected) {
    unsigned difference = given.size() == expected.size() ? 0u : 1u;
    for (qsizetype i = 0; i < given.size(); ++i) {
        const char wanted = i < expected.size() ? expected[i] : '\0';
        difference |= static_cast<unsigned char>(given[i] ^ wanted);
    }
    return difference == 0 && !expected.isEmpty();
}

bool isScoredPhase(QByteArrayView phase) {
    return phase == "live" || phase == "intermission" || phase == "gameover";
}

// The post's text, read as UTF-8, against one the state keeps: no copy of either.
bool sameText(QByteArrayView utf8, const QString& kept) {
    return QAnyStringView::equal(QUtf8StringView(utf8), kept);
}

}  // namespace

// The server's own thread: everything of the loopback server (its sockets, its timers) is made,
// used and destroyed on it. Only a new total leaves it, posted to the owner's thread.
class GsiServerThread : public QThread {
public:
    // Gives whether the owner waits for a nudge to take the total.
    using Rose = std::function<bool(qint64 score)>;
    using Nudge = std::function<void()>;

    GsiServerThread(int port, GsiLocalServer::Scorer scorer, LoopbackHttpServer::Limits limits, Rose rose,
                    Nudge nudge)
        : _port(port), _scorer(std::move(scorer)), _limits(limits), _rose(std::move(rose)), _nudge(std::move(nudge)) {
        setObjectName(QStringLiteral("gsi-server"));
    }
    ~GsiServerThread() override {
        quit();
        wait();
    }

    // The port bound, or none; once the thread has tried.
    std::optional<quint16> bound() { return _bound.get_future().get(); }

    // The player as the linked account names it, for the posts still to come; from any thread.
    void setSteamId(const QString& steamId) {
        const QMutexLocker locker(&_lock);
        _steamId = steamId;
    }

protected:
    void run() override {
        // Totals the owner's thread was not woken for reach it within a tick's time.
        QTimer nudge;
        nudge.setSingleShot(true);
        nudge.setInterval(GsiLocalServer::kFrameInterval);
        QObject::connect(&nudge, &QTimer::timeout, [this] { _nudge(); });
        LoopbackHttpServer server(
            [this, &nudge](const LoopbackHttpRequest& request) {
                if (std::optional<QString> steamId = takeSteamId())
                    _scorer.setSteamId(*steamId);
                LoopbackHttpResponse response = _scorer.answer(request);
                // The game has its answer before its document is read and before the window is
                // woken: with every core busy, the wake-up may wait for one.
                if (response.status == GsiLocalServer::kScored)
                    response.afterReply = [this, &nudge, body = request.body] {
                        if (const std::optional<qint64> risen = _scorer.score(body);
                            risen && _rose(*risen) && !nudge.isActive())
                            nudge.start();
                    };
                return response;
            },
            _limits, Clock::system());
        if (_port < 0 || _port > 65535 || !server.listen(quint16(_port))) {
            _bound.set_value(std::nullopt);
            return;
        }
        _bound.set_value(server.port());
        exec();
        server.close();
    }

private:
    std::optional<QString> takeSteamId() {
        const QMutexLocker locker(&_lock);
        return std::exchange(_steamId, std::nullopt);
    }

    const int _port;
    GsiLocalServer::Scorer _scorer;
    QMutex _lock;
    std::optional<QString> _steamId;  // given while the server runs, not yet taken
    const LoopbackHttpServer::Limits _limits;
    const Rose _rose;
    const Nudge _nudge;
    std::promise<std::optional<quint16>> _bound;
};

GsiLocalServer::GsiLocalServer(int port, QString token, QString matchId, WebSocketManager& link, QObject* parent)
    : GsiLocalServer(
          port, std::move(token), std::move(matchId),
          [link = QPointer<WebSocketManager>(&link)](const QString& frame) {
              if (link)
                  link->sendMessage(frame);
          },
          parent) {}

GsiLocalServer::GsiLocalServer(int port, QString token, QString matchId, Sender send, QObject* parent,
                               LoopbackHttpServer::Limits limits, Clock& clock)
    : QObject(parent),
      _port(port),
      _matchId(std::move(matchId)),
      _send(std::move(send)),
      _limits(limits),
      _clock(clock),
      _scorer(token.toUtf8(), State{}) {}

GsiLocalServer::~GsiLocalServer() {
    stop();
}

void GsiLocalServer::setPlayerSteamId(const QString& steamId) {
    _scorer.setSteamId(steamId);
    if (_thread)
        _thread->setSteamId(steamId);
}

bool GsiLocalServer::start() {
    if (isListening())
        return true;
    if (!_scorer.hasToken()) {
        logLine(QStringLiteral("GSI: nenhum token salvo; o servidor do CS2 não foi iniciado."));
        return false;
    }
    const quint64 generation = ++_generation;
    // Both run on the server's thread: of `this` only the rises are touched there; stop() waits
    // for the thread before the server goes.
    auto thread = std::make_unique<GsiServerThread>(
        _port, _scorer, _limits, [this, generation](qint64 score) { return _queueRise(generation, score); },
        [this] { _nudge(); });
    thread->start();
    const std::optional<quint16> bound = thread->bound();
    if (!bound) {
        thread.reset();
        logLine(QStringLiteral("CRÍTICO: A porta %1 reservada para o GSI está ocupada por outro app!").arg(_port));
        return false;
    }
    _boundPort = *bound;
    _thread = std::move(thread);
    return true;
}

void GsiLocalServer::stop() {
    // A rise still waiting for its frame, or still on its way, goes with the server.
    ++_generation;
    _frameRefill.reset();
    // With the refill gone, a run that starts again starts with its whole allowance.
    _frameAllowance = kFrameBurst;
    _frameOwed = false;
    _thread.reset();
    {
        const std::lock_guard locker(_risesLock);
        _rises.clear();
    }
    _followAllowance();
}

int GsiLocalServer::port() const {
    return isListening() ? _boundPort : _port;
}

bool GsiLocalServer::isListening() const {
    return _thread != nullptr;
}

bool GsiLocalServer::Scorer::tokenMatches(const GsiPost& post) const {
    const GsiPost::Value& given = post[GsiField::authToken];
    return given.kind == GsiPost::Value::Kind::text && sameSecret(given.bytes, _token);
}

LoopbackHttpResponse GsiLocalServer::handle(const LoopbackHttpRequest& request) {
    LoopbackHttpResponse response = _scorer.answer(request);
    if (response.status == kScored)
        if (const std::optional<qint64> risen = _scorer.score(request.body))
            _scoreRose(*risen);
    return response;
}

bool GsiLocalServer::_queueRise(quint64 generation, qint64 score) {
    {
        const std::lock_guard locker(_risesLock);
        _rises.emplace_back(generation, score);
        if (_wakePosted)
            return false;
        if (!_wakeAtOnce)
            return true;
        _wakePosted = true;
    }
    QMetaObject::invokeMethod(this, [this] { _takeRises(); }, Qt::QueuedConnection);
    return false;
}

void GsiLocalServer::_nudge() {
    {
        const std::lock_guard locker(_risesLock);
        if (_wakePosted || _rises.empty())
            return;
        _wakePosted = true;
    }
    QMetaObject::invokeMethod(this, [this] { _takeRises(); }, Qt::QueuedConnection);
}

void GsiLocalServer::_takeRises() {
    std::vector<std::pair<quint64, qint64>> rises;
    {
        const std::lock_guard locker(_risesLock);
        rises.swap(_rises);
        _wakePosted = false;
    }
    // Whoever hears of a frame may stop the server, or delete it, before the next rise.
    const QPointer<GsiLocalServer> alive(this);
    for (const auto& [generation, score] : rises) {
        if (!alive)
            return;
        if (generation == _generation)
            _scoreRose(score);
    }
    if (alive)
        _followAllowance();
}

void GsiLocalServer::_followAllowance() {
    const bool atOnce = _frameAllowance > 0 || !_frameRefill || !_frameRefill->isActive();
    {
        const std::lock_guard locker(_risesLock);
        _wakeAtOnce = atOnce;
        // Rises that came while none woke this thread: their frames may leave now.
        if (!atOnce || _wakePosted || _rises.empty())
            return;
        _wakePosted = true;
    }
    QMetaObject::invokeMethod(this, [this] { _takeRises(); }, Qt::QueuedConnection);
}

void GsiLocalServer::_scoreRose(qint64 score) {
    _score = score;
    _sendScoreToBackend();
}

LoopbackHttpResponse GsiLocalServer::Scorer::answer(const LoopbackHttpRequest& request) {
    if (request.path != kPath || request.method != "POST")
        return {.status = 404};
    // Browsers name the page that sent a request; the game never does.
    if (request.hasHeader("Origin"))
        return {.status = 403};
    return {.status = kScored};
}

std::optional<qint64> GsiLocalServer::Scorer::score(const QByteArray& body) {
    try {
        const GsiPost post = GsiPost::read(body);
        if (post.outcome() == GsiPost::Outcome::notJson)
            throw std::runtime_error("o corpo não é JSON em UTF-8 válido");
        if (post.outcome() == GsiPost::Outcome::notObject)
            throw std::runtime_error("o corpo não é um objeto JSON");
        if (!tokenMatches(post))
            return std::nullopt;
        State next = _state;
        const bool changed = _processGameState(post, next);
        _state = next;
        if (changed)
            return _state.score;
    } catch (const std::exception& error) {
        logLine(QStringLiteral("Erro ao processar payload GSI: ") + QString::fromUtf8(error.what()));
    }
    return std::nullopt;
}

bool GsiLocalServer::_processGameState(const GsiPost& post, State& state) {
    if (state.gameOverHandled)
        return false;
    // Whoever runs the game is the player from now on, unless the linked account said so first.
    const GsiPost::Value& provider = post[GsiField::providerSteamId];
    if (state.steamId.isEmpty() && provider.kind == GsiPost::Value::Kind::text && !provider.bytes.isEmpty())
        state.steamId = QString::fromUtf8(provider.bytes);

    const QByteArrayView phase = post.text(GsiField::mapPhase);
    if (!isScoredPhase(phase))
        return false;

    // While the player is dead the "player" block describes whoever is spectated.
    const QByteArrayView providerId = post.text(GsiField::providerSteamId);
    const QByteArrayView playerId = post.text(GsiField::playerSteamId);
    const bool isPlayer = !providerId.isEmpty() && providerId == playerId && sameText(providerId, state.steamId);

    bool changed = false;
    if (isPlayer) {
        const QByteArrayView team = post.text(GsiField::playerTeam);
        if (!team.isEmpty() && !sameText(team, state.playerTeam))
            state.playerTeam = QString::fromUtf8(team);
        const qint64 kills = post.count(GsiField::kills, state.lastKills);
        if (kills > state.lastKills) {
            state.score += 5 * (kills - state.lastKills);
            changed = true;
        }
        state.lastKills = kills;
        const qint64 assists = post.count(GsiField::assists, state.lastAssists);
        if (assists > state.lastAssists) {
            state.score += 2 * (assists - state.lastAssists);
            changed = true;
        }
        state.lastAssists = assists;
    }

    const QByteArrayView roundPhase = post.text(GsiField::roundPhase);
    const QByteArrayView winner = post.text(GsiField::roundWinTeam);
    const qint64 round = post.count(GsiField::mapRound, 0);
    if (roundPhase == "over" && !state.playerTeam.isEmpty() && sameText(winner, state.playerTeam) &&
        round != state.lastScoredRound) {
        state.score += 2;
        state.lastScoredRound = round;
        changed = true;
    }

    if (phase == "gameover" && !state.playerTeam.isEmpty()) {
        state.gameOverHandled = true;
        const qint64 t = post.count(GsiField::teamTScore, 0);
        const qint64 ct = post.count(GsiField::teamCtScore, 0);
        if (t == ct) {
            state.score += 25;
            return true;
        }
        const QString winningTeam = t > ct ? QStringLiteral("T") : QStringLiteral("CT");
        if (state.playerTeam == winningTeam) {
            state.score += 50;
            return true;
        }
    }
    return changed;
}

void GsiLocalServer::_sendScoreToBackend() {
    if (_frameAllowance == 0) {
        _frameOwed = true;
        return;
    }
    --_frameAllowance;
    if (!_frameRefill)
        _frameRefill = _clock.periodic(kFrameInterval, [this] { _refillFrames(); });
    _send(clientFrames::sendScore(_score, _matchId));
}

void GsiLocalServer::_refillFrames() {
    // The totals that woke nobody while no frame could leave.
    {
        const QPointer<GsiLocalServer> alive(this);
        _takeRises();
        if (!alive)
            return;
    }
    if (_frameOwed) {
        // The tick's allowance goes at once, with the running total as it is now.
        _frameOwed = false;
        _send(clientFrames::sendScore(_score, _matchId));
        return;
    }
    if (++_frameAllowance >= kFrameBurst)
        _frameRefill.reset();
    _followAllowance();
}

}  // namespace kestrova
