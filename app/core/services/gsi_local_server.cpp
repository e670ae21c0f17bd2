#include "core/services/gsi_local_server.h"

#include "core/log.h"
#include "core/services/client_frames.h"
#include "core/services/web_socket_manager.h"

#include <QPointer>

#include <limits>
#include <stdexcept>

namespace kestrova {

namespace {

QString pathText(std::initializer_list<const char*> keys) {
    QStringList parts;
    for (const char* key : keys)
        parts.append(QString::fromUtf8(key));
    return parts.join(QLatin1Char('.'));
}

// Looks at every byte whatever the first difference, so the time taken tells nothing of where a
// guess goes wrong.
bool sameSecret(const QByteArray& given, const QByteArray& expected) {
    unsigned difference = given.size() == expected.size() ? 0u : 1u;
    for (qsizetype i = 0; i < given.size(); ++i) {
        const char wanted = i < expected.size() ? expected[i] : '\0';
        difference |= static_cast<unsigned char>(given[i] ^ wanted);
    }
    return difference == 0 && !expected.isEmpty();
}

const Json* walk(const Json& document, std::initializer_list<const char*> keys) {
    const Json* value = &document;
    for (const char* key : keys) {
        if (!value->is_object())
            return nullptr;
        const auto found = value->find(key);
        if (found == value->end())
            return nullptr;
        value = &*found;
    }
    return value;
}

bool isScoredPhase(const QString& phase) {
    return phase == u"live" || phase == u"intermission" || phase == u"gameover";
}

}  // namespace

GsiLocalServer::GsiLocalServer(int port, QString token, QString matchId, WebSocketManager& link, QObject* parent)
    : GsiLocalServer(
          port, std::move(token), std::move(matchId),
          [link = QPointer<WebSocketManager>(&link)](const QString& frame) {
              if (link)
                  link->sendMessage(frame);
          },
          parent) {}

GsiLocalServer::GsiLocalServer(int port, QString token, QString matchId, Sender send, QObject* parent,
                               LoopbackHttpServer::Limits limits)
    : QObject(parent),
      _port(port),
      _token(std::move(token)),
      _matchId(std::move(matchId)),
      _send(std::move(send)),
      _limits(limits) {}

GsiLocalServer::~GsiLocalServer() {
    stop();
}

bool GsiLocalServer::start() {
    if (isListening())
        return true;
    if (_token.isEmpty()) {
        logLine(QStringLiteral("GSI: nenhum token salvo; o servidor do CS2 não foi iniciado."));
        return false;
    }
    auto server = std::make_unique<LoopbackHttpServer>(
        [this](const LoopbackHttpRequest& request) { return _handleRequest(request); }, _limits, this);
    if (_port < 0 || _port > 65535 || !server->listen(quint16(_port))) {
        logLine(QStringLiteral("CRÍTICO: A porta %1 reservada para o GSI está ocupada por outro app!").arg(_port));
        return false;
    }
    _server = std::move(server);
    return true;
}

void GsiLocalServer::stop() {
    if (!_server)
        return;
    _server->close();
    _server.reset();
}

int GsiLocalServer::port() const {
    return isListening() ? int(_server->port()) : _port;
}

bool GsiLocalServer::isListening() const {
    return _server && _server->isListening();
}

const Json* GsiLocalServer::_safeGet(const Json& document, std::initializer_list<const char*> keys) {
    return walk(document, keys);
}

namespace {

// A text field; absent or null reads as empty, any other kind fails the post.
QString textAt(const Json& document, std::initializer_list<const char*> keys) {
    const Json* value = walk(document, keys);
    if (value == nullptr || value->is_null())
        return {};
    if (!value->is_string())
        throw std::runtime_error(QStringLiteral("\"%1\" não é texto").arg(pathText(keys)).toStdString());
    return QString::fromStdString(value->get<std::string>());
}

// A count the game keeps; absent or null reads as `fallback`. Counts beyond 32 bits are not the
// game's and fail the post rather than overflow the score.
qint64 integerAt(const Json& document, std::initializer_list<const char*> keys, qint64 fallback) {
    const Json* value = walk(document, keys);
    if (value == nullptr || value->is_null())
        return fallback;
    if (value->is_number_unsigned() && value->get<std::uint64_t>() <= std::uint64_t(std::numeric_limits<int>::max()))
        return qint64(value->get<std::uint64_t>());
    if (value->is_number_integer() && !value->is_number_unsigned()) {
        const std::int64_t number = value->get<std::int64_t>();
        if (number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max())
            return number;
    }
    throw std::runtime_error(QStringLiteral("\"%1\" não é um número inteiro válido").arg(pathText(keys)).toStdString());
}

}  // namespace

bool GsiLocalServer::_tokenMatches(const Json& document) const {
    const Json* given = _safeGet(document, {"auth", "token"});
    if (given == nullptr || !given->is_string())
        return false;
    return sameSecret(QByteArray::fromStdString(given->get<std::string>()), _token.toUtf8());
}

LoopbackHttpResponse GsiLocalServer::_handleRequest(const LoopbackHttpRequest& request) {
    if (request.path != kPath || request.method != "POST")
        return {.status = 404};
    // Browsers name the page that sent a request; the game never does.
    if (request.hasHeader("Origin"))
        return {.status = 403};
    try {
        const std::optional<Json> document = parseJson(request.body);
        if (!document)
            throw std::runtime_error("o corpo não é JSON em UTF-8 válido");
        if (!document->is_object())
            throw std::runtime_error("o corpo não é um objeto JSON");
        if (!_tokenMatches(*document))
            return {};
        State next = _state;
        const bool changed = _processGameState(*document, next);
        _state = next;
        if (changed)
            _sendScoreToBackend();
    } catch (const std::exception& error) {
        logLine(QStringLiteral("Erro ao processar payload GSI: ") + QString::fromUtf8(error.what()));
    }
    return {};
}

bool GsiLocalServer::_processGameState(const Json& document, State& state) {
    if (state.gameOverHandled)
        return false;
    const QString phase = textAt(document, {"map", "phase"});
    if (!isScoredPhase(phase))
        return false;

    // While the player is dead the "player" block describes whoever is spectated.
    const QString providerId = textAt(document, {"provider", "steamid"});
    const QString playerId = textAt(document, {"player", "steamid"});
    const bool isPlayer = !providerId.isEmpty() && providerId == playerId;

    bool changed = false;
    if (isPlayer) {
        const QString team = textAt(document, {"player", "team"});
        if (!team.isEmpty())
            state.playerTeam = team;
        const qint64 kills = integerAt(document, {"player", "match_stats", "kills"}, state.lastKills);
        if (kills > state.lastKills) {
            state.score += 5 * (kills - state.lastKills);
            changed = true;
        }
        state.lastKills = kills;
        const qint64 assists = integerAt(document, {"player", "match_stats", "assists"}, state.lastAssists);
        if (assists > state.lastAssists) {
            state.score += 2 * (assists - state.lastAssists);
            changed = true;
        }
        state.lastAssists = assists;
    }

    const QString roundPhase = textAt(document, {"round", "phase"});
    const QString winner = textAt(document, {"round", "win_team"});
    const qint64 round = integerAt(document, {"map", "round"}, 0);
    if (roundPhase == u"over" && !state.playerTeam.isEmpty() && winner == state.playerTeam &&
        round != state.lastScoredRound) {
        state.score += 2;
        state.lastScoredRound = round;
        changed = true;
    }

    if (phase == u"gameover" && !state.playerTeam.isEmpty()) {
        state.gameOverHandled = true;
        const qint64 t = integerAt(document, {"map", "team_t", "score"}, 0);
        const qint64 ct = integerAt(document, {"map", "team_ct", "score"}, 0);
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
    _send(clientFrames::sendScore(_state.score, _matchId));
}

}  // namespace kestrova
