// The development back end's season ranking, the battle pass's picture the ranking page shows and
// the tournament with its standings and joining.
#include "demo_accounts.h"
#include "demo_ranking.h"

#include <QDateTime>
#include <QFile>

namespace kestrova::testing {

namespace {

struct Ranked {
    const char* username;
    std::int64_t score;
    double battleScore;
    std::int64_t wins;
};

// The ten ranked rows, the demo player's place taken by "aurora" when the player is outside them.
const std::vector<Ranked>& rankedRows() {
    // Built once; the row order is the ranking order, so the first row stands first.
    static const std::vector<Ranked> rows{
        {"kaiser", 2480, 1520.5, 41},  {"aurora", 2310, 1398.0, 37},
        {"vortex", 2195, 1301.25, 35}, {"luna_x", 2050, 1210.0, 33},
        {"nyx", 1980, 1175.5, 30},     {"um_jogador_de_nome_bem_comprido", 1875, 1102.0, 29},
        {"zephyr", 1790, 1050.75, 27}, {"orion", 1705, 998.0, 26},
        {"talon", 1650, 960.5, 24},    {"iris", 1600, 930.0, 22},
    };
    return rows;
}

Json rankingEntry(const QString& username, std::int64_t score, double battleScore, std::int64_t wins,
                  std::int64_t position) {
    return {{"username", username.toStdString()},
            {"score", score},
            {"battle_score", battleScore},
            {"wins", wins},
            {"position", position}};
}

// Positions run 1 to 10 in row order. With `playerInTop`, the second row is replaced by the
// player, who keeps that row's figures and is also `logged_user`; otherwise the ten rows stay as
// they are and the player is `logged_user` at position 57 with fixed figures.
Json seasonJson(bool playerInTop, const QString& player) {
    Json ranking = Json::array();
    Json own;
    // The counter is raised before the check, so the first row is position 1 and the replaced row
    // is position 2.
    std::int64_t position = 0;
    for (const Ranked& row : rankedRows()) {
        ++position;
        if (playerInTop && position == 2) {
            own = rankingEntry(player, row.score, row.battleScore, row.wins, position);
            ranking.push_back(own);
            continue;
        }
        ranking.push_back(
            rankingEntry(QString::fromLatin1(row.username), row.score, row.battleScore, row.wins, position));
    }
    if (!playerInTop)
        own = rankingEntry(player, 480, 210.5, 6, DemoRanking::kPlayerPosition);
    // Ten rewards for positions 1 to 10, each prize sent as text rather than as a number.
    Json rewards = Json::array();
    const char* prizes[] = {"5.000", "2.500", "1.500", "1.000", "800", "600", "400", "300", "200", "100"};
    for (int i = 0; i < 10; ++i)
        rewards.push_back({{"position", i + 1}, {"reward", prizes[i]}});
    // The season ends twelve days from now, so the countdown always has time left.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // Both dates are taken from the clock at each request: the start lies 48 days back and the end
    // 12 days and one hour ahead.
    return {{"id", 3},
            {"name", "Temporada de Verão"},
            {"start_date", now.addDays(-48).toString(Qt::ISODate).toStdString()},
            {"end_date", now.addDays(12).addSecs(3600).toString(Qt::ISODate).toStdString()},
            {"rewards", rewards},
            {"ranking", ranking},
            {"logged_user", own}};
}

// Every field is fixed except `has_joined`, which depends on the caller.
Json tournamentJson(bool joined) {
    return {{"id", DemoRanking::kTournamentId},
            {"created_at", "2026-11-01T12:00:00Z"},
            {"updated_at", "2026-12-01T12:00:00Z"},
            {"starts_at", "2026-12-01T00:00:00Z"},
            {"ends_at", "2026-12-31T23:59:59Z"},
            {"public_id", "torneio-inverno-2026"},
            {"name", "Torneio de Inverno"},
            {"description", "O torneio da temporada."},
            {"status", "IN_PROGRESS"},
            {"status_display", "Em andamento"},
            {"reward", 10000},
            {"has_joined", joined}};
}

FakeReply rankingUnauthorized() {
    return FakeReply::json({{"detail", "As credenciais de autenticação não foram fornecidas."}}, 401);
}

FakeReply rankingNotFound() {
    return FakeReply::json({{"detail", "Não encontrado."}}, 404);
}

}  // namespace

// As a child of the back end, this object is destroyed with it, and the object name is the key
// `of` looks it up by.
DemoRanking::DemoRanking(FakeBackend& backend, std::shared_ptr<DemoAccounts> accounts)
    : QObject(&backend), _accounts(std::move(accounts)) {
    setObjectName(QStringLiteral("demoRanking"));
    const auto caller = [this](const RecordedRequest& request) { return _accounts->byAuthorization(request); };
    // An account with no username key is shown as "jogador".
    const auto usernameOf = [](const DemoAccounts::Entry& entry) {
        return QString::fromStdString(entry.account.value("username", std::string("jogador")));
    };

    // The session is checked before `seasonReply`, so a request without a session gets 401 even
    // when a reply is set.
    backend.on(QStringLiteral("GET"), QStringLiteral("/api/v1/seasons/current/"),
               [this, caller, usernameOf](const RecordedRequest& request) {
                   const DemoAccounts::Entry* entry = caller(request);
                   if (entry == nullptr)
                       return rankingUnauthorized();
                   if (seasonReply)
                       return *seasonReply;
                   return FakeReply::json(seasonJson(playerInTop, usernameOf(*entry)));
               });
    // The pass is the battle pass's own (demo_battle_pass_routes.cpp).

    backend.on(QStringLiteral("GET"), QStringLiteral("/api/v1/tournaments/:id/"),
               [this, caller](const RecordedRequest& request) {
                   const DemoAccounts::Entry* entry = caller(request);
                   if (entry == nullptr)
                       return rankingUnauthorized();
                   // Only the id "1" is served; any other id gets 404, and only after the session
                   // check.
                   if (request.params.value(QStringLiteral("id")) != QString::number(kTournamentId))
                       return rankingNotFound();
                   return FakeReply::json(tournamentJson(joined.contains(entry->account["id"].get<std::int64_t>())));
               });
    backend.on(
        QStringLiteral("GET"), QStringLiteral("/api/v1/tournaments/:id/ranking/"),
        [this, caller, usernameOf](const RecordedRequest& request) {
            const DemoAccounts::Entry* entry = caller(request);
            if (entry == nullptr)
                return rankingUnauthorized();
            if (request.params.value(QStringLiteral("id")) != QString::number(kTournamentId))
                return rankingNotFound();
            // Only the first six rows are listed, ranked 1 to 6, with battle score divided by 10:
            // 1520.5 becomes 152.05. The loop still walks all ten rows but stops adding once the
            // rank reaches 6.
            Json rows = Json::array();
            std::int64_t rank = 0;
            for (const Ranked& row : rankedRows())
                if (rank < 6)
                    rows.push_back({{"username", row.username}, {"score", row.battleScore / 10}, {"rank", ++rank}});
            // Who has just joined stands last, with no points yet.
            if (joined.contains(entry->account["id"].get<std::int64_t>()))
                rows.push_back({{"username", usernameOf(*entry).toStdString()}, {"score", 0.0}, {"rank", ++rank}});
            // The standings go out as a bare JSON array, with no count or wrapper.
            return FakeReply::json(rows);
        });
    backend.on(QStringLiteral("POST"), QStringLiteral("/api/v1/tournaments/:id/join/"),
               [this, caller](const RecordedRequest& request) {
                   const DemoAccounts::Entry* entry = caller(request);
                   if (entry == nullptr)
                       return rankingUnauthorized();
                   if (request.params.value(QStringLiteral("id")) != QString::number(kTournamentId))
                       return rankingNotFound();
                   // Joining twice answers 400; the first join answers 201 with an empty object,
                   // and from then on the tournament read shows `has_joined` and the standings
                   // list the account.
                   const std::int64_t id = entry->account["id"].get<std::int64_t>();
                   if (joined.contains(id))
                       return FakeReply::json({{"detail", "Você já participa deste torneio."}}, 400);
                   joined.insert(id);
                   return FakeReply::json(Json::object(), 201);
               });
}

// Looks only at direct children named "demoRanking", so it returns null when no ranking was made
// on this back end.
DemoRanking* DemoRanking::of(FakeBackend& backend) {
    return backend.findChild<DemoRanking*>(QStringLiteral("demoRanking"), Qt::FindDirectChildrenOnly);
}

}  // namespace kestrova::testing
