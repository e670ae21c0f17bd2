// The development back end's battle history: the first page of the list, the summary and each
// finished battle with both players' scores. Every account has the battles it played in this run
// (DemoBattles); the demo player also has a history from before.
#include "demo_accounts.h"
#include "demo_battles.h"
#include "fake_backend.h"

#include <cmath>

namespace kestrova::testing {

namespace {

// A battle of the demo player's history from before this run. The list read uses only the fields
// up to `game`. `gemsEarned`, `opponentScore` and the two mission flags appear only in the
// detailed read (battleJson with `detailed`).
struct DemoBattle {
    const char* publicId;
    const char* createdAt;
    const char* result;
    const char* resultDisplay;
    const char* opponent;
    double score;
    double opponentScore;
    std::int64_t coins;
    std::int64_t gems;
    std::int64_t gemsEarned;
    const char* game;
    bool withMission;
    bool missionWon;
};

// Built once, on the first call. The entries are ordered newest first by `createdAt`, and the list
// read appends them in this order after the battles played in this run.
const std::vector<DemoBattle>& demoBattles() {
    static const std::vector<DemoBattle> battles{
        {"b7d1c2a0-1001", "2026-12-13T23:42:10Z", "WON", "Vitória", "kaiser", 152.5, 131.25, 100, 40, 15,
         "LEAGUE_OF_LEGENDS", true, true},
        {"b7d1c2a0-1002", "2026-12-12T20:05:00Z", "LOST", "Derrota", "aurora", 87.0, 104.0, 50, 0, 0, "COUNTER_STRIKE",
         true, false},
        {"b7d1c2a0-1003", "2026-12-10T14:30:00Z", "FORFEIT", "Desclassificado", "vortex", 0.0, 96.5, 200, 0, 0,
         "LEAGUE_OF_LEGENDS", false, false},
        {"b7d1c2a0-1004", "2026-12-08T09:12:00Z", "SURRENDERED", "Abandonou", "um_nome_de_oponente_bem_comprido", 12.0,
         40.0, 100, 0, 0, "COUNTER_STRIKE", false, false},
        {"b7d1c2a0-1005", "2026-12-01T01:00:00Z", "WON", "Vitória", "luna_x", 143.0, 120.0, 20, 8, 0, "COUNTER_STRIKE",
         false, false},
    };
    return battles;
}

// One player's row of a detailed battle. The metric keys match the `attribute` of the columns that
// scoreOrderOf gives for the same game. `seed` varies the numbers: for a League battle, seed 2
// gives kills 6, deaths 4, assists 9, creep_score 202, ward_score 23.5, turrets 2 and dragons 2.
// Seed 1 gives kills 5, deaths 3, creep_score 191, turrets 1 and no "dragons" key.
Json sideScores(std::int64_t accountId, const char* username, double score, bool league, int seed) {
    Json side = {{"account_id", accountId}, {"account__username", username}, {"score", score}};
    if (league) {
        side["kills"] = 4 + seed;
        side["deaths"] = 2 + seed % 3;
        side["assists"] = 7 + seed;
        side["creep_score"] = 180 + 11 * seed;
        side["ward_score"] = 21.5 + seed;
        side["turrets"] = seed % 4;
        // The opponent's object may lack a metric: its cell stays empty.
        if (seed % 2 == 0)
            side["dragons"] = 2;
    } else {
        // Every game other than League takes this set. Seed 2 gives kills 20, deaths 14,
        // rounds_won 11, mvps 2 and damage 1974. All seven keys are always set here, so no cell
        // stays empty.
        side["kills"] = 18 + seed;
        side["deaths"] = 12 + seed % 5;
        side["assists"] = 3 + seed;
        side["rounds_won"] = 9 + seed;
        side["headshots"] = 6 + seed;
        side["mvps"] = seed % 4;
        side["damage"] = 1900 + 37 * seed;
    }
    return side;
}

// The list fields are always present. With `detailed`, the answer adds the gems earned, the column
// order, both players' scores and the extra mission, as the battle's own read returns them.
Json battleJson(const DemoBattle& battle, bool detailed) {
    // Any other game string takes the non-League metrics, matching the fallback in scoreOrderOf.
    const bool league = QString::fromLatin1(battle.game) == QLatin1String("LEAGUE_OF_LEGENDS");
    Json json = {{"public_id", battle.publicId},
                 {"created_at", battle.createdAt},
                 {"result", battle.result},
                 {"result_display", battle.resultDisplay},
                 {"opponent_username", battle.opponent},
                 {"score", battle.score},
                 {"coins", battle.coins},
                 {"gems", battle.gems},
                 {"game", battle.game}};
    // A list row stops here.
    if (!detailed)
        return json;
    json["gems_earned"] = battle.gemsEarned;
    json["score_order"] = Json::array();
    for (const ScoreAttribute& column : scoreOrderOf(QString::fromLatin1(battle.game)))
        json["score_order"].push_back(column.toJson());
    // The demo player is always account 1 with seed 2. The opponent gets the fixed id 77 and seed
    // 1, so in League battles the opponent has no "dragons" value.
    json["scores"] = Json::array({sideScores(1, "demo", battle.score, league, 2),
                                  sideScores(77, battle.opponent, battle.opponentScore, league, 1)});
    // Without a mission the key is still sent, as null.
    if (battle.withMission)
        json["selected_extra_mission"] = {
            {"name", league ? "Caçador de dragões" : "Mira certeira"},
            {"description", league ? "Abata 2 dragões na partida." : "Faça 8 headshots na partida."},
            {"win", battle.missionWon},
            {"stake_coins", 30},
            {"reward_gems", 15}};
    else
        json["selected_extra_mission"] = nullptr;
    return json;
}

// A single account lookup gives both answers. `signedIn` is set for any valid session, and the
// result is true only when the caller's account id is 1, the demo player.
bool isDemo(const std::shared_ptr<DemoAccounts>& accounts, const RecordedRequest& request, bool& signedIn) {
    const DemoAccounts::Entry* caller = accounts->byAuthorization(request);
    signedIn = caller != nullptr;
    return caller != nullptr && caller->account["id"] == 1;
}

// Gives 0 when the request has no session or the account has no "id". The routes call this only
// after isDemo has confirmed the session.
std::int64_t callerId(const std::shared_ptr<DemoAccounts>& accounts, const RecordedRequest& request) {
    const DemoAccounts::Entry* caller = accounts->byAuthorization(request);
    return caller != nullptr ? caller->account.value("id", std::int64_t(0)) : 0;
}

// A played battle as the list shows it.
Json listed(const Json& battle) {
    // Copies only the list's keys from a recorded battle. A key the recorded battle lacks becomes
    // null rather than being left out.
    Json row = Json::object();
    for (const char* key : {"public_id", "created_at", "result", "result_display", "opponent_username", "score",
                            "coins", "gems", "game"})
        row[key] = battle.value(key, Json());
    return row;
}

// The same 401 body is used by all three routes below.
FakeReply historyUnauthorized() {
    return FakeReply::json({{"detail", "As credenciais de autenticação não foram fornecidas."}}, 401);
}

}  // namespace

// The store of played battles is shared through DemoBattles::of with whatever records the finished
// battles. The store is captured by reference because it is a child of `backend` and lives as long
// as the back end does.
void installDemoBattleHistoryRoutes(FakeBackend& backend, std::shared_ptr<DemoAccounts> accounts) {
    DemoBattles& played = DemoBattles::of(backend);
    backend.on(QStringLiteral("GET"), QStringLiteral("/api/v1/battles/"),
               [accounts, &played](const RecordedRequest& request) {
                   bool signedIn = false;
                   const bool demo = isDemo(accounts, request, signedIn);
                   if (!signedIn)
                       return historyUnauthorized();
                   Json results = Json::array();
                   // This run's battles come first, newest first, because DemoBattles::add inserts
                   // at the front.
                   const std::vector<Json>& own = played.playedBy(callerId(accounts, request));
                   for (const Json& battle : own)
                       results.push_back(listed(battle));
                   // Only the demo player gets the earlier history after its own battles. Its
                   // count adds the 25 older battles, of which this page shows five.
                   if (demo)
                       for (const DemoBattle& battle : demoBattles())
                           results.push_back(battleJson(battle, false));
                   // The demo player's history has a second page; the client reads only the first.
                   return FakeReply::json({{"count", std::int64_t(own.size()) + (demo ? 25 : 0)},
                                           {"next", demo ? Json("/api/v1/battles/?page=2") : Json(nullptr)},
                                           {"previous", nullptr},
                                           {"results", results}});
               });
    backend.on(QStringLiteral("GET"), QStringLiteral("/api/v1/battles/:publicId/"),
               [accounts, &played](const RecordedRequest& request) {
                   bool signedIn = false;
                   const bool demo = isDemo(accounts, request, signedIn);
                   if (!signedIn)
                       return historyUnauthorized();
                   // The caller's battles from this run are searched before the fixed history, so
                   // a recorded battle with the same public id wins.
                   const QString id = request.params.value(QStringLiteral("publicId"));
                   // Only the caller's own battles are searched. Another account's battle id
                   // answers 404.
                   if (const Json* battle = played.find(callerId(accounts, request), id))
                       return FakeReply::json(*battle);
                   if (demo)
                       for (const DemoBattle& battle : demoBattles())
                           if (id == QLatin1String(battle.publicId))
                               return FakeReply::json(battleJson(battle, true));
                   // An unknown id, or a history id asked for by an account other than the demo
                   // player, ends here.
                   return FakeReply::json({{"detail", "Não encontrado."}}, 404);
               });
    // Registered after the battle's own route, so that it wins for its path.
    backend.on(QStringLiteral("GET"), QStringLiteral("/api/v1/battles/summary/"),
               [accounts, &played](const RecordedRequest& request) {
                   bool signedIn = false;
                   const bool demo = isDemo(accounts, request, signedIn);
                   if (!signedIn)
                       return historyUnauthorized();
                   // The demo player's history from before, then what was played in this run.
                   std::int64_t count = demo ? 25 : 0;
                   // The demo player starts from 25 battles with 14 victories and a total score of
                   // 2874.5. Every other account starts from zero.
                   std::int64_t victories = demo ? 14 : 0;
                   double score = demo ? 2874.5 : 0.0;
                   // Each battle of this run adds one to the count, one victory when its "result"
                   // is "WON", and its "score" (0 when absent).
                   for (const Json& battle : played.playedBy(callerId(accounts, request))) {
                       ++count;
                       victories += battle.value("result", std::string()) == "WON" ? 1 : 0;
                       score += battle.value("score", 0.0);
                   }
                   // Gives a percentage rounded to one decimal; zero battles gives 0.0 instead of
                   // dividing by zero. For example, the demo player alone gives 1000×14/25 = 560 →
                   // 56.0. With one won battle added, 15000/26 ≈ 576.9 → 577 → 57.7.
                   const double winRate = count > 0 ? std::round(1000.0 * double(victories) / double(count)) / 10 : 0.0;
                   return FakeReply::json(
                       {{"battles_count", count}, {"victories", victories}, {"score", score}, {"win_rate", winRate}});
               });
}

}  // namespace kestrova::testing
