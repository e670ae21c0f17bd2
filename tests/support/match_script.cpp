#include "match_script.h"

#include "fake_backend.h"

#include <QTimer>

namespace kestrova::testing {

namespace {

std::string text(const QString& value) {
    return value.toStdString();
}

QString frame(const Json& object) {
    return QString::fromStdString(object.dump());
}

}  // namespace

Json MatchScript::player(const Side& side) const {
    Json player = {
        {"id", text(matchId + QLatin1Char('-') + QString::number(side.accountId))},
        {"match_id", text(matchId)},
        {"user",
         {{"connected_id", "c-" + std::to_string(side.accountId)},
          {"account_id", side.accountId},
          {"is_connection_verified", true},
          {"is_in_match", true},
          {"gamer_name", text(side.username)},
          {"username", text(side.username)},
          {"avatar", {{"id", 1}, {"image", "assets/avatars/avatar_1.gif"}}}}},
        {"account_id", side.accountId},
        {"is_match_finished", side.finished},
        {"is_match_confirmed", side.confirmed},
        {"match_confirmed_at", side.confirmed ? Json("2026-12-14T20:00:00.000000Z") : Json(nullptr)},
        {"is_lol_match_started", side.started},
        {"lol_match_started_at", side.lolStartedAt ? Json(text(*side.lolStartedAt)) : Json(nullptr)},
        {"is_lol_match_finished", side.finished},
        {"battle_event", nullptr},
        {"score", side.score},
        {"username", text(side.username)},
        {"vantor_stake", side.stake ? Json(*side.stake) : Json(nullptr)},
        {"won", nullptr},
        {"game", text(game)},
        {"match_result", nullptr},
        {"last_known_share_code", nullptr},
    };
    return player;
}

Json MatchScript::match() const {
    return {
        {"id", text(matchId)},
        {"public_id", text(publicId)},
        {"created_at", "2026-12-14T20:00:00.000000Z"},
        {"match_status", "IN_PROGRESS"},
        {"is_bot_battle", botBattle},
        {"started_at", nullptr},
        {"vantor_stake_in_coins", nullptr},
        {"players", Json::array({player(me), player(opponent)})},
        {"game", text(game)},
    };
}

QString MatchScript::event(const QString& name, const std::optional<QString>& otherMatchId) const {
    Json data = match();
    if (otherMatchId)
        data["id"] = text(*otherMatchId);
    return frame({{"event", text(name)}, {"data", data}});
}

QString MatchScript::userConnected() const {
    return event(QStringLiteral("onUserConnected"));
}

QString MatchScript::waitingForOpponent() const {
    return frame({{"event", "onUserConnected"}});
}

QString MatchScript::userDisconnected() const {
    return frame({{"event", "onUserDisconnected"}});
}

QString MatchScript::matchStarted() const {
    return event(QStringLiteral("onMatchStarted"));
}

QString MatchScript::userRaised() const {
    return event(QStringLiteral("onUserRaised"));
}

QString MatchScript::gameStarted() const {
    return event(QStringLiteral("onGameStarted"));
}

QString MatchScript::scoreChanged() const {
    return event(QStringLiteral("onScoreChanged"));
}

QString MatchScript::gameEnded() const {
    return event(QStringLiteral("onGameEnded"));
}

QString MatchScript::matchEnded(bool withPublicId) const {
    Json data = match();
    if (!withPublicId)
        data.erase("public_id");
    return frame({{"event", "onMatchEnded"}, {"data", data}});
}

QString MatchScript::inviteDeclined() const {
    return frame({{"event", "onInviteDeclined"}});
}

QString MatchScript::remake(std::int64_t accountId) const {
    return frame({{"event", "onRemake"}, {"account_id", accountId}});
}

Json MatchScript::finishedBattle() const {
    const auto scores = [](const Side& side) {
        return Json{{"account_id", side.accountId}, {"account__username", text(side.username)}, {"score", side.score}};
    };
    return {
        {"public_id", text(publicId)},
        {"created_at", "2026-12-14T20:00:00.000000Z"},
        {"result", me.score > opponent.score ? "WON" : "LOST"},
        {"result_display", me.score > opponent.score ? "Vitória" : "Derrota"},
        {"opponent_username", text(opponent.username)},
        {"score", me.score},
        {"coins", me.stake.value_or(100)},
        {"gems", 40},
        {"game", text(game)},
        {"score_order", Json::array({{{"label", "Pontos"}, {"attribute", "score"}}})},
        {"scores", Json::array({scores(me), scores(opponent)})},
    };
}

Json MatchScript::opponentAccount() const {
    return {
        {"id", opponent.accountId}, {"username", text(opponent.username)},
        {"role", "PLAYER"},         {"coin_amount", nullptr},
        {"avatar_id", 1},           {"equipped_hero", nullptr},
        {"ranking_position", 30},
    };
}

void installMatchRoutes(FakeBackend& backend, std::shared_ptr<MatchScript> script) {
    backend.on(QStringLiteral("GET"), QStringLiteral("/api/v1/battles/:id/"), [script](const RecordedRequest& request) {
        if (request.params.value(QStringLiteral("id")) != script->publicId)
            return FakeReply::json({{"detail", "Não encontrado."}}, 404);
        return FakeReply::json(script->finishedBattle());
    });
    backend.on(QStringLiteral("GET"), QStringLiteral("/api/v1/battles/:id/mission/"),
               [](const RecordedRequest&) { return FakeReply::json(Json::object()); });
    // The opponent's own address wins over the route that serves each session its own account.
    backend.on(QStringLiteral("GET"), QStringLiteral("/api/v1/accounts/%1/").arg(script->opponent.accountId),
               [script](const RecordedRequest&) { return FakeReply::json(script->opponentAccount()); });
    // The match dialog's avatar, unless the back end already has its own list.
    if (!backend.handlerOf(QStringLiteral("GET"), QStringLiteral("/api/v1/avatars/")))
        backend.onJson(QStringLiteral("GET"), QStringLiteral("/api/v1/avatars/"),
                       Json::array({{{"id", 1}, {"image", "assets/avatars/avatar_1.gif"}}}));
}

BotOpponent::BotOpponent(FakeBackend& backend, std::shared_ptr<MatchScript> script, int stepMs)
    : QObject(&backend), _backend(backend), _script(std::move(script)), _stepMs(stepMs) {
    connect(&backend, &FakeBackend::frameReceived, this, &BotOpponent::onFrame);
}

void BotOpponent::later(int ms, std::function<void()> step) {
    QTimer::singleShot(ms, this, std::move(step));
}

void BotOpponent::onFrame(const QString& text) {
    const std::optional<Json> frame = parseJson(text);
    if (!frame || !frame->is_object() || !frame->contains("action") || !(*frame)["action"].is_string())
        return;
    const std::string action = (*frame)["action"].get<std::string>();
    MatchScript& s = *_script;
    if (action == "matchmake" && _inMatch) {
        // The battle page's own "matchmake" as it opens, after the lobby's: the match under way.
        later(_stepMs / 4, [this] { _backend.sendFrame(_script->matchStarted()); });
    } else if (action == "matchmake") {
        _inMatch = true;
        // A new match each time, both sides confirmed as the lobby's dialog would have done.
        ++_matches;
        s.matchId = QStringLiteral("bot-%1").arg(_matches);
        s.publicId = QStringLiteral("bot-battle-%1").arg(_matches);
        if ((*frame).contains("game") && (*frame)["game"].is_string() && !(*frame)["game"].get<std::string>().empty())
            s.game = QString::fromStdString((*frame)["game"].get<std::string>());
        s.me = {.accountId = s.me.accountId, .username = s.me.username, .confirmed = true};
        s.opponent = {.accountId = s.opponent.accountId, .username = s.opponent.username, .confirmed = true};
        later(_stepMs / 4, [this] { _backend.sendFrame(_script->userConnected()); });
        later(_stepMs / 2, [this] { _backend.sendFrame(_script->matchStarted()); });
    } else if (action == "setVantorStake") {
        const Json value = (*frame).value("value", Json());
        s.me.stake = value.is_number_integer() ? value.get<std::int64_t>() : 100;
        // The bot takes the player's stake.
        s.opponent.stake = s.me.stake;
        later(_stepMs / 4, [this] { _backend.sendFrame(_script->gameStarted()); });
        later(_stepMs * 3, [this] {
            _script->me.started = _script->opponent.started = true;
            _script->opponent.score = 42.0;
            _backend.sendFrame(_script->scoreChanged());
        });
        later(_stepMs * 5, [this] {
            _script->opponent.score = 87.5;
            _script->me.finished = _script->opponent.finished = true;
            _backend.sendFrame(_script->gameEnded());
        });
        later(_stepMs * 6, [this] {
            _inMatch = false;
            _backend.sendFrame(_script->matchEnded());
        });
    } else if (action == "sendScore") {
        const Json score = (*frame).value("score", Json());
        if (score.is_number())
            s.me.score = score.get<double>();
        else if (score.is_string())
            s.me.score = QString::fromStdString(score.get<std::string>()).toDouble();
    } else if (action == "surrender") {
        s.me.score = 0;
        _inMatch = false;
        later(_stepMs / 4, [this] { _backend.sendFrame(_script->matchEnded()); });
    } else if (action == "exitQueue" || action == "endMatch") {
        _inMatch = false;
        later(_stepMs / 4, [this] { _backend.sendFrame(_script->userDisconnected()); });
    }
}

}  // namespace kestrova::testing
