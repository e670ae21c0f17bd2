// The reader of the game client's live-data service, over real TLS against the fake live client:
// the document decoded, the pinned root trusted for its address alone, no token ever sent, and
// each way a read fails.
#include "app_services.h"
#include "backstop.h"
#include "core/api/custom_api_error.h"
#include "core/app_config.h"
#include "core/decode_error.h"
#include "fake_backend.h"
#include "fake_live_client.h"
#include "models/lol_game_data.h"
#include "repo/api_client_factory.h"
#include "repo/league_client_api_repo.h"
#include "test_authority.h"
#include "test_support.h"
#include "wait.h"

#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace kestrova;
using namespace kestrova::testing;
using namespace std::chrono_literals;

namespace {

const QString kDocument = QStringLiteral("mingwei-1121-practicetool-vs-bot-objectives-2288s.json");

}  // namespace

class LeagueClientApiRepoTest : public QObject {
    Q_OBJECT
private:
    QTemporaryDir _config;
    std::unique_ptr<AppServices> _services;

    ApiClientFactory& api() const { return _services->api; }
    LeagueClientApiRepository repository() const { return LeagueClientApiRepository(api(), nullptr); }

private Q_SLOTS:
    void init() {
        _services = makeServices(_config.path());
        // A stored session: its token must never reach the game client.
        testing::waitFor(credentialsOf(*_services).write(QStringLiteral("token"), QStringLiteral("abc123")));
    }
    void cleanup() { _services.reset(); }

    void readsTheWholeDocument() {
        FakeLiveClient game(FakeLiveClient::currentFixture(kDocument));
        api().setLiveClientTrust(game.trust());
        const LOLGameData data = testing::waitFor(repository().getAccount());
        QCOMPARE(data.activePlayer().summonerName(), QStringLiteral("LugnutsK"));
        QCOMPARE(data.allPlayers().size(), 2u);
        QCOMPARE(data.events().value(u"Events")->size(), 47u);
        QCOMPARE(data.gameData().gameTime(), std::optional<double>(2287.94921875));

        QCOMPARE(game.reads(), 1);
        const QByteArray request = game.server().requests().first();
        QVERIFY(request.startsWith("GET /liveclientdata/allgamedata HTTP/1.1\r\n"));
        QVERIFY(!request.toLower().contains("authorization"));
        QVERIFY(!request.contains("abc123"));
    }

    // A leaf that does not chain to the pinned root: someone else listening on the port.
    void aLeafOfAnotherRootIsRefused() {
        FakeLiveClient game(FakeLiveClient::currentFixture(kDocument));
        const TestAuthority stranger(QStringLiteral("Someone Else"));
        const TestAuthority::Leaf leaf = stranger.issue(QStringLiteral("rclient"));
        game.server().useCertificate(leaf.certificate, leaf.key);
        api().setLiveClientTrust(game.trust());
        QCOMPARE(failureOf(repository().getAccount()).message, QStringLiteral("Certificado inválido"));
        QCOMPARE(game.reads(), 0);
    }

    // The pinned root stands for the game client's address only: elsewhere (here the back end's)
    // the system's trust decides, which does not know it.
    void thePinnedRootMeansNothingForAnotherHost() {
        FakeLiveClient game(FakeLiveClient::currentFixture(kDocument));
        FakeLiveClient elsewhere(FakeLiveClient::currentFixture(kDocument));
        // The root of `elsewhere`, pinned for the game client's address.
        const ApiClientFactory::LiveClientTrust pinned{game.baseUrl(), {elsewhere.root()}};
        api().setLiveClientTrust(pinned);
        const AppConfig before = AppConfig::current();
        const auto restore = qScopeGuard([&before] { AppConfig::override(before); });
        AppConfig config = before;
        config.apiBaseUrl = elsewhere.baseUrl();
        AppConfig::override(config);

        auto client = testing::waitFor(api().getClient(ApiClientFactory::backEndUrl(), nullptr, false));
        try {
            testing::waitFor(client->get(QStringLiteral("/x/")));
            QFAIL("a root pinned for the game client must not vouch for another host");
        } catch (const TransportError& error) {
            QCOMPARE(toCustomApiError(error).message, QStringLiteral("Certificado inválido"));
        }
        QCOMPARE(elsewhere.reads(), 0);
    }

    void failures_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::newRow("not found") << 404 << QStringLiteral("Não encontrado");
        QTest::newRow("server error") << 503 << QStringLiteral("Ops, tivemos um erro");
    }
    void failures() {
        QFETCH(int, status);
        QFETCH(QString, message);
        FakeLiveClient game(Json{{"errorCode", "RESOURCE_NOT_FOUND"}});
        game.setStatus(status);
        api().setLiveClientTrust(game.trust());
        QCOMPARE(failureOf(repository().getAccount()).message, message);
    }

    void noGameRunning() {
        api().setLiveClientTrust(FakeLiveClient::noGameRunning());
        QCOMPARE(failureOf(repository().getAccount()).message, QStringLiteral("Erro de conexão"));
    }

    // The battle's poll: nobody at the game client's address is no game, not a failure; a game
    // client that answers gives its document; one that fails otherwise still fails.
    void theRunningGameIsNoneWhileNobodyListens() {
        api().setLiveClientTrust(FakeLiveClient::noGameRunning());
        QVERIFY(!testing::waitFor(repository().runningGame()));

        FakeLiveClient game(FakeLiveClient::currentFixture(kDocument));
        api().setLiveClientTrust(game.trust());
        const std::optional<LOLGameData> data = testing::waitFor(repository().runningGame());
        QVERIFY(data);
        QCOMPARE(data->activePlayer().summonerName(), QStringLiteral("LugnutsK"));

        game.setStatus(503);
        QVERIFY_THROWS_EXCEPTION(CustomApiError, testing::waitFor(repository().runningGame()));
    }

    // A game client that takes the request and never answers: connected, the answer is late.
    void timeOut() {
        FakeLiveClient game(FakeLiveClient::currentFixture(kDocument));
        game.server().setHoldReplies(true);
        api().setLiveClientTrust(game.trust());
        api().setTimeouts(300ms, 300ms);
        QCOMPARE(failureOf(repository().getAccount()).message, QStringLiteral("Tempo máximo excedido"));
    }

    // Over TLS, a game client that answers after the connect time-out: the answer is taken.
    void aLateAnswerIsAnAnswer() {
        FakeLiveClient game(FakeLiveClient::currentFixture(kDocument));
        game.server().setHoldReplies(true);
        api().setLiveClientTrust(game.trust());
        api().setTimeouts(300ms, std::chrono::milliseconds(testing::kBackstopMs));
        QTimer::singleShot(900ms, &game.server(), [&game] { game.server().releaseHeld(); });
        QCOMPARE(testing::waitFor(repository().getAccount()).activePlayer().summonerName(), QStringLiteral("LugnutsK"));
    }

    void documentsThatDoNotDecode_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("no active player") << QByteArray(R"({"allPlayers": [], "events": {}, "gameData": {}})");
        QTest::newRow("summoner name not text")
            << QByteArray(R"({"activePlayer": {"summonerName": 7, "currentGold": 1}, "allPlayers": [],
                              "events": {}, "gameData": {}})");
        QTest::newRow("a list") << QByteArray("[]");
        QTest::newRow("not JSON") << QByteArray("<html>loading</html>");
        QTest::newRow("recorded before player ids") << QByteArray();
    }
    void documentsThatDoNotDecode() {
        QFETCH(QByteArray, body);
        FakeLiveClient game;
        if (body.isEmpty())
            game.setDocument(FakeLiveClient::fixture(kDocument));
        else
            game.server().setReplyBody(body);
        api().setLiveClientTrust(game.trust());
        QVERIFY_THROWS_EXCEPTION(DecodeError, testing::waitFor(repository().getAccount()));
    }
};

QTEST_GUILESS_MAIN(LeagueClientApiRepoTest)
#include "tst_league_client_api_repo.moc"
