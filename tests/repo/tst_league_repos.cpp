// The league, league FAQ, tournament and ranking repositories over real HTTP against the fake
// back end: every call's method, path, query and body exactly, the list page's rules, the bodies of
// create and update key by key, and the replies that do not decode.
#include "app_services.h"
#include "core/api/custom_api_error.h"
#include "core/app_config.h"
#include "fake_backend.h"
#include "models/api/faq.h"
#include "models/api/league.h"
#include "models/api/league_player.h"
#include "models/api/league_round.h"
#include "models/api/league_round_score.h"
#include "models/api/season.h"
#include "models/api/tournament.h"
#include "models/api/tournament_player.h"
#include "core/decode_error.h"
#include "repo/league_faq_repo.h"
#include "repo/league_repo.h"
#include "repo/ranking_repo.h"
#include "repo/tournament_repo.h"
#include "test_support.h"
#include "wait.h"

#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include <functional>

using namespace kestrova;
using namespace kestrova::testing;

namespace {

using Call = std::function<void(ApiClientFactory& api, QObject* context)>;

// Blocks until the task finishes and hands back its value, so a row can check the result in line;
// an exception from the task reaches the caller, which is what the QVERIFY_THROWS_EXCEPTION checks
// below rely on.
template <typename T>
T run(QCoro::Task<T> task) {
    return testing::waitFor(std::move(task));
}

// The one league record the tests share: the reply for list and get, and the league that create
// and update send. Its id 7 is the id in the expected paths, and create's copy has the id erased.
const Json kLeague = {{"id", 7},
                      {"name", "Liga das Sextas"},
                      {"starts_at", "2026-12-18T23:00:00Z"},
                      {"league_type", "DAILY"},
                      {"status", "DRAFT"},
                      {"owner_id", 1},
                      {"owner", {{"id", 1}, {"username", "demo"}}},
                      {"rewards", Json::array({{{"position", 1}, {"reward", 40.0}}})}};

// The single match inside the "matches of one player" reply, whose count of 1 that row checks.
// Most of its scores are given as text, not numbers.
const Json kMatch = {{"id", 31},
                     {"is_active", true},
                     {"created_at", "2026-12-18T23:40:00Z"},
                     {"updated_at", "2026-12-18T23:40:00Z"},
                     {"league_round", 3},
                     {"game_duration", 1800},
                     {"won", "sim"},
                     {"kda", "3/1/4"},
                     {"turrets", "2"},
                     {"gold_score", "10"},
                     {"vision_score", "5"},
                     {"baron", "0"},
                     {"atakhan", "0"},
                     {"elder_dragon", "0"},
                     {"elemental_dragon", "1"},
                     {"herald", "0"},
                     {"horde", "0"},
                     {"death_zero_bonus", "0"},
                     {"score", "120"},
                     {"boost_debuff", "0"}};

}  // namespace

// Lets a std::function be a QTest data column, so addColumn<Call> and QFETCH(Call, ...) compile.
Q_DECLARE_METATYPE(Call)

class LeagueReposTest : public QObject {
    Q_OBJECT
private:
    // Created once for the whole test object, so every test function's services use the same
    // directory; init rebuilds only the services inside it.
    QTemporaryDir _config;
    // Rebuilt for each test, so requests() holds only the current test's requests.
    std::unique_ptr<FakeBackend> _backend;
    std::unique_ptr<AppServices> _services;

private Q_SLOTS:
    // Builds the services first, then a new fake back end, and lastly hands that back end to
    // startBackendForApi before any repository call is made.
    void init() {
        _services = makeServices(_config.path());
        _backend = std::make_unique<FakeBackend>();
        startBackendForApi(*_backend);
    }
    // Drops the services first and then the back end, so the next test's init starts from fresh
    // services and an empty request record.
    void cleanup() {
        _services.reset();
        _backend.reset();
    }

    // Each call sends exactly this request and reads the reply into its result.
    void everyCall_data() {
        // Method and path pick the route everyCall registers, so a request sent anywhere else
        // finds no handler for this row.
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("query");  // as it reaches the back end, encoded
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<Call>("call");

        // Serializes the reply once into fixed bytes. Names, methods, paths and queries are all
        // ASCII, so fromLatin1 keeps them exactly.
        const auto row = [](const char* name, const char* method, const char* path, const char* query,
                            const Json& reply, Call call) {
            QTest::newRow(name) << QString::fromLatin1(method) << QString::fromLatin1(path)
                                << QString::fromLatin1(query) << QByteArray::fromStdString(reply.dump()) << call;
        };
        // A page whose next is null, so the first row expects hasNext to be false.
        const Json page = {{"count", 1}, {"next", nullptr}, {"results", Json::array({kLeague})}};
        // List passes types, search and statuses in that order, yet the query comes out as status,
        // league_type, page=1, search. The listed lists are joined with commas, and an empty
        // search is still sent as an empty search= key.
        row("list, no search", "GET", "/api/v1/leagues/",
            "status=PUBLISHED,IN_PROGRESS,FINISHED&league_type=DAILY,SERIES&page=1&search=", page,
            [](ApiClientFactory& api, QObject* c) {
                const LeagueResponse response = run(LeagueRepository(api, c).list(
                    LeagueRepository::kListedTypes, QString(), LeagueRepository::kListedStatuses));
                QCOMPARE(response.results.size(), std::size_t(1));
                QCOMPARE(response.results[0].name(), QStringLiteral("Liga das Sextas"));
                QVERIFY(!response.hasNext);
            });
        // Each of the search's special characters is percent-encoded: & as %26, = as %3D, space as
        // %20, + as %2B and ç as its UTF-8 bytes %C3%A7. The search stays one value and no second
        // page key is sent.
        row("list, a search that could split the query", "GET", "/api/v1/leagues/",
            "status=PUBLISHED&league_type=DAILY&page=1&search=a%26page%3D2%20%2B%C3%A7", page,
            [](ApiClientFactory& api, QObject* c) {
                run(LeagueRepository(api, c).list(QStringLiteral("DAILY"), QStringLiteral("a&page=2 +ç"),
                                                  QStringLiteral("PUBLISHED")));
            });
        row("get", "GET", "/api/v1/leagues/7/", "", kLeague, [](ApiClientFactory& api, QObject* c) {
            QCOMPARE(run(LeagueRepository(api, c).get(7)).id(), std::optional<std::int64_t>(7));
        });
        // The reply is a bare JSON string and the call's result is ignored; the row only requires
        // that this reply does not make publish throw.
        row("publish", "POST", "/api/v1/leagues/7/publish/", "", Json("ok"),
            [](ApiClientFactory& api, QObject* c) { run(LeagueRepository(api, c).publish(7)); });
        // An empty object is enough for join; as with publish, a throw would fail the row.
        row("join", "POST", "/api/v1/leagues/7/participants/", "", Json::object(),
            [](ApiClientFactory& api, QObject* c) { run(LeagueRepository(api, c).join(7)); });
        row("rounds", "GET", "/api/v1/leagues/7/rounds/", "",
            Json::array({{{"name", "Rodada 1"}, {"type", "CURRENT_ROUND"}}, {{"name", "Final"}, {"type", "END"}}}),
            [](ApiClientFactory& api, QObject* c) {
                const auto rounds = run(LeagueRepository(api, c).listRounds(7));
                QCOMPARE(rounds.size(), std::size_t(2));
                QCOMPARE(rounds[1].name(), QStringLiteral("Final"));
            });
        // ranking with no name still sends an empty username= key, unlike getBattles below, which
        // sends no query at all for an empty name.
        row("standings", "GET", "/api/v1/leagues/7/rankings/",
            "username=", Json::array({{{"username", "ana"}, {"score", 10.5}, {"rank", 1}}}),
            [](ApiClientFactory& api, QObject* c) {
                QCOMPARE(run(LeagueRepository(api, c).ranking(7)).at(0).rank(), std::optional<std::int64_t>(1));
            });
        // An empty name sends no query and an empty array decodes to an empty list.
        row("matches of everyone", "GET", "/api/v1/leagues/7/get_battles/", "", Json::array(),
            [](ApiClientFactory& api, QObject* c) {
                QVERIFY(run(LeagueRepository(api, c).getBattles(7, QString())).empty());
            });
        row("matches of one player", "GET", "/api/v1/leagues/7/get_battles/", "username=abc",
            Json::array({{{"round_id", 3},
                          {"league", "Liga"},
                          {"total_score", "120"},
                          {"all_matches", Json::array({kMatch})}}}),
            [](ApiClientFactory& api, QObject* c) {
                const auto rounds = run(LeagueRepository(api, c).getBattles(7, QStringLiteral("abc")));
                QCOMPARE(rounds.at(0).allMatches().size(), std::size_t(1));
            });
        // The & and = in the name are encoded as %26 and %3D, so the back end sees a single
        // username value.
        row("matches, a name with a query's marks", "GET", "/api/v1/leagues/7/get_battles/", "username=a%26b%3Dc",
            Json::array(), [](ApiClientFactory& api, QObject* c) {
                run(LeagueRepository(api, c).getBattles(7, QStringLiteral("a&b=c")));
            });
        // The second entry has only an id; it must still decode, with its answer left empty, as
        // checked just below.
        row("league FAQ", "GET", "/api/v1/leaguefaq/", "",
            Json::array({{{"id", 1}, {"question", "O que é?"}, {"answer", "**Uma liga.**"}}, {{"id", 2}}}),
            [](ApiClientFactory& api, QObject* c) {
                const auto faqs = run(LeagueFaqRepository(api, c).listFaq());
                QCOMPARE(faqs.size(), std::size_t(2));
                QCOMPARE(faqs[0].question(), QStringLiteral("O que é?"));
                QVERIFY(!faqs[1].answer());
            });
        row("tournament", "GET", "/api/v1/tournaments/1/", "", {{"id", 1}, {"name", "Copa"}, {"reward", 500}},
            [](ApiClientFactory& api, QObject* c) {
                QCOMPARE(run(TournamentRepository(api, c).get(1)).reward(), std::optional<std::int64_t>(500));
            });
        row("tournament standings", "GET", "/api/v1/tournaments/1/ranking/", "",
            Json::array({{{"username", "ana"}, {"score", 3.5}, {"rank", 1}}}), [](ApiClientFactory& api, QObject* c) {
                QCOMPARE(run(TournamentRepository(api, c).ranking(1)).size(), std::size_t(1));
            });
        // A JSON null reply must be accepted for a join, as with the league rows above.
        row("tournament join", "POST", "/api/v1/tournaments/1/join/", "", Json(nullptr),
            [](ApiClientFactory& api, QObject* c) { run(TournamentRepository(api, c).join(1)); });
        // The current season is read through a RankingRepository; the row checks only the season's
        // name.
        row("current season", "GET", "/api/v1/seasons/current/", "",
            {{"id", 2}, {"name", "Temporada 2"}, {"ranking", Json::array({{{"username", "ana"}, {"score", 40}}})}},
            [](ApiClientFactory& api, QObject* c) {
                QCOMPARE(run(RankingRepository(api, c, true).getCurrentSeason()).name(), QStringLiteral("Temporada 2"));
            });
    }
    // Registers a 200 JSON handler for the row's method and path, runs the row's call and then
    // checks what reached the back end. Every row expects no body, the POSTs included.
    void everyCall() {
        QFETCH(QString, method);
        QFETCH(QString, path);
        QFETCH(QString, query);
        QFETCH(QByteArray, reply);
        QFETCH(Call, call);
        _backend->on(method, path,
                     [reply](const RecordedRequest&) { return FakeReply::text(reply, 200, "application/json"); });
        // The context is passed to each repository and lives only for the duration of the call.
        QObject context;
        call(_services->api, &context);
        // Exactly one request, so a call that retried or sent a second request would fail here.
        QCOMPARE(_backend->requests().size(), 1);
        const RecordedRequest& sent = _backend->requests().first();
        QCOMPARE(sent.method, method);
        QCOMPARE(sent.path, path);
        // The query is compared fully encoded, so the expected strings in the rows are in the form
        // actually sent over the wire.
        QCOMPARE(sent.query.toString(QUrl::FullyEncoded), query);
        QVERIFY(sent.body.isEmpty());
    }

    // "next" tells whether the back end has a further page, whatever it holds.
    void listPageHasNext_data() {
        // Only whether next is present and not null decides hasNext: null or missing gives false,
        // and any text, even empty, gives true.
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("hasNext");
        QTest::newRow("null") << QByteArray(R"({"next":null,"results":[]})") << false;
        QTest::newRow("missing") << QByteArray(R"({"results":[]})") << false;
        QTest::newRow("address") << QByteArray(R"({"next":"/api/v1/leagues/?page=2","results":[]})") << true;
        QTest::newRow("empty text") << QByteArray(R"({"next":"","results":[]})") << true;
    }
    void listPageHasNext() {
        QFETCH(QByteArray, reply);
        QFETCH(bool, hasNext);
        _backend->on(QStringLiteral("GET"), QStringLiteral("/api/v1/leagues/"),
                     [reply](const RecordedRequest&) { return FakeReply::text(reply, 200, "application/json"); });
        // All filters are empty; this test checks only hasNext, never the query.
        LeagueRepository leagues(_services->api, nullptr);
        QCOMPARE(run(leagues.list(QString(), QString(), QString())).hasNext, hasNext);
    }

    // Create and update send every key of the league, absent ones as null, nested records as
    // objects; update goes to the league's own id.
    void createAndUpdateSendTheWholeLeague_data() {
        QTest::addColumn<bool>("update");
        QTest::newRow("create") << false;
        QTest::newRow("update") << true;
    }
    void createAndUpdateSendTheWholeLeague() {
        QFETCH(bool, update);
        // Both routes answer with the stored league, POST with 201 and PUT on an :id route, so
        // either branch gets a reply carrying id 7.
        const Json stored = kLeague;
        _backend->onJson(QStringLiteral("POST"), QStringLiteral("/api/v1/leagues/"), stored, 201);
        _backend->onJson(QStringLiteral("PUT"), QStringLiteral("/api/v1/leagues/:id/"), stored);
        // For create the league has no id, so the body must still carry an id key set to null,
        // which is checked below.
        Json sent = kLeague;
        if (!update)
            sent.erase("id");
        const League league = League::fromJson(sent);
        LeagueRepository leagues(_services->api, nullptr);
        const League reply = run(update ? leagues.update(league) : leagues.create(league));
        // The id comes from the back end's reply in both cases; create's own league had none.
        QCOMPARE(reply.id(), std::optional<std::int64_t>(7));

        QCOMPARE(_backend->requests().size(), 1);
        const RecordedRequest& request = _backend->requests().first();
        QCOMPARE(request.method, update ? QStringLiteral("PUT") : QStringLiteral("POST"));
        // Update goes to the league's own id, so id 7 from the league gives the /7/ path.
        QCOMPARE(request.path, update ? QStringLiteral("/api/v1/leagues/7/") : QStringLiteral("/api/v1/leagues/"));
        const Json body = request.json();
        QVERIFY(body.is_object());
        // Every key must be present, even those kLeague never sets; for example description is
        // absent from kLeague and must go out as null.
        const char* keys[] = {"id",
                              "name",
                              "description",
                              "starts_at",
                              "ends_at",
                              "game",
                              "league_type",
                              "league_team",
                              "league_access",
                              "minimum_players",
                              "entry_cost",
                              "rounds",
                              "round_duration",
                              "available_free_boosts",
                              "can_buy_boost",
                              "available_paid_boosts",
                              "status",
                              "status_display",
                              "owner",
                              "owner_id",
                              "total_reward",
                              "amount_raised",
                              "total_participants",
                              "rewards",
                              "has_joined",
                              "rules",
                              "cashback",
                              "can_players_join",
                              "attribute_boost_json"};
        // QVERIFY2 names the missing key in the failure message.
        for (const char* key : keys)
            QVERIFY2(body.contains(key), key);
        QVERIFY(body["id"] == (update ? Json(7) : Json(nullptr)));
        QVERIFY(body["description"] == Json(nullptr));
        QVERIFY(body["name"] == Json("Liga das Sextas"));
        QVERIFY(body["league_type"] == Json("DAILY"));
        QVERIFY(body["owner"].is_object());
        QVERIFY(body["owner"]["username"] == Json("demo"));
        QVERIFY(body["rewards"].is_array());
        QVERIFY(body["rewards"][0]["position"] == Json(1));
        // starts_at is compared as an instant after parsing with ISODateWithMs, so the text may
        // carry milliseconds as long as it names the same UTC instant as kLeague's starts_at.
        QCOMPARE(QDateTime::fromString(QString::fromStdString(body["starts_at"].get<std::string>()), Qt::ISODateWithMs),
                 QDateTime(QDate(2026, 12, 18), QTime(23, 0), Qt::UTC));
    }

    // Updating a league without an id throws std::invalid_argument before any request is made, so
    // the back end records nothing.
    void updateWithoutIdSendsNothing() {
        LeagueRepository leagues(_services->api, nullptr);
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, run(leagues.update(League())));
        QVERIFY(_backend->requests().isEmpty());
    }

    // A failed request is a CustomApiError with the server's words; a reply of the wrong shape is
    // a decoding failure, and an empty list is no failure.
    void failuresAndShapes_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("outcome");  // "api", "decode" or "empty"
        // Both error statuses must come back as CustomApiError, whether or not the body carries
        // field messages.
        QTest::newRow("refused") << 400 << QByteArray(R"({"name":["Nome já usado."]})") << "api";
        QTest::newRow("server down") << 500 << QByteArray("{}") << "api";
        // A 200 reply whose shape is not a list of objects, or that is not JSON at all, is a
        // DecodeError rather than an API error.
        QTest::newRow("object for a list") << 200 << QByteArray("{}") << "decode";
        QTest::newRow("element not an object") << 200 << QByteArray("[1]") << "decode";
        QTest::newRow("not JSON") << 200 << QByteArray("<html>") << "decode";
        // An empty array is a valid empty list, not a failure.
        QTest::newRow("empty list") << 200 << QByteArray("[]") << "empty";
    }
    void failuresAndShapes() {
        QFETCH(int, status);
        QFETCH(QByteArray, reply);
        QFETCH(QString, outcome);
        // The row's status is passed to the fake's reply, so the same handler serves both the
        // error rows and the 200 rows.
        _backend->on(QStringLiteral("GET"), QStringLiteral("/api/v1/leaguefaq/"),
                     [=](const RecordedRequest&) { return FakeReply::text(reply, status, "application/json"); });
        LeagueFaqRepository faq(_services->api, nullptr);
        // Branches on the row's outcome: "api" and "decode" each expect their own exception type,
        // and anything else expects an empty list.
        if (outcome == QLatin1String("api")) {
            QVERIFY_THROWS_EXCEPTION(CustomApiError, run(faq.listFaq()));
        } else if (outcome == QLatin1String("decode")) {
            QVERIFY_THROWS_EXCEPTION(DecodeError, run(faq.listFaq()));
        } else {
            QVERIFY(run(faq.listFaq()).empty());
        }
    }

    // The name error comes as a one-item list and the starts_at error as plain text; fieldError
    // must give the same single text for both forms.
    void fieldErrorsReachTheCaller() {
        _backend->onJson(QStringLiteral("POST"), QStringLiteral("/api/v1/leagues/"),
                         {{"name", Json::array({"Nome já usado."})}, {"starts_at", "Data no passado."}}, 400);
        LeagueRepository leagues(_services->api, nullptr);
        try {
            // A default League is sent as is; the failure the test expects comes from the back
            // end's 400, not from a check before sending.
            run(leagues.create(League()));
            // Reached only if create returned normally instead of throwing.
            QFAIL("the create did not fail");
        } catch (const CustomApiError& error) {
            QCOMPARE(error.fieldError(QStringLiteral("name")),
                     std::optional<QString>(QStringLiteral("Nome já usado.")));
            QCOMPARE(error.fieldError(QStringLiteral("starts_at")),
                     std::optional<QString>(QStringLiteral("Data no passado.")));
        }
    }
};

// Runs the tests without a GUI application; the .moc include is needed because the Q_OBJECT class
// is defined in this .cpp file.
QTEST_GUILESS_MAIN(LeagueReposTest)
#include "tst_league_repos.moc"
