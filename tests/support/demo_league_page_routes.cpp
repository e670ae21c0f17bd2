// The development back end's league page: four leagues, one in each state the page shows (open
// for entries with a start ahead, running and joined, running and not joined between rounds,
// finished), their rounds, standings and scored matches, and joining. Times are laid around the
// moment the back end starts. The demo player starts in the running "Série dos Campeões" only.
#include "demo_accounts.h"
#include "fake_backend.h"

#include <QDateTime>
#include <QHash>
#include <QSet>

namespace kestrova::testing {

namespace {

struct DemoLeague {
    Json league;
    Json rounds = Json::array();
    QStringList players;  // the standings, best first
    QSet<std::int64_t> joined;
};

struct LeaguePageState {
    std::shared_ptr<DemoAccounts> accounts;
    QHash<std::int64_t, DemoLeague> leagues;
};

std::string at(const QDateTime& start, qint64 seconds) {
    return start.addSecs(seconds).toString(Qt::ISODate).toStdString();
}

Json rewards(std::initializer_list<std::pair<int, double>> table) {
    Json list = Json::array();
    for (const auto& [position, percent] : table)
        list.push_back({{"position", position}, {"reward", percent}});
    return list;
}

Json baseLeague(std::int64_t id, const char* name, const char* type, const char* status, const char* statusDisplay) {
    return {{"id", id},
            {"name", name},
            {"description",
             "Dispute partidas ranqueadas de League of Legends e some as suas duas melhores "
             "pontuações de cada round para subir na tabela."},
            {"game", "LEAGUE_OF_LEGENDS"},
            {"league_type", type},
            {"league_team", "SOLO"},
            {"league_access", "ALL"},
            {"status", status},
            {"status_display", statusDisplay},
            {"owner", {{"id", 7}, {"username", "kaiser"}, {"role", "CREATOR"}}},
            {"owner_id", 7},
            {"rules",
             "Somente partidas ranqueadas solo/duo contam. Partidas remake não contam. "
             "Contas compartilhadas são desclassificadas."},
            {"minimum_players", 4},
            {"available_free_boosts", 1},
            {"can_buy_boost", false},
            {"available_paid_boosts", 0},
            {"attribute_boost_json", Json::object()}};
}

QHash<std::int64_t, DemoLeague> demoLeagues() {
    const QDateTime now = QDateTime::currentDateTimeUtc();
    constexpr qint64 hour = 3600;
    constexpr qint64 day = 24 * hour;
    QHash<std::int64_t, DemoLeague> leagues;

    DemoLeague open;
    open.league = baseLeague(1, "Liga Relâmpago de Dezembro", "DAILY", "PUBLISHED", "Publicada");
    open.league["starts_at"] = at(now, day + 3 * hour + 25 * 60);
    open.league["ends_at"] = at(now, 4 * day);
    open.league["entry_cost"] = 100;
    open.league["cashback"] = 10;
    open.league["rounds"] = 3;
    open.league["round_duration"] = 24;
    open.league["total_reward"] = 1200;
    open.league["amount_raised"] = 1200;
    open.league["total_participants"] = 12;
    open.league["rewards"] = rewards({{1, 50}, {2, 30}, {3, 20}});
    open.league["can_players_join"] = true;
    for (int r = 0; r < 3; ++r)
        open.rounds.push_back({{"name", "Round " + std::to_string(r + 1)},
                               {"starts_at", at(now, day + 3 * hour + 25 * 60 + r * day)},
                               {"ends_at", at(now, 2 * day + 3 * hour + 25 * 60 + r * day)},
                               {"type", "ROUND"}});
    open.players = {QStringLiteral("aurora"), QStringLiteral("kaiser"), QStringLiteral("luna_x")};
    leagues.insert(1, open);

    DemoLeague series;
    series.league = baseLeague(2, "Série dos Campeões", "SERIES", "IN_PROGRESS", "Em andamento");
    series.league["starts_at"] = at(now, -2 * day);
    series.league["ends_at"] = at(now, 3 * day);
    series.league["entry_cost"] = 250;
    series.league["cashback"] = 0;
    series.league["rounds"] = 4;
    series.league["round_duration"] = 24;
    series.league["total_reward"] = 4000;
    series.league["amount_raised"] = 4000;
    series.league["total_participants"] = 16;
    series.league["rewards"] = rewards({{1, 40}, {2, 25}, {3, 15}, {4, 10}, {5, 5}, {6, 5}});
    series.league["can_players_join"] = false;
    const char* types[] = {"ROUND", "CURRENT_ROUND", "ROUND", "END"};
    for (int r = 0; r < 4; ++r)
        series.rounds.push_back({{"name", "Round " + std::to_string(r + 1)},
                                 {"starts_at", at(now, (r - 2) * day + hour)},
                                 {"ends_at", at(now, (r - 1) * day + hour)},
                                 {"type", types[r]}});
    series.players = {
        QStringLiteral("aurora"), QStringLiteral("mariana"), QStringLiteral("kaiser"),
        QStringLiteral("demo"),   QStringLiteral("anabel"),  QStringLiteral("vortex"),
        QStringLiteral("luna_x"), QStringLiteral("ghost"),   QStringLiteral("um_jogador_de_nome_comprido"),
        QStringLiteral("nyx")};
    series.joined.insert(1);
    leagues.insert(2, series);

    DemoLeague night;
    night.league = baseLeague(3, "Copa Noturna", "DAILY", "IN_PROGRESS", "Em andamento");
    night.league["starts_at"] = at(now, -day);
    night.league["ends_at"] = at(now, 2 * day);
    night.league["entry_cost"] = 5000;
    night.league["cashback"] = 500;
    night.league["rounds"] = 2;
    night.league["round_duration"] = 12;
    night.league["total_reward"] = 30000;
    night.league["amount_raised"] = 30000;
    night.league["total_participants"] = 6;
    night.league["rewards"] = rewards({{1, 60}, {2, 40}});
    night.league["can_players_join"] = true;
    // Between its rounds: the next one starts in a while.
    night.rounds.push_back(
        {{"name", "Round 1"}, {"starts_at", at(now, -day)}, {"ends_at", at(now, -12 * hour)}, {"type", "ROUND"}});
    night.rounds.push_back({{"name", "Round 2"},
                            {"starts_at", at(now, 2 * hour + 14 * 60 + 30)},
                            {"ends_at", at(now, 14 * hour)},
                            {"type", "INTERVAL"}});
    night.players = {QStringLiteral("nyx"),    QStringLiteral("raptor"), QStringLiteral("zephyr"),
                     QStringLiteral("aurora"), QStringLiteral("ghost"),  QStringLiteral("kaiser")};
    leagues.insert(3, night);

    DemoLeague autumn;
    autumn.league = baseLeague(4, "Liga de Outono", "SERIES", "FINISHED", "Finalizada");
    autumn.league["starts_at"] = at(now, -30 * day);
    autumn.league["ends_at"] = at(now, -20 * day);
    autumn.league["entry_cost"] = 50;
    autumn.league["cashback"] = 0;
    autumn.league["rounds"] = 2;
    autumn.league["total_reward"] = 900;
    autumn.league["amount_raised"] = 900;
    autumn.league["total_participants"] = 5;
    autumn.league["rewards"] = rewards({{1, 33.3}, {2, 29}});
    autumn.league["can_players_join"] = false;
    for (int r = 0; r < 2; ++r)
        autumn.rounds.push_back({{"name", "Round " + std::to_string(r + 1)},
                                 {"starts_at", at(now, (-30 + 5 * r) * day)},
                                 {"ends_at", at(now, (-25 + 5 * r) * day)},
                                 {"type", "ROUND"}});
    autumn.players = {QStringLiteral("ghost"), QStringLiteral("aurora"), QStringLiteral("raptor"),
                      QStringLiteral("luna_x"), QStringLiteral("zephyr")};
    leagues.insert(4, autumn);
    return leagues;
}

Json leagueFor(const DemoLeague& league, const DemoAccounts::Entry* caller) {
    Json body = league.league;
    body["has_joined"] = caller != nullptr && league.joined.contains(caller->account.value("id", std::int64_t(0)));
    return body;
}

// A player's scored matches: how many and their figures follow from the name, so that each
// player always shows the same ones.
Json matchesOf(const QString& username, std::int64_t leagueId) {
    const uint seed = qHash(username) ^ uint(leagueId);
    // The demo player has a full table to look at; the others from none to six matches.
    const int count = username == QLatin1String("demo") ? 5 : username.isEmpty() ? 0 : int(seed % 7);
    Json matches = Json::array();
    for (int i = 0; i < count; ++i) {
        const uint s = seed / (i + 3) + uint(i) * 7919;
        const bool won = s % 3 != 0;
        const double score = double(s % 900) / 10.0 + (won ? 20 : 0);
        const auto text = [](double value) { return QString::number(value, 'f', 1).toStdString(); };
        matches.push_back({{"id", 9000 + i},
                           {"is_active", true},
                           {"created_at", "2026-12-13T21:00:00Z"},
                           {"updated_at", "2026-12-13T21:40:00Z"},
                           {"game_duration", 1200 + int(s % 1300)},
                           {"won", won ? "20.0" : "0.0"},
                           {"kda", text(double(s % 70) / 10.0)},
                           {"turrets", text(double(s % 5) * 2)},
                           {"gold_score", text(double(s % 120) / 10.0)},
                           {"vision_score", text(double(s % 45) / 10.0)},
                           {"baron", s % 4 == 0 ? "5.0" : "0.0"},
                           {"atakhan", "0.0"},
                           {"elder_dragon", s % 7 == 0 ? "6.0" : "0.0"},
                           {"elemental_dragon", text(double(s % 4) * 1.5)},
                           {"herald", s % 2 == 0 ? "2.0" : "0.0"},
                           {"horde", text(double(s % 3))},
                           {"death_zero_bonus", s % 5 == 0 ? "10.0" : "0.0"},
                           {"score", text(score)},
                           {"boost_debuff", "0.0"},
                           {"league_round", 1}});
    }
    return matches;
}

}  // namespace

void installDemoLeaguePageRoutes(FakeBackend& backend, std::shared_ptr<DemoAccounts> accounts) {
    auto state = std::make_shared<LeaguePageState>();
    state->accounts = std::move(accounts);
    state->leagues = demoLeagues();
    const auto find = [state](const RecordedRequest& request) -> DemoLeague* {
        const auto found = state->leagues.find(request.params.value(QStringLiteral("id")).toLongLong());
        return found == state->leagues.end() ? nullptr : &found.value();
    };
    const FakeReply notFound = FakeReply::json({{"detail", "Não encontrado."}}, 404);

    // The league list's own leagues (demo_league_routes.cpp) keep their answers.
    const FakeBackend::Handler listed = backend.handlerOf(QStringLiteral("GET"), QStringLiteral("/api/v1/leagues/:id/"));
    backend.on(QStringLiteral("GET"), QStringLiteral("/api/v1/leagues/:id/"), [=](const RecordedRequest& request) {
        if (const DemoLeague* league = find(request))
            return FakeReply::json(leagueFor(*league, state->accounts->byAuthorization(request)));
        return listed ? listed(request) : notFound;
    });
    backend.on(QStringLiteral("GET"), QStringLiteral("/api/v1/leagues/:id/rounds/"),
               [=](const RecordedRequest& request) {
                   const DemoLeague* league = find(request);
                   return league == nullptr ? notFound : FakeReply::json(league->rounds);
               });
    backend.on(
        QStringLiteral("GET"), QStringLiteral("/api/v1/leagues/:id/rankings/"), [=](const RecordedRequest& request) {
            const DemoLeague* league = find(request);
            if (league == nullptr)
                return notFound;
            Json rows = Json::array();
            for (int i = 0; i < league->players.size(); ++i)
                rows.push_back(
                    {{"username", league->players[i].toStdString()}, {"score", 180.5 - 13.25 * i}, {"rank", i + 1}});
            return FakeReply::json(rows);
        });
    backend.on(
        QStringLiteral("GET"), QStringLiteral("/api/v1/leagues/:id/get_battles/"), [=](const RecordedRequest& request) {
            const DemoLeague* league = find(request);
            if (league == nullptr)
                return notFound;
            QString username = request.query.queryItemValue(QStringLiteral("username"), QUrl::FullyDecoded);
            if (username.isEmpty()) {
                const DemoAccounts::Entry* caller = state->accounts->byAuthorization(request);
                username =
                    caller != nullptr ? QString::fromStdString(caller->account.value("username", "")) : QString();
            }
            const std::int64_t id = league->league.value("id", std::int64_t(0));
            Json scores = Json::array();
            scores.push_back(
                {{"round_id", 1},
                 {"league", league->league.value("name", "")},
                 {"total_score", "0.0"},
                 {"all_matches", league->players.contains(username) ? matchesOf(username, id) : Json::array()}});
            return FakeReply::json(scores);
        });
    backend.on(
        QStringLiteral("POST"), QStringLiteral("/api/v1/leagues/:id/participants/"),
        [=](const RecordedRequest& request) {
            DemoLeague* league = find(request);
            if (league == nullptr)
                return notFound;
            DemoAccounts::Entry* caller = state->accounts->byAuthorization(request);
            if (caller == nullptr)
                return FakeReply::json({{"detail", "As credenciais de autenticação não foram fornecidas."}}, 401);
            const std::int64_t accountId = caller->account.value("id", std::int64_t(0));
            if (!league->league.value("can_players_join", false))
                return FakeReply::json({{"detail", "As inscrições desta liga estão encerradas."}}, 400);
            if (league->joined.contains(accountId))
                return FakeReply::json({{"detail", "Você já participa desta liga."}}, 400);
            const std::int64_t cost = league->league.value("entry_cost", std::int64_t(0));
            const Json& coins = caller->account["coin_amount"];
            const std::int64_t balance = coins.is_number() ? coins.get<std::int64_t>() : 0;
            if (balance < cost)
                return FakeReply::json({{"detail", "Saldo insuficiente."}}, 400);
            caller->account["coin_amount"] = balance - cost;
            league->joined.insert(accountId);
            league->league["total_participants"] = league->league.value("total_participants", 0) + 1;
            league->league["amount_raised"] = league->league.value("amount_raised", std::int64_t(0)) + cost;
            league->players.append(QString::fromStdString(caller->account.value("username", "")));
            return FakeReply::json(Json::object(), 201);
        });
}

}  // namespace kestrova::testing
