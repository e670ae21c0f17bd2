// The demo back end's leagues: a few of every status the list shows, the four the league page was
// first drawn with (open for entries with a start ahead, running and joined, running and not
// joined between rounds, finished) and the demo player's own draft. The demo player starts in the
// running "Série dos Campeões" only.
#include "demo_leagues.h"

#include <QDateTime>

#include <algorithm>

namespace kestrova::testing {

namespace {

// The offsets below are in seconds, as QDateTime::addSecs takes them.
constexpr qint64 kHour = 3600;
constexpr qint64 kDay = 24 * kHour;

std::string at(const QDateTime& start, qint64 seconds) {
    // Gives an ISO time at start plus seconds, which may be negative; for a UTC start the text
    // ends in Z. For example, at(now, -kDay) is one day before now.
    return start.addSecs(seconds).toString(Qt::ISODate).toStdString();
}

Json owner(std::int64_t id, const char* username, const char* role = "PLAYER") {
    // Builds an owner object as leagues carry it; the role defaults to PLAYER.
    return {{"id", id}, {"username", username}, {"role", role}};
}

Json kaiser() {
    // Id 42 with role CREATOR owns all four page leagues and two of the list's.
    return owner(42, "kaiser", "CREATOR");
}

Json rewards(std::initializer_list<std::pair<int, double>> table) {
    // Turns position and share pairs into the rewards list, in the order given.
    Json list = Json::array();
    for (const auto& [position, percent] : table)
        list.push_back({{"position", position}, {"reward", percent}});
    return list;
}

// The list's leagues: a common shape, the caller's values on top.
Json listLeague(std::int64_t id, const char* name, const char* status, const char* type, const std::string& startsAt,
                Json leagueOwner, std::int64_t totalReward, std::int64_t entryCost, int places) {
    // Only the type decides rounds and duration: DAILY gets one 3-hour round, and any other type
    // gets two rounds of 5 hours.
    const bool daily = std::string(type) == "DAILY";
    Json table = Json::array();
    const double shares[] = {40, 20, 10, 5, 5};
    // Takes the shares for the first places, at most five: places 3 gives 40, 20 and 10, and
    // places 0 gives an empty table, as the demo draft has.
    for (int i = 0; i < places && i < 5; ++i)
        table.push_back({{"position", i + 1}, {"reward", shares[i]}});
    // amount_raised starts equal to the reward, and the total_participants of 12 is replaced by
    // the player count in listLeagues.
    return {{"id", id},
            {"name", name},
            {"description", "Liga de League of Legends entre jogadores da comunidade."},
            {"starts_at", startsAt},
            {"ends_at", nullptr},
            {"game", "LEAGUE_OF_LEGENDS"},
            {"league_type", type},
            {"league_team", "SOLO"},
            {"league_access", "ALL"},
            {"minimum_players", 16},
            {"entry_cost", entryCost},
            {"rounds", daily ? 1 : 2},
            {"round_duration", daily ? 3.0 : 5.0},
            {"available_free_boosts", 1},
            {"can_buy_boost", true},
            {"available_paid_boosts", 2},
            {"status", status},
            {"status_display", demoLeagueStatusDisplay(status)},
            {"owner", leagueOwner},
            {"owner_id", leagueOwner["id"]},
            {"total_reward", totalReward},
            {"amount_raised", totalReward},
            {"total_participants", 12},
            {"rewards", table},
            {"has_joined", false},
            {"rules", "Partidas ranqueadas contam pontos."},
            {"cashback", 0},
            {"can_players_join", std::string(status) == "PUBLISHED"},
            {"attribute_boost_json", Json::object()}};
}

// The league page's leagues: richer texts, fields set one by one below.
Json pageLeague(std::int64_t id, const char* name, const char* type, const char* status) {
    // Leaves out the start, end, cost, round count, cashback, totals, rewards and
    // can_players_join; pageLeagues adds them per league.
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
            {"status_display", demoLeagueStatusDisplay(status)},
            {"owner", kaiser()},
            {"owner_id", kaiser()["id"]},
            {"rules",
             "Somente partidas ranqueadas solo/duo contam. Partidas remake não contam. "
             "Contas compartilhadas são desclassificadas."},
            {"minimum_players", 4},
            {"available_free_boosts", 1},
            {"can_buy_boost", false},
            {"available_paid_boosts", 0},
            {"attribute_boost_json", Json::object()}};
}

std::vector<DemoLeague> pageLeagues(const QDateTime& now) {
    // Each page league gets explicit rounds, so roundsOf returns them as built instead of deriving
    // them, and their types stay as set here however time passes.
    std::vector<DemoLeague> leagues;

    DemoLeague open;
    open.league = pageLeague(1, "Liga Relâmpago de Dezembro", "DAILY", "PUBLISHED");
    // Entries are open: the start is 1 day 3 h 25 min ahead, and the three rounds follow one a day
    // from there.
    open.league["starts_at"] = at(now, kDay + 3 * kHour + 25 * 60);
    open.league["ends_at"] = at(now, 4 * kDay);
    open.league["entry_cost"] = 100;
    open.league["cashback"] = 10;
    open.league["rounds"] = 3;
    open.league["round_duration"] = 24;
    open.league["total_reward"] = 1200;
    open.league["amount_raised"] = 1200;
    open.league["total_participants"] = 12;
    open.league["rewards"] = rewards({{1, 50}, {2, 30}, {3, 20}});
    open.league["can_players_join"] = true;
    open.rounds = Json::array();
    // Round r runs from start + r days to start + r + 1 days, matching the round_duration of 24
    // hours.
    for (int r = 0; r < 3; ++r)
        open.rounds.push_back({{"name", "Round " + std::to_string(r + 1)},
                               {"starts_at", at(now, kDay + 3 * kHour + 25 * 60 + r * kDay)},
                               {"ends_at", at(now, 2 * kDay + 3 * kHour + 25 * 60 + r * kDay)},
                               {"type", "ROUND"}});
    open.players = {QStringLiteral("aurora"), QStringLiteral("kaiser"), QStringLiteral("luna_x")};
    leagues.push_back(open);

    DemoLeague series;
    series.league = pageLeague(2, "Série dos Campeões", "SERIES", "IN_PROGRESS");
    series.league["starts_at"] = at(now, -2 * kDay);
    series.league["ends_at"] = at(now, 3 * kDay);
    series.league["entry_cost"] = 250;
    series.league["cashback"] = 0;
    series.league["rounds"] = 4;
    series.league["round_duration"] = 24;
    series.league["total_reward"] = 4000;
    series.league["amount_raised"] = 4000;
    series.league["total_participants"] = 16;
    series.league["rewards"] = rewards({{1, 40}, {2, 25}, {3, 15}, {4, 10}, {5, 5}, {6, 5}});
    series.league["can_players_join"] = false;
    series.rounds = Json::array();
    // Types are fixed to match the times below. Round 1 runs from 2 days ago + 1 h to 1 day ago +
    // 1 h. Round 2 runs from 1 day ago + 1 h to 1 h ahead, so it holds now. Round 3 runs from 1 h
    // ahead to 1 day + 1 h, and round 4 is marked END.
    const char* types[] = {"ROUND", "CURRENT_ROUND", "ROUND", "END"};
    for (int r = 0; r < 4; ++r)
        series.rounds.push_back({{"name", "Round " + std::to_string(r + 1)},
                                 {"starts_at", at(now, (r - 2) * kDay + kHour)},
                                 {"ends_at", at(now, (r - 1) * kDay + kHour)},
                                 {"type", types[r]}});
    series.players = {
        QStringLiteral("aurora"), QStringLiteral("mariana"), QStringLiteral("kaiser"),
        QStringLiteral("demo"),   QStringLiteral("anabel"),  QStringLiteral("vortex"),
        QStringLiteral("luna_x"), QStringLiteral("ghost"),   QStringLiteral("um_jogador_de_nome_comprido"),
        QStringLiteral("nyx")};
    // Account id 1, the id the demo draft's owner carries below, is marked joined, and "demo" is
    // among the players. The demo player therefore sees this league as joined and, on the league
    // page, with five matches.
    series.joined.insert(1);
    leagues.push_back(series);

    DemoLeague night;
    night.league = pageLeague(3, "Copa Noturna", "DAILY", "IN_PROGRESS");
    night.league["starts_at"] = at(now, -kDay);
    night.league["ends_at"] = at(now, 2 * kDay);
    night.league["entry_cost"] = 5000;
    night.league["cashback"] = 500;
    night.league["rounds"] = 2;
    night.league["round_duration"] = 12;
    night.league["total_reward"] = 30000;
    night.league["amount_raised"] = 30000;
    night.league["total_participants"] = 6;
    night.league["rewards"] = rewards({{1, 60}, {2, 40}});
    // Unlike the running series, this one still takes entries, at a cost of 5000.
    night.league["can_players_join"] = true;
    // Between its rounds: the next one starts in a while.
    night.rounds = Json::array();
    night.rounds.push_back(
        {{"name", "Round 1"}, {"starts_at", at(now, -kDay)}, {"ends_at", at(now, -12 * kHour)}, {"type", "ROUND"}});
    night.rounds.push_back({{"name", "Round 2"},
                            {"starts_at", at(now, 2 * kHour + 14 * 60 + 30)},
                            {"ends_at", at(now, 14 * kHour)},
                            {"type", "INTERVAL"}});
    night.players = {QStringLiteral("nyx"),    QStringLiteral("raptor"), QStringLiteral("zephyr"),
                     QStringLiteral("aurora"), QStringLiteral("ghost"),  QStringLiteral("kaiser")};
    leagues.push_back(night);

    DemoLeague autumn;
    autumn.league = pageLeague(4, "Liga de Outono", "SERIES", "FINISHED");
    // Finished a month ago, with two five-day rounds: 30 to 25 and 25 to 20 days back. No
    // round_duration is set, so only these stored rounds give its times.
    autumn.league["starts_at"] = at(now, -30 * kDay);
    autumn.league["ends_at"] = at(now, -20 * kDay);
    autumn.league["entry_cost"] = 50;
    autumn.league["cashback"] = 0;
    autumn.league["rounds"] = 2;
    autumn.league["total_reward"] = 900;
    autumn.league["amount_raised"] = 900;
    autumn.league["total_participants"] = 5;
    autumn.league["rewards"] = rewards({{1, 33.3}, {2, 29}});
    autumn.league["can_players_join"] = false;
    autumn.rounds = Json::array();
    for (int r = 0; r < 2; ++r)
        autumn.rounds.push_back({{"name", "Round " + std::to_string(r + 1)},
                                 {"starts_at", at(now, (-30 + 5 * r) * kDay)},
                                 {"ends_at", at(now, (-25 + 5 * r) * kDay)},
                                 {"type", "ROUND"}});
    autumn.players = {QStringLiteral("ghost"), QStringLiteral("aurora"), QStringLiteral("raptor"),
                      QStringLiteral("luna_x"), QStringLiteral("zephyr")};
    leagues.push_back(autumn);
    return leagues;
}

// The list's own leagues; their rounds follow from their start, count and duration.
std::vector<DemoLeague> listLeagues(const QDateTime& now) {
    const auto entry = [](Json league, QStringList players) {
        DemoLeague made;
        made.league = std::move(league);
        made.players = std::move(players);
        // Counts participants from the player list, replacing listLeague's 12: four for league 11
        // and none for the draft.
        made.league["total_participants"] = made.players.size();
        return made;
    };
    // No list league has joined ids, so has_joined is false in each of them for every caller; only
    // a caller with account id 1 reaches the draft through find.
    return {
        entry(listLeague(11, "Liga Relâmpago de Sexta", "PUBLISHED", "DAILY", at(now, 3 * kDay + 20 * kHour), kaiser(),
                         12000, 400, 3),
              {QStringLiteral("aurora"), QStringLiteral("luna_x"), QStringLiteral("vortex"), QStringLiteral("nyx")}),
        entry(listLeague(12, "Série dos Veteranos", "IN_PROGRESS", "SERIES", at(now, -3 * kHour), owner(43, "aurora"),
                         25000, 400, 5),
              {QStringLiteral("kaiser"), QStringLiteral("aurora"), QStringLiteral("ghost"), QStringLiteral("nyx"),
               QStringLiteral("raptor")}),
        entry(listLeague(13, "Copa da Madrugada", "FINISHED", "DAILY", at(now, -17 * kDay), owner(44, "vortex"), 6400,
                         400, 3),
              {QStringLiteral("vortex"), QStringLiteral("luna_x"), QStringLiteral("zephyr")}),
        entry(listLeague(14, "Liga dos Novatos", "PUBLISHED", "DAILY", at(now, 5 * kDay + 19 * kHour),
                         owner(45, "luna_x"), 3200, 400, 3),
              {QStringLiteral("luna_x"), QStringLiteral("nyx")}),
        entry(listLeague(15, "Série de Inverno", "PUBLISHED", "SERIES", at(now, 25 * kDay + 17 * kHour), kaiser(),
                         18000, 400, 5),
              {QStringLiteral("kaiser"), QStringLiteral("aurora")}),
        entry(listLeague(16, "Minha liga de teste", "DRAFT", "SERIES", at(now, 15 * kDay + 20 * kHour),
                         owner(1, "demo"), 0, 400, 0),
              {}),
    };
}

}  // namespace

Json leagueMatchJson(const char* score, int duration) {
    // Builds a fixed match with the given score text and duration; its id and round are always 1.
    return {{"id", 1},
            {"is_active", true},
            {"created_at", "2026-12-13T21:00:00Z"},
            {"updated_at", "2026-12-13T21:40:00Z"},
            {"game_duration", duration},
            {"won", "20.0"},
            {"kda", "3.5"},
            {"turrets", "2.0"},
            {"gold_score", "4.0"},
            {"vision_score", "1.5"},
            {"baron", "0.0"},
            {"atakhan", "0.0"},
            {"elder_dragon", "0.0"},
            {"elemental_dragon", "1.5"},
            {"herald", "0.0"},
            {"horde", "1.0"},
            {"death_zero_bonus", "0.0"},
            {"score", score},
            {"boost_debuff", "0.0"},
            {"league_round", 1}};
}

Json leagueRoundScores(std::initializer_list<Json> matches) {
    // Wraps the matches in the one-round shape that get_battles answers with, under round 1.
    return Json::array({{{"round_id", 1}, {"league", "Série"}, {"total_score", "0.0"}, {"all_matches", matches}}});
}

const char* demoLeagueStatusDisplay(const std::string& status) {
    if (status == "DRAFT")
        return "Rascunho";
    if (status == "PUBLISHED")
        return "Inscrições abertas";
    if (status == "IN_PROGRESS")
        return "Em andamento";
    // Any status other than the three named, FINISHED among them, falls to this last text.
    return "Encerrada";
}

DemoLeagues::DemoLeagues(FakeBackend& backend, std::shared_ptr<DemoAccounts> accounts)
    : QObject(&backend), _accounts(std::move(accounts)) {
    setObjectName(QStringLiteral("demoLeagues"));
    const QDateTime now = QDateTime::currentDateTimeUtc();
    _leagues = pageLeagues(now);
    // The list's leagues start on the hour, as a form sets them.
    const QDateTime hour(now.date(), QTime(now.time().hour(), 0), Qt::UTC);
    for (DemoLeague& league : listLeagues(hour))
        _leagues.push_back(std::move(league));
}

DemoLeagues& DemoLeagues::of(FakeBackend& backend, std::shared_ptr<DemoAccounts> accounts) {
    // The first call creates the instance as a direct child of the backend; later calls return it
    // and ignore their accounts argument, so each route set that goes through here shares one
    // league state.
    if (auto* installed = backend.findChild<DemoLeagues*>(QString(), Qt::FindDirectChildrenOnly))
        return *installed;
    return *new DemoLeagues(backend, std::move(accounts));
}

bool DemoLeagues::ownedBy(const Json& league, const Json& account) {
    const Json& owner = league.value("owner_id", Json());
    const Json& id = account.value("id", Json());
    // Both ids must be integers, so a league without owner_id, or an account without id, is owned
    // by no one.
    return owner.is_number_integer() && id.is_number_integer() && owner.get<std::int64_t>() == id.get<std::int64_t>();
}

DemoLeague* DemoLeagues::byId(const QString& id) {
    bool ok = false;
    // A non-numeric id such as "abc" finds nothing; otherwise the first league with that id is
    // found by linear search, and a league with no id compares as 0.
    const std::int64_t wanted = id.toLongLong(&ok);
    if (!ok)
        return nullptr;
    for (DemoLeague& entry : _leagues)
        if (entry.league.value("id", std::int64_t(0)) == wanted)
            return &entry;
    return nullptr;
}

DemoLeague* DemoLeagues::find(const QString& id, const DemoAccounts::Entry* caller) {
    DemoLeague* entry = byId(id);
    // A draft is returned only to its owner, and a null caller sees no drafts; leagues of every
    // other status are returned to anyone.
    const bool hidden = entry != nullptr && entry->league.value("status", Json()) == Json("DRAFT") &&
                        (caller == nullptr || !ownedBy(entry->league, caller->account));
    return hidden ? nullptr : entry;
}

DemoLeague& DemoLeagues::add(DemoLeague league) {
    _leagues.push_back(std::move(league));
    // Returns a reference to the stored league, not to the argument.
    return _leagues.back();
}

Json DemoLeagues::answer(const DemoLeague& league, const DemoAccounts::Entry* caller) {
    // The stored league is copied and has_joined is set for this caller alone, so a reply never
    // shows the stored has_joined.
    Json body = league.league;
    body["has_joined"] = caller != nullptr && league.joined.contains(caller->account.value("id", std::int64_t(0)));
    return body;
}

Json DemoLeagues::roundsOf(const DemoLeague& league, const QDateTime& now) {
    // Stored rounds win; otherwise they are derived. For example, starts_at 10:00, rounds 2 and
    // round_duration 5.0 give 10:00 to 15:00 and 15:00 to 20:00, and at 12:00 the first round is
    // CURRENT_ROUND.
    if (!league.rounds.is_null())
        return league.rounds;
    Json rounds = Json::array();
    const Json& startsAt = league.league.value("starts_at", Json());
    const QDateTime start =
        startsAt.is_string()
            ? QDateTime::fromString(QString::fromStdString(startsAt.get<std::string>()), Qt::ISODateWithMs)
            : QDateTime();
    const Json& count = league.league.value("rounds", Json());
    const Json& hours = league.league.value("round_duration", Json());
    // Without a valid start, an integer count and a numeric duration, the answer is an empty list.
    if (!start.isValid() || !count.is_number_integer() || !hours.is_number())
        return rounds;
    // Hours become whole seconds, truncated, so 2.5 gives 9000.
    const qint64 length = qint64(hours.get<double>() * kHour);
    // The count is held to 0..50, so a negative count gives no rounds.
    for (std::int64_t r = 0; r < std::clamp<std::int64_t>(count.get<std::int64_t>(), 0, 50); ++r) {
        const QDateTime from = start.addSecs(r * length);
        const QDateTime to = start.addSecs((r + 1) * length);
        // The start is inclusive and the end exclusive, so at the exact boundary the next round is
        // the current one.
        const bool current = from <= now && now < to;
        // Times are sent in UTC, ending in Z, whatever the zone of the start.
        rounds.push_back({{"name", "Round " + std::to_string(r + 1)},
                          {"starts_at", from.toUTC().toString(Qt::ISODate).toStdString()},
                          {"ends_at", to.toUTC().toString(Qt::ISODate).toStdString()},
                          {"type", current ? "CURRENT_ROUND" : "ROUND"}});
    }
    return rounds;
}

}  // namespace kestrova::testing
