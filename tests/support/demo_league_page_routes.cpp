// The development back end's league page: the rounds, standings and scored matches of every
// league of the list (demo_leagues.h), and joining.
#include "demo_accounts.h"
#include "demo_leagues.h"
#include "fake_backend.h"

#include <QDateTime>

namespace kestrova::testing {

namespace {

// A player's scored matches: how many and their figures follow from the name, so that each
// player always shows the same ones.
Json matchesOf(const QString& username, std::int64_t leagueId) {
    const uint seed = qHash(username) ^ uint(leagueId);
    // The demo player has a full table to look at; the others from none to six matches.
    const int count = username == QLatin1String("demo") ? 5 : username.isEmpty() ? 0 : int(seed % 7);
    // The checks run in order, so "demo" takes five before the modulo applies, and an empty name,
    // as from a caller with no username, always yields no matches; otherwise seed % 7 gives 0 to
    // 6.
    Json matches = Json::array();
    for (int i = 0; i < count; ++i) {
        // Each match draws its own value from the seed, with unsigned wrap-around on overflow. For
        // seed 100, match 0 gets 100 / 3 = 33, which divides by 3, so it is lost with score 3.3;
        // match 1 gets 100 / 4 + 7919 = 7944, also lost, with score 74.4.
        const uint s = seed / (i + 3) + uint(i) * 7919;
        const bool won = s % 3 != 0;
        // The score comes from s on its own rather than being summed from the figures below: 0.0
        // to 89.9, plus 20 for a win, so at most 109.9.
        const double score = double(s % 900) / 10.0 + (won ? 20 : 0);
        // Figures are sent as strings with one decimal, e.g. 3.5 as "3.5".
        const auto text = [](double value) { return QString::number(value, 'f', 1).toStdString(); };
        // Ids count up from 9000 within one list, so they repeat across players and leagues; every
        // match is put in round 1.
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

// Takes the DemoLeagues shared with the league list routes, so a join here changes what the list
// shows; if the list routes created it first, the accounts given here are not used.
void installDemoLeaguePageRoutes(FakeBackend& backend, std::shared_ptr<DemoAccounts> accounts) {
    DemoLeagues* state = &DemoLeagues::of(backend, std::move(accounts));
    // A draft is its owner's alone, here as in the list.
    const auto find = [state](const RecordedRequest& request) -> DemoLeague* {
        return state->find(request.params.value(QStringLiteral("id")), state->accounts().byAuthorization(request));
    };
    // Built once and copied into each handler by the [=] captures.
    const FakeReply notFound = FakeReply::json({{"detail", "Não encontrado."}}, 404);

    backend.on(
        QStringLiteral("GET"), QStringLiteral("/api/v1/leagues/:id/rounds/"), [=](const RecordedRequest& request) {
            // Rounds are the league's stored ones when set; otherwise they are derived from its
            // start, checked against the current UTC time.
            const DemoLeague* league = find(request);
            return league == nullptr ? notFound
                                     : FakeReply::json(DemoLeagues::roundsOf(*league, QDateTime::currentDateTimeUtc()));
        });
    backend.on(
        QStringLiteral("GET"), QStringLiteral("/api/v1/leagues/:id/rankings/"), [=](const RecordedRequest& request) {
            const DemoLeague* league = find(request);
            if (league == nullptr)
                return notFound;
            Json rows = Json::array();
            // Rows follow the order of players, so a newly joined player ranks last. Scores fall
            // by 13.25 per place: 180.5, then 167.25, down to 61.25 for the tenth.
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
            // The queried name wins; without one the caller's own name is used, and with no caller
            // the name stays empty.
            QString username = request.query.queryItemValue(QStringLiteral("username"), QUrl::FullyDecoded);
            if (username.isEmpty()) {
                const DemoAccounts::Entry* caller = state->accounts().byAuthorization(request);
                username =
                    caller != nullptr ? QString::fromStdString(caller->account.value("username", "")) : QString();
            }
            // A league with no id seeds the matches with 0.
            const std::int64_t id = league->league.value("id", std::int64_t(0));
            Json scores = Json::array();
            // One round entry is always sent, with total_score "0.0" whatever the matches. A name
            // not among the league's players gets an empty match list rather than a 404.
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
            // Checks run in order: league, caller, entries open, not yet joined, balance. Nothing
            // changes until all of them pass, so a refused join leaves both the coins and the
            // league as they were.
            DemoLeague* league = find(request);
            if (league == nullptr)
                return notFound;
            DemoAccounts::Entry* caller = state->accounts().byAuthorization(request);
            if (caller == nullptr)
                return FakeReply::json({{"detail", "As credenciais de autenticação não foram fornecidas."}}, 401);
            const std::int64_t accountId = caller->account.value("id", std::int64_t(0));
            if (!league->league.value("can_players_join", false))
                return FakeReply::json({{"detail", "As inscrições desta liga estão encerradas."}}, 400);
            if (league->joined.contains(accountId))
                return FakeReply::json({{"detail", "Você já participa desta liga."}}, 400);
            const std::int64_t cost = league->league.value("entry_cost", std::int64_t(0));
            const Json& coins = caller->account["coin_amount"];
            // A missing or non-numeric balance counts as 0, so any positive cost is refused.
            const std::int64_t balance = coins.is_number() ? coins.get<std::int64_t>() : 0;
            if (balance < cost)
                return FakeReply::json({{"detail", "Saldo insuficiente."}}, 400);
            // For the open league, whose cost is 100, a balance of 300 drops to 200, and
            // amount_raised and total_reward each go from 1200 to 1300.
            caller->account["coin_amount"] = balance - cost;
            // joined holds account ids for has_joined, while players holds usernames for the
            // rankings and matches. Both are updated so the two views agree.
            league->joined.insert(accountId);
            league->league["total_participants"] = league->league.value("total_participants", 0) + 1;
            // The fee joins the pot: the prizes are shares of what was raised, and the total shown
            // is the pot.
            league->league["amount_raised"] = league->league.value("amount_raised", std::int64_t(0)) + cost;
            league->league["total_reward"] = league->league.value("total_reward", std::int64_t(0)) + cost;
            league->players.append(QString::fromStdString(caller->account.value("username", "")));
            // Success answers 201 with an empty object, not the league.
            return FakeReply::json(Json::object(), 201);
        });
}

}  // namespace kestrova::testing
