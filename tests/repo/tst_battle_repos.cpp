// The battle and mission reads over real HTTP (the history's list and summary too) against the fake back end: the
// addresses, the replies that decode and the ones that do not, and the ids that must never reach a path.
#include "app_services.h"
#include "core/api/custom_api_error.h"
#include "core/app_config.h"
#include "core/worker.h"
#include "fake_backend.h"
#include "match_script.h"
#include "models/api/battle.h"
#include "models/api/battle_summary.h"
#include "models/api/extra_missions.h"
#include "core/decode_error.h"
#include "models/record.h"
#include "repo/battle_repo.h"
#include "repo/mission_repo.h"
#include "test_support.h"
#include "wait.h"

#include <QTemporaryDir>
#include <QTest>

using namespace kestrova;
using namespace kestrova::testing;

// Each test function gets a new AppServices and a new back end from init and loses both in
// cleanup, so routes and recorded requests never carry from one test to the next; only the config
// directory and _page live as long as the test object.
class BattleReposTest : public QObject {
    Q_OBJECT
private:
    // Created once with the test object; its path goes to makeServices in every init, so all tests
    // use the same directory.
    QTemporaryDir _config;
    std::unique_ptr<FakeBackend> _backend;
    std::unique_ptr<AppServices> _services;
    // Context object handed to the repositories in the list and summary tests; it outlives every
    // repository made from it there.
    QObject _page;

    // QCOMPARE returns from its enclosing function on a mismatch, and this function must return a
    // reference, so the check sits in a void lambda: a count other than one is logged as a
    // failure, and the function then goes on to return the first recorded request.
    const RecordedRequest& only() const {
        [&] { QCOMPARE(_backend->requests().size(), 1); }();
        return _backend->requests().first();
    }

private Q_SLOTS:
    // Runs before every test: fresh services on the shared config path, then a back end with no
    // routes, started by startBackendForApi.
    void init() {
        _services = makeServices(_config.path());
        _backend = std::make_unique<FakeBackend>();
        startBackendForApi(*_backend);
    }
    // Runs after every test; drops the services first and the back end second.
    void cleanup() {
        _services.reset();
        _backend.reset();
    }

    // The match script sets our score to 80.5 and the opponent's to 12; the read must give the id
    // back and two scores with ours first.
    void retrieveReadsTheFinishedBattle() {
        auto script = std::make_shared<MatchScript>();
        script->me.score = 80.5;
        script->opponent.score = 12;
        installMatchRoutes(*_backend, script);
        BattleRepository battles(_services->api, nullptr);
        const Battle battle = testing::waitFor(battles.retrieve(QStringLiteral("b-7f3a")));
        QCOMPARE(battle.publicId(), QStringLiteral("b-7f3a"));
        QCOMPARE(battle.scores()->size(), std::size_t(2));
        // at(0) is the entry filled from script->me, so 80.5 here shows the two scores keep their
        // order.
        QCOMPARE(battle.scores()->at(0).json()["score"].get<double>(), 80.5);
        // The latest recorded request is the read; its path holds the id as given, between
        // /api/v1/battles/ and a trailing slash.
        QCOMPARE(_backend->requests().last().path, QStringLiteral("/api/v1/battles/b-7f3a/"));
    }

    // An empty id, or one that would climb the path, is no battle's address at all.
    void idsMakeOneAddress_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("path");  // empty: refused without a request
        // A plain id lands as one segment with the trailing slash added.
        QTest::newRow("plain") << "abc"
                               << "/api/v1/battles/abc/";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("dot dot") << ".."
                                 << "";
    }
    // The :id route is registered even for refused rows, so an empty request list there shows the
    // repository refused the id itself rather than finding no route.
    void idsMakeOneAddress() {
        QFETCH(QString, id);
        QFETCH(QString, path);
        _backend->on(QStringLiteral("GET"), QStringLiteral("/api/v1/battles/:id/"), [](const RecordedRequest&) {
            return FakeReply::json({{"public_id", "x"}});
        });
        BattleRepository battles(_services->api, nullptr);
        if (path.isEmpty()) {
            // The std::invalid_argument surfaces through waitFor from the awaited task.
            QVERIFY_THROWS_EXCEPTION(std::invalid_argument, testing::waitFor(battles.retrieve(id)));
            QVERIFY(_backend->requests().isEmpty());
            return;
        }
        testing::waitFor(battles.retrieve(id));
        QCOMPARE(_backend->requests().size(), 1);
        QCOMPARE(_backend->requests().first().path, path);
    }

    // A 404 with a detail body comes back as CustomApiError; then the route is registered again
    // with a JSON array, which the test expects to answer the second read, and a battle read from
    // an array is a DecodeError rather than an API error.
    void failedReadsArriveAsTheirErrors() {
        _backend->onJson(QStringLiteral("GET"), QStringLiteral("/api/v1/battles/:id/"), {{"detail", "Nada."}}, 404);
        BattleRepository battles(_services->api, nullptr);
        QVERIFY_THROWS_EXCEPTION(CustomApiError, testing::waitFor(battles.retrieve(QStringLiteral("b"))));
        _backend->onJson(QStringLiteral("GET"), QStringLiteral("/api/v1/battles/:id/"), Json::array());
        QVERIFY_THROWS_EXCEPTION(DecodeError, testing::waitFor(battles.retrieve(QStringLiteral("b"))));
    }

    void missionOffers_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<int>("missions");  // -1: a decode error
        QTest::addColumn<int>("lives");
        // An empty body and {} both give no missions and 3 lives, so 3 is what lives() yields when
        // the reply names none.
        QTest::newRow("no body") << QByteArray() << QByteArray("application/json") << 0 << 3;
        QTest::newRow("empty object") << QByteArray("{}") << QByteArray("application/json") << 0 << 3;
        // The multiplier arrives as the text "1.5" and the offer still decodes: one mission, 2
        // lives.
        QTest::newRow("an offer") << QByteArray(R"({"stake_coins":{"min":20,"max":100},"lives":2,)"
                                                R"("missions":[{"id":5,"name":"Vença","multiplier":"1.5"}]})")
                                  << QByteArray("application/json") << 1 << 2;
        // A JSON list is valid JSON but no offer object, so it fails to decode; the lives column
        // is unused in failing rows.
        QTest::newRow("a list") << QByteArray("[]") << QByteArray("application/json") << -1 << 0;
        // Text that is no JSON, sent as text/html, fails the same way.
        QTest::newRow("not JSON") << QByteArray("oops") << QByteArray("text/html") << -1 << 0;
    }
    // Serves the row's raw bytes with its content type on the mission route, whatever battle id is
    // asked for.
    void missionOffers() {
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, contentType);
        QFETCH(int, missions);
        QFETCH(int, lives);
        _backend->on(QStringLiteral("GET"), QStringLiteral("/api/v1/battles/:id/mission/"),
                     [body, contentType](const RecordedRequest&) { return FakeReply::text(body, 200, contentType); });
        MissionRepository repository(_services->api, nullptr, true);
        if (missions < 0) {
            QVERIFY_THROWS_EXCEPTION(DecodeError, testing::waitFor(repository.getMissions(QStringLiteral("b-1"))));
            return;
        }
        const ExtraMission offer = testing::waitFor(repository.getMissions(QStringLiteral("b-1")));
        // size() is cast to int to compare with the int column.
        QCOMPARE(int(offer.missions().size()), missions);
        QCOMPARE(offer.lives(), lives);
        // The mission path is the battle's path with mission/ appended.
        QCOMPARE(_backend->requests().last().path, QStringLiteral("/api/v1/battles/b-1/mission/"));
    }

    // No route is registered, and the null id must throw std::invalid_argument before any request
    // is recorded.
    void missionsOfNoBattleAreNotAsked() {
        MissionRepository repository(_services->api, nullptr, true);
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, testing::waitFor(repository.getMissions(QString())));
        QVERIFY(_backend->requests().isEmpty());
    }

    // --- the list and the summary of the history ---

    void listBattlesReadsTheFirstPageOnly() {
        // The page names 40 battles and a next link, but only its two results are returned.
        _backend->onJson(QStringLiteral("GET"), QStringLiteral("/api/v1/battles/"),
                         {{"count", 40},
                          {"next", "/api/v1/battles/?page=2"},
                          {"results", Json::array({{{"public_id", "b1"}, {"score", 150}}, {{"public_id", "b2"}}})}});
        // The repository is a temporary that lives to the end of the full expression, which covers
        // the whole waitFor.
        const std::vector<Battle> battles = testing::waitFor(BattleRepository(_services->api, &_page).list());
        QCOMPARE(battles.size(), std::size_t(2));
        QCOMPARE(battles[0].publicId(), QStringLiteral("b1"));
        // The integer score 150 reads back as the double 150.0; the second battle has no score and
        // still decodes.
        QCOMPARE(battles[0].score(), 150.0);
        // One request with no query shows the next link was not followed.
        QVERIFY(only().query.isEmpty());
    }

    // A page with a count but no results is a DecodeError, not an empty list.
    void listBattlesWithoutResultsIsADecodeError() {
        _backend->onJson(QStringLiteral("GET"), QStringLiteral("/api/v1/battles/"), {{"count", 0}});
        QVERIFY_THROWS_EXCEPTION(DecodeError, testing::waitFor(BattleRepository(_services->api, &_page).list()));
    }

    // A page this long is parsed and read on a worker: the same battles in the same order, and one
    // bad battle fails the list with the same error a read on the main thread gives.
    void longPagesReadLikeShortOnes_data() {
        QTest::addColumn<int>("bad");  // the battle whose score is text; -1: none
        QTest::newRow("every battle good") << -1;
        QTest::newRow("one bad in the middle") << 1500;
        QTest::newRow("the last one bad") << 2999;
    }
    void longPagesReadLikeShortOnes() {
        QFETCH(int, bad);
        Json results = Json::array();
        for (int i = 0; i < 3000; ++i) {
            // Each id is padded with x to 100 characters, e.g. i = 0 gives "batalha-0-" followed
            // by 90 x, so 3000 battles push the dumped page past kParseOnWorkerBytes.
            Json battle{{"public_id", QStringLiteral("batalha-%1-").arg(i).leftJustified(100, u'x').toStdString()},
                        {"score", i}};
            if (i == bad)
                battle["score"] = "muitos";
            results.push_back(std::move(battle));
        }
        const Json page{{"count", 3000}, {"next", nullptr}, {"results", results}};
        // Fails the test if the page is under the worker threshold, since the worker read would
        // then go untested.
        QVERIFY(page.dump().size() >= std::size_t(kParseOnWorkerBytes));
        _backend->onJson(QStringLiteral("GET"), QStringLiteral("/api/v1/battles/"), page);
        // For a bad row the expected message is taken from decoding the same results directly on
        // this thread, so no message text is written by hand.
        if (bad >= 0) {
            QString expected;
            try {
                recordsFromJson<Battle>(results);
            } catch (const DecodeError& error) {
                expected = error.message();
            }
            // The direct decode must fail too, or there is nothing to compare with.
            QVERIFY(!expected.isEmpty());
            try {
                testing::waitFor(BattleRepository(_services->api, &_page).list());
                QFAIL("a page with a bad battle was read");
            } catch (const DecodeError& error) {
                QCOMPARE(error.message(), expected);
            }
            return;
        }
        const std::vector<Battle> battles = testing::waitFor(BattleRepository(_services->api, &_page).list());
        QCOMPARE(battles.size(), std::size_t(3000));
        // Each id matches its source at the same index, so the order of all 3000 is kept.
        for (std::size_t i = 0; i < battles.size(); ++i)
            QCOMPARE(battles[i].publicId(), QString::fromStdString(results[i]["public_id"].get<std::string>()));
        // The last battle's score shows the page was read to its end.
        QCOMPARE(battles[2999].score(), 2999.0);
    }

    // The page is read straight from its text, short or long: what is no JSON page fails as it did
    // when the whole tree was read first, whatever battles its text holds.
    void pagesThatAreNoPagesFail_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QString>("error");
        // Every row but the last expects this message, whatever went wrong with the text.
        const QString notJson = QStringLiteral("The battles page is not a JSON object");
        const QString noList = QStringLiteral("The battles page has no results list");
        // The long page is written as raw bytes, 3000 battles with 100-x ids, so it too reaches
        // kParseOnWorkerBytes, as the assertion below checks.
        QByteArray page = "{\"count\":3000,\"results\":[";
        for (int i = 0; i < 3000; ++i)
            page += QByteArray(i == 0 ? "" : ",") + "{\"public_id\":\"" + QByteArray(100, 'x') + "\",\"score\":1}";
        page += "]}";
        QVERIFY(page.size() >= kParseOnWorkerBytes);
        // Valid JSON sent as text/plain is still refused as no JSON object, so the content type,
        // not only the text, decides.
        QTest::newRow("a page as plain text") << QByteArray("{\"results\":[]}") << QByteArray("text/plain") << notJson;
        QTest::newRow("a long page as HTML") << page << QByteArray("text/html") << notJson;
        // chopped(2) drops the closing "]}", leaving the long page unterminated.
        QTest::newRow("a long page cut short") << page.chopped(2) << QByteArray("application/json") << notJson;
        // mid after the first '[' gives the battles without the page's opening; prefixed with a
        // battle whose score is the text "um" and cut short, the body must still fail as no JSON
        // object, not as a bad battle.
        QTest::newRow("a long page with a bad battle, cut short")
            << "{\"results\":[{\"score\":\"um\"}," + page.mid(page.indexOf('[') + 1).chopped(2)
            << QByteArray("application/json") << notJson;
        // A bare list is refused with the same message as broken text.
        QTest::newRow("a list, not a page") << QByteArray("[]") << QByteArray("application/json") << notJson;
        QTest::newRow("an empty body") << QByteArray() << QByteArray("application/json") << notJson;
        // application/problem+json counts as JSON here, so the body is read and only its results
        // field is wrong.
        QTest::newRow("results that are no list")
            << QByteArray("{\"results\":{}}") << QByteArray("application/problem+json") << noList;
    }
    // The reply lambda captures body and contentType by reference; both outlive the waitFor that
    // calls it.
    void pagesThatAreNoPagesFail() {
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, contentType);
        QFETCH(QString, error);
        _backend->on(QStringLiteral("GET"), QStringLiteral("/api/v1/battles/"),
                     [&](const RecordedRequest&) { return FakeReply::text(body, 200, contentType); });
        try {
            testing::waitFor(BattleRepository(_services->api, &_page).list());
            QFAIL("a reply that is no page was read");
        } catch (const DecodeError& failure) {
            QCOMPARE(failure.message(), error);
        }
    }

    // The summary is read before the presenter exists; then, with the presenter in scope, a 403 on
    // the list must be presented exactly once.
    void summaryAndFailuresShowTheSnackBar() {
        _backend->onJson(QStringLiteral("GET"), QStringLiteral("/api/v1/battles/summary/"),
                         {{"battles_count", 3}, {"victories", 2}, {"score", 10.5}, {"win_rate", 66.67}});
        const BattleSummary summary = testing::waitFor(BattleRepository(_services->api, &_page).getSummary());
        QCOMPARE(summary.winRate(), 66.67);
        QCOMPARE(summary.battlesCount(), 3);

        RecordingErrorPresenter presenter;
        _backend->onJson(QStringLiteral("GET"), QStringLiteral("/api/v1/battles/"), {{"detail", "Sem acesso."}}, 403);
        const CustomApiError error = failureOf(BattleRepository(_services->api, &_page).list());
        // The message is fixed text for a 403, not the body's detail.
        QCOMPARE(error.message, QStringLiteral("Você não tem permissão para esta ação"));
        QCOMPARE(presenter.presented.size(), 1);
    }
};

// Runs every private slot as a test, with init and cleanup around each.
QTEST_MAIN(BattleReposTest)
#include "tst_battle_repos.moc"
