// The development back end's battle history for the demo player: the first page of the list,
// the summary and each finished battle with both players' scores. Other accounts have none.
#include "demo_accounts.h"
#include "fake_backend.h"

namespace kestrova::testing {

namespace {

Json scoreOrder(bool league) {
    if (league)
        return Json::array({{{"label", "Abates"}, {"attribute", "kills"}},
                            {{"label", "Mortes"}, {"attribute", "deaths"}},
                            {{"label", "Assistências"}, {"attribute", "assists"}},
                            {{"label", "Farm"}, {"attribute", "creep_score"}},
                            {{"label", "Placar de visão"}, {"attribute", "ward_score"}},
                            {{"label", "Torres"}, {"attribute", "turrets"}},
                            {{"label", "Dragões"}, {"attribute", "dragons"}}});
    return Json::array({{{"label", "Abates"}, {"attribute", "kills"}},
                        {{"label", "Mortes"}, {"attribute", "deaths"}},
                        {{"label", "Headshots"}, {"attribute", "headshots"}},
                        {{"label", "MVPs"}, {"attribute", "mvps"}},
                        {{"label", "Dano"}, {"attribute", "damage"}}});
}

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
        side["kills"] = 18 + seed;
        side["deaths"] = 12 + seed % 5;
        side["headshots"] = 6 + seed;
        side["mvps"] = seed % 4;
        side["damage"] = 1900 + 37 * seed;
    }
    return side;
}

Json battleJson(const DemoBattle& battle, bool detailed) {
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
    if (!detailed)
        return json;
    json["gems_earned"] = battle.gemsEarned;
    json["score_order"] = scoreOrder(league);
    json["scores"] = Json::array({sideScores(1, "demo", battle.score, league, 2),
                                  sideScores(77, battle.opponent, battle.opponentScore, league, 1)});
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

bool isDemo(const std::shared_ptr<DemoAccounts>& accounts, const RecordedRequest& request, bool& signedIn) {
    const DemoAccounts::Entry* caller = accounts->byAuthorization(request);
    signedIn = caller != nullptr;
    return caller != nullptr && caller->account["id"] == 1;
}

FakeReply historyUnauthorized() {
    return FakeReply::json({{"detail", "As credenciais de autenticação não foram fornecidas."}}, 401);
}

}  // namespace

void installDemoBattleHistoryRoutes(FakeBackend& backend, std::shared_ptr<DemoAccounts> accounts) {
    backend.on(QStringLiteral("GET"), QStringLiteral("/api/v1/battles/"), [accounts](const RecordedRequest& request) {
        bool signedIn = false;
        const bool demo = isDemo(accounts, request, signedIn);
        if (!signedIn)
            return historyUnauthorized();
        Json results = Json::array();
        if (demo)
            for (const DemoBattle& battle : demoBattles())
                results.push_back(battleJson(battle, false));
        // A second page exists; the client reads only the first.
        return FakeReply::json({{"count", demo ? 25 : 0},
                                {"next", demo ? Json("/api/v1/battles/?page=2") : Json(nullptr)},
                                {"previous", nullptr},
                                {"results", results}});
    });
    backend.on(QStringLiteral("GET"), QStringLiteral("/api/v1/battles/:publicId/"),
               [accounts](const RecordedRequest& request) {
                   bool signedIn = false;
                   const bool demo = isDemo(accounts, request, signedIn);
                   if (!signedIn)
                       return historyUnauthorized();
                   const QString id = request.params.value(QStringLiteral("publicId"));
                   if (demo)
                       for (const DemoBattle& battle : demoBattles())
                           if (id == QLatin1String(battle.publicId))
                               return FakeReply::json(battleJson(battle, true));
                   return FakeReply::json({{"detail", "Não encontrado."}}, 404);
               });
    // Registered after the battle's own route, so that it wins for its path.
    backend.on(
        QStringLiteral("GET"), QStringLiteral("/api/v1/battles/summary/"), [accounts](const RecordedRequest& request) {
            bool signedIn = false;
            const bool demo = isDemo(accounts, request, signedIn);
            if (!signedIn)
                return historyUnauthorized();
            if (!demo)
                return FakeReply::json({{"battles_count", 0}, {"victories", 0}, {"score", 0.0}, {"win_rate", 0.0}});
            return FakeReply::json({{"battles_count", 25}, {"victories", 14}, {"score", 2874.5}, {"win_rate", 56.0}});
        });
}

}  // namespace kestrova::testing
