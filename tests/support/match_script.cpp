/*
 * Scripts a bot match against a fake back end. MatchScript holds both sides of one match and
 * renders them as socket frames and as the finished battle's JSON. installMatchRoutes serves that
 * battle and the opponent's account over HTTP, and BotOpponent plays the other side, reading the
 * client's frames and moving through the phases none, confirming, staking and playing. The routes
 * read the same shared MatchScript the bot changes. Each scheduled step carries the step count
 * from when it was set, and calling off or ending a match raises that count, so leftover steps of
 * that match never run.
 */
#include "match_script.h"

#include "demo_accounts.h"
#include "demo_battles.h"
#include "fake_backend.h"
#include "models/api/battle.h"

#include <QTimer>

#include <cmath>

namespace kestrova::testing {

namespace {

std::string text(const QString& value) {
    return value.toStdString();
}

const QString kCounterStrike = QStringLiteral("COUNTER_STRIKE");
const QString kLeagueOfLegends = QStringLiteral("LEAGUE_OF_LEGENDS");

QString frame(const Json& object) {
    return QString::fromStdString(object.dump());
}

// A whole number of an account (its id, a balance): 0 when it has none.
std::int64_t amountOf(const Json& account, const char* key) {
    // Only an integer counts: a missing key, a string or a fraction all read as 0, so such a
    // balance fails the entry check.
    const auto found = account.find(key);
    return found != account.end() && found->is_number_integer() ? found->get<std::int64_t>() : 0;
}

}  // namespace

Json MatchScript::player(const Side& side) const {
    // A side's row in the match. Its id joins the match and account ids: match "bot-1" and account
    // 42 give "bot-1-42". A confirmed side without confirmedAt reports the match's creation time,
    // and both finished flags follow side.finished.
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
        {"match_confirmed_at", side.confirmed ? Json(text(side.confirmedAt.value_or(createdAt))) : Json(nullptr)},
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
    // The match as each event frame carries it: always IN_PROGRESS, with the player's side listed
    // first.
    return {
        {"id", text(matchId)},
        {"public_id", text(publicId)},
        {"created_at", text(createdAt)},
        {"match_status", "IN_PROGRESS"},
        {"is_bot_battle", botBattle},
        {"started_at", nullptr},
        {"vantor_stake_in_coins", nullptr},
        {"players", Json::array({player(me), player(opponent)})},
        {"game", text(game)},
    };
}

QString MatchScript::event(const QString& name, const std::optional<QString>& otherMatchId) const {
    // otherMatchId swaps only the match id, giving a frame for another match with the same
    // players.
    Json data = match();
    if (otherMatchId)
        data["id"] = text(*otherMatchId);
    return frame({{"event", text(name)}, {"data", data}});
}

QString MatchScript::userConnected() const {
    return event(QStringLiteral("onUserConnected"));
}

QString MatchScript::waitingForOpponent() const {
    // Unlike userConnected, this onUserConnected frame carries no data: the player is queued but
    // has no match yet.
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
    // With withPublicId false, the match data lose only their public id.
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
    const std::optional<Json> mine = metricsOf(game, me.score);
    const std::optional<Json> theirs = metricsOf(game, opponent.score);
    // A score the game's metrics cannot give stands alone, for both sides.
    const bool split = mine && theirs;
    // If either side's score has no metrics, neither side gets them. The score order then falls
    // back to a single "Pontos" column over the raw score.
    const auto scores = [split](const Side& side, const std::optional<Json>& metrics) {
        Json scores = split ? *metrics : Json::object();
        scores["account_id"] = side.accountId;
        scores["account__username"] = text(side.username);
        scores["score"] = side.score;
        return RawJson(std::move(scores));
    };
    // A tie counts as a loss, and a surrender is neither a win nor a loss whatever the scores. A
    // side without a stake is taken to have staked 100 coins, and gems come only with a win.
    const bool won = !surrendered && me.score > opponent.score;
    const std::int64_t stake = me.stake.value_or(100);
    const QString result = surrendered ? QStringLiteral("SURRENDERED")
                           : won       ? QStringLiteral("WON")
                                       : QStringLiteral("LOST");
    const QString display = surrendered ? QStringLiteral("Abandonou")
                            : won       ? QStringLiteral("Vitória")
                                        : QStringLiteral("Derrota");
    return Battle(
               BattleFields{
                   .publicId = publicId,
                   .createdAt = DateTime::parse(createdAt),
                   .result = result,
                   .resultDisplay = display,
                   .opponentUsername = opponent.username,
                   .score = me.score,
                   .coins = stake,
                   .gems = won ? prizeGems(stake) : 0,
                   .game = game,
                   .scoreOrder = split ? scoreOrderOf(game)
                                       : std::vector<ScoreAttribute>{ScoreAttribute(ScoreAttributeFields{
                                             .label = QStringLiteral("Pontos"), .attribute = QStringLiteral("score")})},
                   .scores = std::vector<RawJson>{scores(me, mine), scores(opponent, theirs)},
                   .gemsEarned = 0,
               })
        .toJson();
}

std::optional<Json> MatchScript::metricsOf(const QString& game, double score) {
    // A negative, infinite or NaN score has no metrics in either game.
    if (!std::isfinite(score) || score < 0)
        return std::nullopt;
    if (game == kLeagueOfLegends) {
        // Two deaths: no zero-death bonus, and the KDA's 30 points a unit make 15 a kill or
        // assist, up to its cap of 8 (16 of them). Turrets 5, dragons 10, the vision score the rest.
        const std::int64_t takedowns = std::min<std::int64_t>(16, std::int64_t(score * 0.6 / 15));
        // Example for 300 points: takedowns = min(16, 12) = 12, worth 180. Turrets = min(4,
        // int(120·0.2/5)) = 4, worth 20. Dragons = 2, worth 20. The remaining 80 become the ward
        // score, and 12·2/5 = 4 of the takedowns are kills, leaving 8 assists.
        double rest = score - 15.0 * double(takedowns);
        const std::int64_t turrets = std::min<std::int64_t>(4, std::int64_t(rest * 0.2 / 5));
        rest -= 5.0 * double(turrets);
        const std::int64_t dragons = std::min<std::int64_t>(3, std::int64_t(rest * 0.2 / 10));
        rest -= 10.0 * double(dragons);
        const std::int64_t kills = takedowns * 2 / 5;
        return Json{{"kills", kills},
                    {"deaths", 2},
                    {"assists", takedowns - kills},
                    {"creep_score", 120 + 9 * kills},
                    {"ward_score", rest},
                    {"turrets", turrets},
                    {"dragons", dragons}};
    }
    // Counter-Strike 2: 5 a kill, 2 an assist, 2 a round won.
    if (score != std::floor(score) || score > 1e9)
        return std::nullopt;
    // Counter-Strike needs a whole score no greater than 1e9. About 7 in 50 points become kills;
    // when what is left is odd, one kill more or less makes it even, because assists and rounds
    // are both worth 2.
    const auto points = std::int64_t(score);
    std::int64_t kills = points * 7 / 50;
    // Example: 9 points give 63/50 = 1 kill, leaving 4. 7 points give 0 kills, which leaves an odd
    // 7, so the count moves to 1 kill, leaving 2. Scores 1 and 3 end with a negative rest and get
    // no metrics.
    if ((points - 5 * kills) % 2 != 0)
        kills += kills > 0 ? -1 : 1;
    const std::int64_t rest = points - 5 * kills;
    if (rest < 0 || rest % 2 != 0)
        return std::nullopt;
    // The even rest is split between rounds won, rounded up, and assists. Example: 100 points give
    // 14 kills and a rest of 30, so 8 rounds and 7 assists, since 70 + 14 + 16 = 100. The fields
    // below come from these counts and do not enter the score.
    const std::int64_t rounds = (rest / 2 + 1) / 2;
    const std::int64_t assists = rest / 2 - rounds;
    return Json{{"kills", kills},
                {"deaths", 10 + kills % 5},
                {"assists", assists},
                {"rounds_won", rounds},
                {"headshots", kills / 2},
                {"mvps", std::min(rounds, kills / 4)},
                {"damage", 90 * kills + 25 * assists}};
}

// A fixed profile for the bot: a PLAYER in ranking position 30 with avatar 1 and no coins shown.
Json MatchScript::opponentAccount() const {
    return {
        {"id", opponent.accountId}, {"username", text(opponent.username)},
        {"role", "PLAYER"},         {"coin_amount", nullptr},
        {"avatar_id", 1},           {"equipped_hero", nullptr},
        {"ranking_position", 30},
    };
}

void installMatchRoutes(FakeBackend& backend, std::shared_ptr<MatchScript> script) {
    // Only the script's battle: every other path under it (the summary, battles of the history)
    // stays with the routes that were there.
    backend.on(QStringLiteral("GET"), QStringLiteral("/api/v1/battles/:id/"), [script](const RecordedRequest& request) {
        // finishedBattle is rebuilt from the script on each request, so the battle reflects the
        // match as it stands at that moment.
        if (request.params.value(QStringLiteral("id")) != script->publicId)
            return FakeReply::notMine();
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

// Parented to the back end, the bot lives as long as the back end does and hears every frame any
// client sends, along with that client's authorization header.
BotOpponent::BotOpponent(FakeBackend& backend, std::shared_ptr<MatchScript> script, Options options)
    : QObject(&backend), _backend(backend), _script(std::move(script)), _options(std::move(options)) {
    connect(&backend, &FakeBackend::frameReceivedFrom, this, &BotOpponent::onFrame);
}

void BotOpponent::later(int ms, std::function<void()> step) {
    // The step runs only if no match was called off or ended since it was set. callOff and
    // endMatch raise _steps, which turns every older pending step into a no-op.
    QTimer::singleShot(ms, this, [this, steps = _steps, step = std::move(step)] {
        if (steps == _steps)
            step();
    });
}

Json* BotOpponent::playerAccount() {
    // The account of whoever last asked to matchmake, found by their authorization header. It is
    // null without an account list, or when that session no longer names an account.
    DemoAccounts::Entry* entry = _options.accounts ? _options.accounts->byAuthorizationHeader(_player) : nullptr;
    return entry != nullptr ? &entry->account : nullptr;
}

bool BotOpponent::isThisMatch(const Json& frame) const {
    const auto id = frame.find("match_id");
    // While the bot is idle no frame belongs to the match, and a frame without a string match_id
    // never does.
    return _phase != Phase::none && id != frame.end() && id->is_string() && jsonText(*id) == _script->matchId;
}

bool BotOpponent::isLeague() const {
    return _script->game == kLeagueOfLegends;
}

QString BotOpponent::matchAsItStands() const {
    // Replays the state frame of the current phase: the offer while confirming, the match start
    // while staking, and the game start while playing.
    if (_phase == Phase::confirming)
        return _script->userConnected();
    return _phase == Phase::staking ? _script->matchStarted() : _script->gameStarted();
}

void BotOpponent::onFrame(const QString& text, const QByteArray& authorization) {
    // A frame that is not a JSON object with a string action is ignored, as is any action the
    // current phase does not expect.
    const std::optional<Json> frame = parseJson(text);
    if (!frame || !frame->is_object() || !frame->contains("action") || !(*frame)["action"].is_string())
        return;
    const std::string action = (*frame)["action"].get<std::string>();
    MatchScript& s = *_script;
    if (action == "matchmake" && _phase != Phase::none) {
        // The battle page's own "matchmake" as it opens, or the lobby's again after a lost link.
        later(_options.stepMs / 4, [this] { _backend.sendFrame(matchAsItStands()); });
    } else if (action == "matchmake" && !frame->contains("match_id")) {
        // A matchmake without match_id starts a match only while the bot is idle. A missing or
        // non-string game is passed on as empty, which newMatch refuses.
        const Json game = frame->value("game", Json());
        newMatch(authorization, game.is_string() ? jsonText(game) : QString());
    } else if (action == "confirmMatch" && isThisMatch(*frame) && _phase == Phase::confirming) {
        // Whichever confirmation comes second, the player's here or the bot's timer in newMatch,
        // moves the match on. The phase checks keep that from happening twice.
        s.me.confirmed = true;
        s.me.confirmedAt = QString::fromStdString(_backend.timestamp());
        if (s.opponent.confirmed)
            bothConfirmed();
    } else if (action == "setVantorStake" && isThisMatch(*frame) && _phase == Phase::staking) {
        const Json value = frame->value("value", Json());
        // A stake that is not an integer, or is below the entry fee, becomes kEntryCoins.
        startGame(value.is_number_integer() ? std::max(value.get<std::int64_t>(), kEntryCoins) : kEntryCoins);
    } else if (action == "sendScore" && isThisMatch(*frame) && _phase == Phase::playing) {
        // The back end takes the player's score and tells both sides.
        const Json score = frame->value("score", Json());
        // The player's score is replaced, not added to. A numeric string is accepted, and text
        // that does not parse sets the score to 0.
        if (score.is_number())
            s.me.score = score.get<double>();
        else if (score.is_string())
            s.me.score = QString::fromStdString(score.get<std::string>()).toDouble();
        // A League of Legends game is under way once its first score comes.
        if (isLeague() && !s.me.started) {
            s.me.started = true;
            s.me.lolStartedAt = QString::fromStdString(_backend.timestamp());
        }
        _backend.sendFrame(s.scoreChanged());
    } else if (action == "checkGameStatus" && _phase == Phase::playing && s.me.finished) {
        // The match id is not checked here. This settles the match a quarter step later; through
        // _steps it either cancels the fallback that endGame set, or is cancelled by it.
        later(_options.stepMs / 4, [this] { endMatch(false); });
    } else if (action == "surrender" && isThisMatch(*frame) && _phase == Phase::playing) {
        later(_options.stepMs / 4, [this] { endMatch(true); });
    } else if ((action == "exitQueue" || action == "endMatch") && _phase != Phase::none) {
        // Leaving a game under way gives it up; leaving before it calls the match off.
        if (_phase == Phase::playing)
            endMatch(true);
        else
            callOff();
    }
}

void BotOpponent::newMatch(const QByteArray& authorization, const QString& game) {
    MatchScript& s = *_script;
    // _player is set before any check, so playerAccount follows this session even when the match
    // is refused.
    _player = authorization;
    const auto refuse = [this](const char* why) {
        _backend.sendFrame(QString::fromStdString(Json({{"event", "onMatchmakeError"}, {"detail", why}}).dump()));
    };
    // A refusal returns before the phase changes, so the bot stays idle.
    if (game != kCounterStrike && game != kLeagueOfLegends) {
        refuse("Escolha um jogo antes de entrar na fila.");
        return;
    }
    std::int64_t accountId = s.me.accountId;
    QString username = s.me.username;
    if (_options.accounts) {
        const Json* account = playerAccount();
        // An account deactivated since its link opened, say.
        if (account == nullptr) {
            refuse("Sessão inválida. Entre novamente.");
            return;
        }
        // Entry needs an integer coin_amount of at least kEntryCoins; the coins themselves are
        // taken only in startGame.
        if (amountOf(*account, "coin_amount") < kEntryCoins) {
            refuse("Saldo insuficiente: a entrada de uma batalha é de 100 moedas.");
            return;
        }
        accountId = amountOf(*account, "id");
        // A new account has no username until it picks one.
        const Json name = account->value("username", Json());
        username = name.is_string() ? jsonText(name) : QString();
    }
    _phase = Phase::confirming;
    // A new match each time, in the game asked for, that neither side has confirmed yet.
    ++_matches;
    // Ids count the matches from 1 ("bot-1", "bot-battle-1"), so each differs from every earlier
    // match's and the battle route stops answering for an old battle.
    s.matchId = QStringLiteral("bot-%1").arg(_matches);
    s.publicId = QStringLiteral("bot-battle-%1").arg(_matches);
    s.game = game;
    s.botBattle = true;
    s.surrendered = false;
    s.createdAt = QString::fromStdString(_backend.timestamp());
    // Both sides are reset. The player's side gets only an id and a name, the bot keeps its own id
    // and name, and every score, stake, flag and time returns to its default.
    s.me = {.accountId = accountId, .username = username};
    s.opponent = {.accountId = s.opponent.accountId, .username = s.opponent.username};
    // In the queue, then paired.
    later(_options.stepMs / 4, [this] { _backend.sendFrame(_script->waitingForOpponent()); });
    // With stepMs 400, the queue frame goes at 100 ms, the offer at 200 ms and the bot's
    // confirmation at 400 ms. The call-off check runs at 200 ms plus confirmMs.
    const int offered = _options.stepMs / 2;
    later(offered, [this] { _backend.sendFrame(_script->userConnected()); });
    // The bot confirms a moment after the offer; a match nobody confirmed in time is called off.
    later(offered + _options.stepMs / 2, [this] {
        if (_phase != Phase::confirming)
            return;
        _script->opponent.confirmed = true;
        _script->opponent.confirmedAt = QString::fromStdString(_backend.timestamp());
        if (_script->me.confirmed)
            bothConfirmed();
    });
    later(offered + _options.confirmMs, [this] {
        if (_phase == Phase::confirming)
            callOff();
    });
}

void BotOpponent::bothConfirmed() {
    _phase = Phase::staking;
    later(_options.stepMs / 4, [this] { _backend.sendFrame(_script->matchStarted()); });
}

void BotOpponent::callOff() {
    // The phase goes idle before _steps rises, so the pending confirm and call-off steps are
    // dropped. The disconnect frame, scheduled after the rise, still goes out.
    _phase = Phase::none;
    ++_steps;
    later(_options.stepMs / 4, [this] { _backend.sendFrame(_script->userDisconnected()); });
}

void BotOpponent::startGame(std::int64_t stake) {
    MatchScript& s = *_script;
    _phase = Phase::playing;
    // The bot takes the player's stake, which the player pays as the game starts.
    s.me.stake = s.opponent.stake = stake;
    // Only with an account list does the player's balance drop, by the whole stake.
    if (Json* account = playerAccount())
        (*account)["coin_amount"] = amountOf(*account, "coin_amount") - stake;
    later(_options.stepMs / 4, [this] {
        // Counter-Strike 2's match is both sides' from the start; a League of Legends game starts
        // with its first score.
        if (!isLeague())
            _script->me.started = _script->opponent.started = true;
        _backend.sendFrame(_script->gameStarted());
    });
    // The bot's own score through the game, then the game's end.
    const int start = _options.stepMs / 4;
    // Example with stepMs 400 and gameMs 3000: the game starts at 100 ms, the bot scores at 1100
    // and 2100 ms, and endGame runs at 3100 ms.
    for (int i = 0; i < 2; ++i)
        later(start + _options.gameMs * (i + 1) / 3, [this, i] {
            MatchScript& script = *_script;
            script.opponent.score = isLeague() ? kBotLeagueScores[i] : kBotCounterStrikeScores[i];
            // In a League game the bot's first score also starts its side, as the player's first
            // sendScore does. In Counter-Strike both sides already started with the game.
            if (!script.opponent.started) {
                script.opponent.started = true;
                script.opponent.lolStartedAt = QString::fromStdString(_backend.timestamp());
            }
            _backend.sendFrame(script.scoreChanged());
        });
    later(start + _options.gameMs, [this] { endGame(); });
}

void BotOpponent::endGame() {
    _script->me.finished = _script->opponent.finished = true;
    _backend.sendFrame(_script->gameEnded());
    // The battle is settled when the person's client, its own game over, asks for the result; one
    // that does not ask is settled a moment later all the same.
    later(_options.stepMs, [this] { endMatch(false); });
}

void BotOpponent::endMatch(bool surrendered) {
    MatchScript& s = *_script;
    // Going idle and raising _steps first cancels every pending step, including whichever of the
    // two settlements queued after endGame has not run yet.
    _phase = Phase::none;
    ++_steps;
    s.surrendered = surrendered;
    s.me.finished = s.opponent.finished = true;
    Json battle = s.finishedBattle();
    // The stored battle takes the settlement time as created_at, in place of the match's creation
    // time. The player's gem balance grows by the battle's gems, which are zero on a loss or a
    // surrender.
    battle["created_at"] = _backend.timestamp();
    if (Json* account = playerAccount())
        (*account)["gem_amount"] = amountOf(*account, "gem_amount") + battle["gems"].get<std::int64_t>();
    // The battle joins the player's history, under the player's account id, before matchEnded
    // tells the client.
    DemoBattles::of(_backend).add(s.me.accountId, std::move(battle));
    _backend.sendFrame(s.matchEnded());
}

}  // namespace kestrova::testing
