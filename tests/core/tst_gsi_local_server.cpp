// The Counter-Strike 2 game-state server over real HTTP: recorded game documents posted to it
// become "sendScore" frames by the scoring rules; requests it must not score (wrong token, other
// paths and methods, a browser's, bad bodies, counts the game cannot have, another player's,
// warm-up) send nothing and are still answered; a flood of posts makes no more frames than the
// game could.
#include "core/services/client_frames.h"
#include "game/gsi_local_server.h"
#include "core/services/web_socket_manager.h"
#include "fake_backend.h"
#include "hostile_peers.h"
#include "manual_clock.h"
#include "test_support.h"
#include "wait.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTcpServer>
#include <QTest>

#include <atomic>
#include <chrono>
#include <limits>
#include <memory>
#include <optional>
#include <thread>

using namespace kestrova;
using namespace kestrova::testing;

namespace {

const QString kToken = QStringLiteral("0b7f9c3e-2d4a-4f61-8e5b-9a1c3d7e5f20");
const QString kMatch = QStringLiteral("match-77");

// A document from tests/fixtures/cs2, carrying `token` (none: no "auth" at all).
Json gameState(const QString& name, const std::optional<QString>& token = kToken) {
    QFile file(sourceDir() + QStringLiteral("/tests/fixtures/cs2/") + name + QStringLiteral(".json"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("Fixture missing: %s", qPrintable(file.fileName()));
    Json document = Json::parse(file.readAll().toStdString());
    if (token)
        document["auth"]["token"] = token->toStdString();
    else
        document.erase("auth");
    return document;
}

Json withKills(Json document, int kills, int assists = 0) {
    document["player"]["match_stats"]["kills"] = kills;
    document["player"]["match_stats"]["assists"] = assists;
    return document;
}

QString frame(qint64 score) {
    return clientFrames::sendScore(score, kMatch);
}

}  // namespace

class GsiLocalServerTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<GsiLocalServer> _server;
    QStringList _frames;
    QNetworkAccessManager _network;

    // The status of one request to the server; every request is answered.
    int send(const QByteArray& method, const QByteArray& body, const QString& path = QStringLiteral("/gsi"),
             const QList<QPair<QByteArray, QByteArray>>& headers = {}) {
        QNetworkRequest request(QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(_server->port()).arg(path)));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
        for (const auto& [name, value] : headers)
            request.setRawHeader(name, value);
        QNetworkReply* reply = _network.sendCustomRequest(request, method, body);
        if (!QTest::qWaitFor([reply] { return reply->isFinished(); }, kBackstopMs))
            qFatal("no reply");
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QByteArray answer = reply->readAll();
        if (status == 200 && !answer.isEmpty())
            qFatal("the game's posts are answered with an empty body");
        reply->deleteLater();
        return status;
    }

    int post(const Json& document) { return send("POST", QByteArray::fromStdString(document.dump())); }

    // A server whose frames land in `_frames`, paced by `clock`.
    bool startCounting(ManualClock& clock) {
        _server = std::make_unique<GsiLocalServer>(
            0, kToken, kMatch, [this](const QString& frame) { _frames.append(frame); }, nullptr,
            LoopbackHttpServer::Limits{}, clock);
        return _server->start();
    }

private Q_SLOTS:
    void init() {
        _frames.clear();
        _server = std::make_unique<GsiLocalServer>(0, kToken, kMatch,
                                                   [this](const QString& frame) { _frames.append(frame); });
        QVERIFY(_server->start());
    }
    void cleanup() { _server.reset(); }

    void aRecordedLiveRoundScoresTheKillThenTheRoundWin() {
        QCOMPARE(post(gameState(QStringLiteral("aon4o-live-kill-bomb-planted"))), 200);
        QTRY_COMPARE(_frames, QStringList{frame(5)});
        QCOMPARE(post(gameState(QStringLiteral("aon4o-round-over-previously-added"))), 200);
        QTRY_COMPARE(_frames, (QStringList{frame(5), frame(7)}));
        QCOMPARE(_frames.first(), QStringLiteral(R"({"action":"sendScore","score":5,"match_id":"match-77"})"));
    }

    void killsAndAssistsScoreTheirRiseOnly() {
        const Json live = gameState(QStringLiteral("aon4o-live-kill-bomb-planted"));
        post(withKills(live, 3));
        post(withKills(live, 5, 1));
        post(withKills(live, 5, 1));
        post(withKills(live, 0, 0));
        post(withKills(live, 1, 0));
        QTRY_COMPARE(_frames, (QStringList{frame(15), frame(27), frame(32)}));
    }

    void anotherPlayersDocumentScoresNoKillsButTheTeamsRound() {
        // The captures come from two machines: the linked account names the player of ours.
        _server->setPlayerSteamId(QStringLiteral("11111111111111111"));
        // The real spectator capture: someone else's block, the player's team not yet known.
        post(gameState(QStringLiteral("csgogsi-test-spectator-allplayers-semisynthetic")));
        post(gameState(QStringLiteral("spectating-teammate-round-won")));
        QVERIFY(_frames.isEmpty());
        // Once the player's own post told the team, a teammate's view still brings the round.
        post(gameState(QStringLiteral("aon4o-live-kill-bomb-planted")));
        post(gameState(QStringLiteral("spectating-teammate-round-won")));
        QTRY_COMPARE(_frames, (QStringList{frame(5), frame(7)}));
    }

    void aRoundWinCountsOncePerRound() {
        post(gameState(QStringLiteral("aon4o-live-kill-bomb-planted")));
        const Json over = gameState(QStringLiteral("aon4o-round-over-previously-added"));
        post(over);
        post(over);
        post(over);
        Json lost = over;
        lost["map"]["round"] = 2;
        lost["round"]["win_team"] = "T";
        post(lost);
        Json next = over;
        next["map"]["round"] = 3;
        post(next);
        QTRY_COMPARE(_frames, (QStringList{frame(5), frame(7), frame(9)}));
    }

    void gameOverScoresTheResultOnce_data() {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<int>("kills");
        QTest::addColumn<QStringList>("frames");
        // Before it, the player's live post scored one kill: 5.
        QTest::newRow("draw") << QStringLiteral("own-gameover-draw") << 1 << QStringList{frame(5), frame(30)};
        // The win's post also ends its last round, won: 2 more.
        QTest::newRow("win") << QStringLiteral("own-gameover-win") << 1 << QStringList{frame(5), frame(57)};
        QTest::newRow("loss") << QStringLiteral("own-gameover-loss") << 1 << QStringList{frame(5)};
        QTest::newRow("loss with a last kill")
            << QStringLiteral("own-gameover-loss") << 2 << QStringList{frame(5), frame(10)};
        QTest::newRow("win with a last kill")
            << QStringLiteral("own-gameover-win") << 2 << QStringList{frame(5), frame(62)};
    }
    void gameOverScoresTheResultOnce() {
        QFETCH(QString, fixture);
        QFETCH(int, kills);
        QFETCH(QStringList, frames);
        post(gameState(QStringLiteral("aon4o-live-kill-bomb-planted")));
        const Json gameOver = withKills(gameState(fixture), kills);
        post(gameOver);
        // Nothing after the game over counts.
        post(gameOver);
        post(withKills(gameState(QStringLiteral("aon4o-live-kill-bomb-planted")), 9));
        QTRY_COMPARE(_frames, frames);
    }

    void gameOverBeforeTheTeamIsKnownWaitsForIt() {
        Json anonymous = gameState(QStringLiteral("own-gameover-win"));
        anonymous["player"]["steamid"] = "33333333333333333";
        post(anonymous);
        QVERIFY(_frames.isEmpty());
        post(gameState(QStringLiteral("own-gameover-win")));
        QTRY_COMPARE(_frames, (QStringList{frame(5 + 2 + 50)}));
    }

    void postsItMustNotScoreSendNothing_data() {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("origin");
        QTest::addColumn<int>("status");
        const Json live = gameState(QStringLiteral("aon4o-live-kill-bomb-planted"));
        const auto text = [](const Json& document) { return QByteArray::fromStdString(document.dump()); };
        const QString gsi = QStringLiteral("/gsi");
        QTest::newRow("wrong token") << QByteArray("POST") << gsi
                                     << text(gameState(QStringLiteral("aon4o-live-kill-bomb-planted"),
                                                       QStringLiteral("CCWJu64ZV3JHDT8hZc")))
                                     << QByteArray() << 200;
        QTest::newRow("token one character short")
            << QByteArray("POST") << gsi
            << text(gameState(QStringLiteral("aon4o-live-kill-bomb-planted"), kToken.chopped(1))) << QByteArray()
            << 200;
        QTest::newRow("no token") << QByteArray("POST") << gsi
                                  << text(gameState(QStringLiteral("aon4o-live-kill-bomb-planted"), std::nullopt))
                                  << QByteArray() << 200;
        Json numeric = live;
        numeric["auth"]["token"] = 12345;
        QTest::newRow("token not text") << QByteArray("POST") << gsi << text(numeric) << QByteArray() << 200;
        QTest::newRow("GET") << QByteArray("GET") << gsi << QByteArray() << QByteArray() << 404;
        QTest::newRow("PUT") << QByteArray("PUT") << gsi << text(live) << QByteArray() << 404;
        QTest::newRow("other path") << QByteArray("POST") << QStringLiteral("/gsi/x") << text(live) << QByteArray()
                                    << 404;
        QTest::newRow("query does not matter, Origin does") << QByteArray("POST") << QStringLiteral("/gsi?from=page")
                                                            << text(live) << QByteArray("http://evil.example") << 403;
        QTest::newRow("bad JSON") << QByteArray("POST") << gsi << QByteArray("{\"map\": ") << QByteArray() << 200;
        QTest::newRow("bad UTF-8") << QByteArray("POST") << gsi << QByteArray("{\"auth\":{\"token\":\"\xff\xfe\"}}")
                                   << QByteArray() << 200;
        QTest::newRow("a list") << QByteArray("POST") << gsi << QByteArray("[1,2]") << QByteArray() << 200;
        QTest::newRow("warm-up") << QByteArray("POST") << gsi << text(gameState(QStringLiteral("aon4o-warmup")))
                                 << QByteArray() << 200;
        QTest::newRow("menu") << QByteArray("POST") << gsi << text(gameState(QStringLiteral("aon4o-menu")))
                              << QByteArray() << 200;
    }
    void postsItMustNotScoreSendNothing() {
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, origin);
        QFETCH(int, status);
        QList<QPair<QByteArray, QByteArray>> headers;
        if (!origin.isEmpty())
            headers.append({"Origin", origin});
        QCOMPARE(send(method, body, path, headers), status);
        QVERIFY(_frames.isEmpty());
        QCOMPARE(_server->score(), 0);
        // The query string alone does not stop a post.
        QCOMPARE(
            send("POST", QByteArray::fromStdString(gameState(QStringLiteral("aon4o-live-kill-bomb-planted")).dump()),
                 QStringLiteral("/gsi?x=1")),
            200);
        QTRY_COMPARE(_frames, QStringList{frame(5)});
    }

    void aPostThatCannotBeReadChangesNothing_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QByteArray>("value");
        QTest::newRow("assists as text") << QStringLiteral("assists") << QByteArray("\"2\"");
        QTest::newRow("kills as a fraction") << QStringLiteral("kills") << QByteArray("4.5");
        QTest::newRow("kills beyond the game's counts") << QStringLiteral("kills") << QByteArray("99999999999999");
        QTest::newRow("kills at the 32-bit floor") << QStringLiteral("kills") << QByteArray("-2147483648");
        QTest::newRow("kills at the 32-bit top") << QStringLiteral("kills") << QByteArray("2147483647");
        QTest::newRow("kills past any match") << QStringLiteral("kills") << QByteArray("1001");
        QTest::newRow("assists below zero") << QStringLiteral("assists") << QByteArray("-1");
        QTest::newRow("team as a number") << QStringLiteral("team") << QByteArray("3");
    }
    void aPostThatCannotBeReadChangesNothing() {
        QFETCH(QString, field);
        QFETCH(QByteArray, value);
        LogCapture log;
        Json bad = withKills(gameState(QStringLiteral("aon4o-live-kill-bomb-planted")), 4, 1);
        const Json parsed = Json::parse(value.toStdString());
        if (field == u"team")
            bad["player"]["team"] = parsed;
        else
            bad["player"]["match_stats"][field.toStdString()] = parsed;
        QCOMPARE(post(bad), 200);
        QVERIFY(_frames.isEmpty());
        QVERIFY(log.containsText(QStringLiteral("Erro ao processar payload GSI: ")));
        // The kills of the bad post were not kept: the same kills score in full later.
        post(withKills(gameState(QStringLiteral("aon4o-live-kill-bomb-planted")), 4, 1));
        QTRY_COMPARE(_frames, QStringList{frame(22)});
    }

    // A number no double holds: too large, the post is not JSON at all (as the JSON reader has it);
    // too small, it is 0 and the post counts.
    void numbersNoDoubleHolds_data() {
        QTest::addColumn<QByteArray>("number");
        QTest::addColumn<bool>("read");
        const QByteArray zeros(400, '0');
        QTest::newRow("large, by its exponent") << QByteArray("1e999") << false;
        QTest::newRow("large, by its digits") << "1" + zeros << false;
        QTest::newRow("large, a fraction with an exponent") << QByteArray("0.001e312") << false;
        QTest::newRow("large, though its exponent is negative") << "1" + zeros + "e-5" << false;
        QTest::newRow("large and negative") << QByteArray("-1E+999") << false;
        QTest::newRow("the largest double") << QByteArray("1.7976931348623157e308") << true;
        QTest::newRow("small, by its exponent") << QByteArray("1e-999") << true;
        QTest::newRow("small, though its exponent is positive") << "0." + zeros + "1e5" << true;
    }
    void numbersNoDoubleHolds() {
        QFETCH(QByteArray, number);
        QFETCH(bool, read);
        LogCapture log;
        Json document = withKills(gameState(QStringLiteral("aon4o-live-kill-bomb-planted")), 4);
        document["previously"]["odd"] = "number here";
        QByteArray body = QByteArray::fromStdString(document.dump());
        body.replace("\"number here\"", number);
        QCOMPARE(send("POST", body), 200);
        QTRY_COMPARE(_frames, read ? QStringList{frame(20)} : QStringList());
        QCOMPARE(log.containsText(QStringLiteral("Erro ao processar payload GSI: ")), !read);
    }

    // The game's counts start at 0: a count far below then far above scores nothing.
    void countsTheGameCannotHaveScoreNothing() {
        LogCapture log;
        const Json live = gameState(QStringLiteral("aon4o-live-kill-bomb-planted"));
        post(withKills(live, std::numeric_limits<int>::min()));
        post(withKills(live, std::numeric_limits<int>::max()));
        Json round = gameState(QStringLiteral("aon4o-round-over-previously-added"));
        round["map"]["round"] = -7;
        post(round);
        Json gameOver = gameState(QStringLiteral("own-gameover-win"));
        gameOver["map"]["team_ct"]["score"] = 100000;
        post(gameOver);
        QVERIFY(_frames.isEmpty());
        QCOMPARE(_server->score(), 0);
        QCOMPARE(log.lines().filter(QStringLiteral("Erro ao processar payload GSI: ")).size(), 4);
    }

    // Once the battle knows the player's Steam id (the linked account's, or else the first post's),
    // a post about anyone else, whatever it claims, scores no kills.
    void postsAboutAnotherPlayerCountAsASpectators_data() {
        using Posts = QList<QPair<QString, int>>;  // whose post (provider and player alike), its kills
        QTest::addColumn<QString>("linked");
        QTest::addColumn<Posts>("posts");
        QTest::addColumn<QStringList>("frames");
        const QString me = QStringLiteral("11111111111111111");
        const QString other = QStringLiteral("76561190000000099");
        QTest::newRow("the first post names the player")
            << QString() << Posts{{me, 1}, {other, 13}, {me, 2}} << QStringList{frame(5), frame(10)};
        QTest::newRow("the linked account names the player")
            << me << Posts{{other, 13}, {me, 1}, {me, 2}} << QStringList{frame(5), frame(10)};
        QTest::newRow("the linked account is the other")
            << other << Posts{{me, 1}, {other, 13}} << QStringList{frame(65)};
    }
    void postsAboutAnotherPlayerCountAsASpectators() {
        using Posts = QList<QPair<QString, int>>;
        QFETCH(QString, linked);
        QFETCH(Posts, posts);
        QFETCH(QStringList, frames);
        _server->setPlayerSteamId(linked);
        for (const auto& [steamId, kills] : posts) {
            Json document = withKills(gameState(QStringLiteral("aon4o-live-kill-bomb-planted")), kills);
            document["provider"]["steamid"] = steamId.toStdString();
            document["player"]["steamid"] = steamId.toStdString();
            post(document);
        }
        QTRY_COMPARE(_frames, frames);
    }

    // Posts piled up as fast as a program can write them make frames at the game's pace: a burst,
    // then one a tenth of a second carrying the running total; nothing is lost at the end.
    void aFloodOfPostsMakesNoMoreFramesThanTheGameCould() {
        ManualClock clock;
        QVERIFY(startCounting(clock));
        const Json live = gameState(QStringLiteral("aon4o-live-kill-bomb-planted"));
        RawHttpPeer flood(quint16(_server->port()));
        constexpr int kPosts = 200;
        QByteArray posts;
        for (int kills = 1; kills <= kPosts; ++kills)
            posts += rawPost("/gsi", QByteArray::fromStdString(withKills(live, kills).dump()));
        flood.write(posts);
        for (int i = 0; i < kPosts; ++i)
            QCOMPARE(flood.read().status, 200);
        // The totals cross from the server's thread.
        QTRY_COMPARE(_server->score(), 5 * kPosts);
        QCOMPARE(_frames.size(), GsiLocalServer::kFrameBurst);
        clock.advance(GsiLocalServer::kFrameInterval);
        QCOMPARE(_frames.size(), GsiLocalServer::kFrameBurst + 1);
        QCOMPARE(_frames.last(), frame(5 * kPosts));
        clock.advance(10 * GsiLocalServer::kFrameInterval);
        QCOMPARE(_frames.size(), GsiLocalServer::kFrameBurst + 1);
        _server.reset();
    }

    // A server stopped with its frames spent starts again with its whole allowance.
    void aServerStartedAgainSendsAtOnce() {
        ManualClock clock;
        QVERIFY(startCounting(clock));
        const Json live = gameState(QStringLiteral("aon4o-live-kill-bomb-planted"));
        {
            RawHttpPeer game(quint16(_server->port()));
            for (int kills = 1; kills <= GsiLocalServer::kFrameBurst; ++kills) {
                game.write(rawPost("/gsi", QByteArray::fromStdString(withKills(live, kills).dump())));
                QCOMPARE(game.read().status, 200);
            }
            QTRY_COMPARE(_frames.size(), GsiLocalServer::kFrameBurst);
        }
        _server->stop();
        QVERIFY(_server->start());
        RawHttpPeer game(quint16(_server->port()));
        game.write(rawPost("/gsi", QByteArray::fromStdString(withKills(live, 50).dump())));
        QCOMPARE(game.read().status, 200);
        QTRY_COMPARE(_frames.size(), GsiLocalServer::kFrameBurst + 1);
        _server.reset();
    }

    // Another program opening connections as fast as it can, silent or with heads that never
    // end, while the game posts: every post is answered and scored, whether the game opens a
    // connection for each or keeps one.
    void aFloodOfConnectionsLosesNoPost_data() {
        QTest::addColumn<QByteArray>("floodSends");
        QTest::addColumn<bool>("kept");
        QTest::newRow("silent, a connection a post") << QByteArray() << false;
        QTest::newRow("endless heads, one kept connection") << QByteArray("POST /gsi HTTP/1.1\r\n") << true;
    }
    void aFloodOfConnectionsLosesNoPost() {
        QFETCH(QByteArray, floodSends);
        QFETCH(bool, kept);
        const auto port = quint16(_server->port());
        ConnectionFlood flood(port, 64, floodSends);
        QTRY_VERIFY(flood.opened() > 100);
        constexpr int kPosts = 40;
        const Json live = gameState(QStringLiteral("aon4o-live-kill-bomb-planted"));
        QList<QByteArray> posts;
        for (int kills = 1; kills <= kPosts; ++kills)
            posts.append(rawPost("/gsi", QByteArray::fromStdString(withKills(live, kills).dump())));
        QList<int> statuses;
        std::atomic<bool> done = false;
        const int openedBefore = flood.opened();
        std::thread game([&] {
            std::optional<BlockingHttpPeer> keptPeer;
            for (qsizetype i = 0; i < posts.size(); ++i) {
                // The last post waits for more newcomers than places: the flood goes on all along,
                // however fast the server answers the posts before it.
                const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kBackstopMs);
                while (i + 1 == posts.size() && flood.opened() - openedBefore <= 16 &&
                       std::chrono::steady_clock::now() < until)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                if (!kept || !keptPeer)
                    keptPeer.emplace(port);
                statuses.append(keptPeer->exchange(posts[i]).status);
            }
            done = true;
        });
        const bool finished = QTest::qWaitFor([&] { return done.load(); }, kBackstopMs);
        game.join();
        QVERIFY(finished);
        QCOMPARE(statuses, QList<int>(kPosts, 200));
        QTRY_COMPARE(_server->score(), 5 * kPosts);
        // The flood went on all along: more newcomers than places.
        QVERIFY(flood.opened() - openedBefore > 16);
    }

    // The game never waits for the window: while the thread that made the server is busy and
    // runs no event, a post from another thread is answered; its total reaches the window after.
    void aPostIsAnsweredWhileTheWindowIsBusy() {
        const auto port = quint16(_server->port());
        const QByteArray post =
            rawPost("/gsi", QByteArray::fromStdString(gameState(QStringLiteral("aon4o-live-kill-bomb-planted")).dump()));
        std::atomic<int> status = -1;
        std::thread game([&] {
            BlockingHttpPeer peer(port);
            status = peer.exchange(post).status;
        });
        // Busy, as a long frame would be, until the game has its answer (or the backstop).
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kBackstopMs);
        while (status.load() < 0 && std::chrono::steady_clock::now() < until)
            std::this_thread::yield();
        game.join();
        QCOMPARE(status.load(), 200);
        QVERIFY(_frames.isEmpty());
        QCOMPARE(_server->score(), 0);
        QTRY_COMPARE(_frames, QStringList{frame(5)});
        QCOMPARE(_server->score(), 5);
    }

    // The game may close its side once the post is out; it still gets its answer, and the post
    // still counts.
    void aPostFollowedByAHalfCloseIsAnswered() {
        RawHttpPeer game(quint16(_server->port()));
        game.write(rawPost(
            "/gsi", QByteArray::fromStdString(gameState(QStringLiteral("aon4o-live-kill-bomb-planted")).dump())));
        game.halfClose();
        QCOMPARE(game.read().status, 200);
        QTRY_COMPARE(_frames, QStringList{frame(5)});
    }

    void theTokenNeverReachesTheLog() {
        LogCapture log;
        send("POST", QByteArray("{\"auth\":{\"token\":\"") + kToken.toUtf8() + "\"},\"map\":{\"phase\":7}}");
        QVERIFY(log.containsText(QStringLiteral("Erro ao processar payload GSI: ")));
        QVERIFY(!log.containsText(kToken));
    }

    void withoutATokenItDoesNotStart() {
        LogCapture log;
        GsiLocalServer server(0, QString(), kMatch, [this](const QString& frame) { _frames.append(frame); });
        QVERIFY(!server.start());
        QVERIFY(!server.isListening());
        QVERIFY(log.containsText(QStringLiteral("não foi iniciado")));
    }

    void aTakenPortFailsToStart() {
        QTcpServer holder;
        QVERIFY(holder.listen(QHostAddress::LocalHost, 0));
        LogCapture log;
        GsiLocalServer server(holder.serverPort(), kToken, kMatch, [](const QString&) {});
        QVERIFY(!server.start());
        QVERIFY(log.contains(QStringLiteral("CRÍTICO: A porta %1 reservada para o GSI está ocupada por outro app!")
                                 .arg(holder.serverPort())));
    }

    void postsReachTheBackEndAsScoreFramesThroughTheLink() {
        FakeBackend backend;
        backend.start();
        ManualClock clock;  // no heartbeat in between
        WebSocketManager link(backend.webSocketUrl(), clock);
        testing::waitFor(link.connect(QStringLiteral("session-token")));
        QCOMPARE(link.status(), ConnectionStatus::connected);
        _server = std::make_unique<GsiLocalServer>(0, kToken, kMatch, link);
        QVERIFY(_server->start());

        post(gameState(QStringLiteral("aon4o-warmup")));
        post(gameState(QStringLiteral("aon4o-live-kill-bomb-planted")));
        post(gameState(QStringLiteral("aon4o-round-over-previously-added")));
        post(gameState(QStringLiteral("aon4o-round-over-previously-added")));
        post(gameState(QStringLiteral("own-gameover-win")));
        const QStringList expected{QStringLiteral(R"({"action":"sendScore","score":5,"match_id":"match-77"})"),
                                   QStringLiteral(R"({"action":"sendScore","score":7,"match_id":"match-77"})"),
                                   QStringLiteral(R"({"action":"sendScore","score":59,"match_id":"match-77"})")};
        QTRY_COMPARE(backend.receivedFrames(), expected);
        _server.reset();
        link.disconnect();
    }

    void stopFreesThePortAtOnce() {
        const int port = _server->port();
        _server->stop();
        QVERIFY(!_server->isListening());
        QTcpServer other;
        QVERIFY(other.listen(QHostAddress::LocalHost, quint16(port)));
        other.close();
        // Stopping again, or a server that never started, does nothing.
        _server->stop();
        GsiLocalServer never(0, kToken, kMatch, [](const QString&) {});
        never.stop();
    }
};

QTEST_GUILESS_MAIN(GsiLocalServerTest)
#include "tst_gsi_local_server.moc"
