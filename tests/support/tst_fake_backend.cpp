// The fake back end is the peer of most tests; its stalls and records must behave as promised.
#include "backstop.h"
#include "core/json.h"
#include "core/services/web_socket_manager.h"
#include "demo_battles.h"
#include "fake_backend.h"
#include "manual_clock.h"
#include "match_script.h"
#include "test_support.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QWebSocket>

#include <algorithm>
#include <cmath>

using namespace kestrova;
using namespace kestrova::testing;

class FakeBackendTest : public QObject {
    Q_OBJECT
private:
    // One access manager serves the helpers and the direct requests in every test of this object.
    QNetworkAccessManager _network;

    // Adds the "Token" authorization header only when a token is given. The caller waits on the
    // returned reply and deletes it.
    QNetworkReply* get(FakeBackend& backend, const QString& path, const QByteArray& token = {}) {
        QNetworkRequest request(QUrl(backend.apiUrl() + path));
        if (!token.isEmpty())
            request.setRawHeader("Authorization", "Token " + token);
        return _network.get(request);
    }

    // One request to the API and its answer: status and JSON body (null when there is none).
    std::pair<int, Json> call(FakeBackend& backend, const QByteArray& method, const QString& path,
                              const Json& body = nullptr, const QString& token = {}) {
        QNetworkRequest request(QUrl(backend.apiUrl() + path));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/json"));
        if (!token.isEmpty())
            request.setRawHeader("Authorization", "Token " + token.toLatin1());
        // A null body sends no payload at all, rather than the text "null".
        const QByteArray payload = body.is_null() ? QByteArray() : QByteArray::fromStdString(body.dump());
        QNetworkReply* reply = _network.sendCustomRequest(request, method, payload);
        QSignalSpy finished(reply, &QNetworkReply::finished);
        // isFinished is checked first because the reply may already be done. A reply that has not
        // finished by the backstop yields status -1 and a null body.
        if (!reply->isFinished() && !finished.wait(kBackstopMs))
            return {-1, nullptr};
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const std::optional<Json> answer = parseJson(reply->readAll());
        reply->deleteLater();
        // An empty body, or one that does not parse as JSON, comes back as null, so callers may
        // look only at the status.
        return {status, answer.value_or(Json(nullptr))};
    }

    // A whole match against the demo back end's bot over the real-time link, as the demo player
    // scoring `score` in `game`: the frames as they came (the event name and its match), the
    // finished battle as the result dialog reads it, and the history's row of it.
    struct PlayedMatch {
        QList<std::pair<QString, Json>> frames;
        Json battle;
        Json row;
    };
    PlayedMatch playBotMatch(const QString& game, const QString& score, ManualClock* clock = nullptr) {
        PlayedMatch played;
        FakeBackend backend;
        // A null clock leaves the back end on its own clock.
        backend.setClock(clock);
        const DemoSession demo = installDemoRoutes(backend);
        // The match routes and the bot share one script, which records what each side confirmed
        // and the game chosen; later checks read it.
        auto script = std::make_shared<MatchScript>();
        installMatchRoutes(backend, script);
        // On a clock of the test's, the steps leave room for it to move between them.
        new BotOpponent(backend, script,
                        {.stepMs = clock != nullptr ? 400 : 40, .gameMs = 300, .accounts = demo.accounts});
        backend.start();
        QWebSocket socket;
        // Records only frames that parse to a JSON object, pairing the event name with the data
        // field. Plain answers such as the pong are not kept.
        connect(&socket, &QWebSocket::textMessageReceived, this, [&played](const QString& text) {
            const std::optional<Json> frame = parseJson(text);
            if (frame && frame->is_object())
                played.frames.append(
                    {QString::fromStdString(frame->value("event", std::string())), frame->value("data", Json())});
        });
        // True once any recorded frame bears the given event name, wherever it sits in the list.
        const auto arrived = [&played](const char* event) {
            return std::any_of(played.frames.begin(), played.frames.end(),
                               [event](const auto& frame) { return frame.first == QLatin1String(event); });
        };
        QNetworkRequest request{QUrl(backend.webSocketUrl())};
        request.setRawHeader("Authorization", "Token " + demo.token.toLatin1());
        socket.open(request);
        // The QTRY and QVERIFY macros return void when they fail, which a function returning
        // PlayedMatch cannot do. In this lambda a failure ends only the lambda, and playBotMatch
        // returns whatever it gathered so far.
        [&] {
            QTRY_COMPARE(socket.state(), QAbstractSocket::ConnectedState);
            socket.sendTextMessage(QStringLiteral(R"({"action":"matchmake","game":"%1"})").arg(game));
            // Goes on only after at least three frames have come and the last one carries object
            // data. Only then is the bot's confirmation waited for.
            QTRY_VERIFY(played.frames.size() >= 3 && played.frames.last().second.is_object());
            QTRY_VERIFY(script->opponent.confirmed);
            // With a manual clock, ninety seconds pass between the bot's confirmation and the
            // player's, so the two confirmation times differ.
            if (clock != nullptr)
                clock->advance(std::chrono::seconds(90));
            socket.sendTextMessage(QStringLiteral(R"({"action":"confirmMatch","match_id":"bot-1"})"));
            QTRY_VERIFY(arrived("onMatchStarted"));
            socket.sendTextMessage(QStringLiteral(R"({"action":"setVantorStake","match_id":"bot-1","value":100})"));
            QTRY_VERIFY(arrived("onGameStarted"));
            // Thirty more minutes pass while the game runs. The battle therefore ends at the start
            // plus 90 s plus 30 min.
            if (clock != nullptr)
                clock->advance(std::chrono::minutes(30));
            socket.sendTextMessage(
                QStringLiteral(R"({"action":"sendScore","match_id":"bot-1","score":"%1"})").arg(score));
            QTRY_VERIFY(arrived("onMatchEnded"));
            const QString token = demo.token;
            // Reads the finished battle by its fixed id, using the demo player's token.
            played.battle = call(backend, "GET", QStringLiteral("/battles/bot-battle-1/"), nullptr, token).second;
            const Json list = call(backend, "GET", QStringLiteral("/battles/"), nullptr, token).second;
            // Row 0 of the history list is taken as this match. An empty or missing list fails the
            // test inside the lambda.
            QVERIFY(list["results"].is_array() && !list["results"].empty());
            played.row = list["results"][0];
        }();
        return played;
    }

    // A side's score from its metrics, weighed as the client's points drawer tells the player.
    static double weighed(const QString& game, const Json& side) {
        // A metric missing from the side counts as 0.
        const auto value = [&side](const char* key) { return side.value(key, 0.0); };
        if (game == QLatin1String("LEAGUE_OF_LEGENDS")) {
            const double deaths = value("deaths");
            const double kda = std::min((value("kills") + value("assists")) / std::max(deaths, 1.0), 8.0);
            return 30 * kda + (deaths == 0 ? 50 : 0) + 5 * value("turrets") + value("ward_score") +
                   10 * value("dragons");
        }
        return 5 * value("kills") + 2 * value("assists") + 2 * value("rounds_won");
    }

private Q_SLOTS:
    void answersRoutesAndRecordsRequests() {
        FakeBackend backend;
        // The ":id" segment is captured into params, and the handler echoes it back as a number.
        backend.on(QStringLiteral("GET"), QStringLiteral("/api/v1/accounts/:id/"), [](const RecordedRequest& r) {
            return FakeReply::json({{"id", r.params.value(QStringLiteral("id")).toInt()}});
        });
        backend.start();

        // The helper prefixes the API base, so the request is recorded under
        // "/api/v1/accounts/42/" with its query kept apart.
        QNetworkReply* reply = get(backend, QStringLiteral("/accounts/42/?x=1"), "abc");
        QTRY_VERIFY(reply->isFinished());
        QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
        QCOMPARE(reply->readAll(), QByteArray(R"({"id":42})"));
        reply->deleteLater();

        QCOMPARE(backend.requests().size(), 1);
        const RecordedRequest& recorded = backend.requests().first();
        QCOMPARE(recorded.path, QStringLiteral("/api/v1/accounts/42/"));
        QCOMPARE(recorded.query.queryItemValue(QStringLiteral("x")), QStringLiteral("1"));
        // Looked up by the lower-case name, although the client sent "Authorization".
        QCOMPARE(recorded.header("authorization"), QByteArray("Token abc"));

        // When no route matches the path, the back end answers 404.
        QNetworkReply* missing = get(backend, QStringLiteral("/nothing/"));
        QTRY_VERIFY(missing->isFinished());
        QCOMPARE(missing->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 404);
        missing->deleteLater();
    }

    void laterRoutesWin() {
        FakeBackend backend;
        backend.onJson(QStringLiteral("GET"), QStringLiteral("/api/v1/a/:id/"), {{"v", "pattern"}});
        // Both routes match "/a/1/". The 400 status and the "exact" body show that the route added
        // second answered.
        backend.onJson(QStringLiteral("GET"), QStringLiteral("/api/v1/a/1/"), {{"v", "exact"}}, 400);
        backend.start();
        QNetworkReply* reply = get(backend, QStringLiteral("/a/1/"));
        QTRY_VERIFY(reply->isFinished());
        QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 400);
        QCOMPARE(reply->readAll(), QByteArray(R"({"v":"exact"})"));
        reply->deleteLater();
    }

    void stallsBeforeAndAfterTheHeaders() {
        FakeBackend backend;
        backend.on(QStringLiteral("GET"), QStringLiteral("/api/v1/before/"),
                   [](const RecordedRequest&) { return FakeReply::stalled(FakeReply::Stall::BeforeHeaders); });
        backend.on(QStringLiteral("GET"), QStringLiteral("/api/v1/after/"),
                   [](const RecordedRequest&) { return FakeReply::stalled(FakeReply::Stall::AfterHeaders); });
        backend.start();

        QNetworkReply* before = get(backend, QStringLiteral("/before/"));
        // Each spy is made right after its request is sent and before the event loop runs, so no
        // metaDataChanged signal can be missed.
        QSignalSpy beforeHeaders(before, &QNetworkReply::metaDataChanged);
        QNetworkReply* after = get(backend, QStringLiteral("/after/"));
        QSignalSpy afterHeaders(after, &QNetworkReply::metaDataChanged);
        // Only the after-headers stall sends its headers, which shows as one metaDataChanged on
        // that reply.
        QTRY_COMPARE(afterHeaders.count(), 1);
        // Kept: a stalled reply shows only as nothing coming; nothing later on its connection to wait for.
        QTest::qWait(200);
        // During that wait the before-headers stall sent nothing, and neither reply finished.
        QCOMPARE(beforeHeaders.count(), 0);
        QVERIFY(!before->isFinished());
        QVERIFY(!after->isFinished());
        // Aborting drops the two stalled connections, which would otherwise stay open past the
        // test.
        before->abort();
        after->abort();
        before->deleteLater();
        after->deleteLater();
    }

    void streamsABodyAsItIsWritten_data() {
        QTest::addColumn<bool>("closeNormally");
        QTest::newRow("closed") << true;
        QTest::newRow("aborted") << false;
    }

    void streamsABodyAsItIsWritten() {
        QFETCH(bool, closeNormally);
        FakeBackend backend;
        auto stream = std::make_shared<FakeStream>();
        // This line is written before any request exists, and the test expects the client to
        // receive it first.
        stream->write("before\n");
        backend.on(QStringLiteral("GET"), QStringLiteral("/api/v1/stream/"),
                   [stream](const RecordedRequest&) { return FakeReply::streamed(stream); });
        backend.start();

        QNetworkReply* reply = get(backend, QStringLiteral("/stream/"));
        QByteArray received;
        connect(reply, &QNetworkReply::readyRead, this, [&] { received += reply->readAll(); });
        QTRY_COMPARE(received, QByteArray("before\n"));
        QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
        // Each JSON line is sent compact and followed by a newline, as the expected text shows.
        stream->writeJsonLine({{"event", "message"}});
        QTRY_COMPARE(received, QByteArray("before\n{\"event\":\"message\"}\n"));
        // An open stream keeps the reply under way.
        QVERIFY(!reply->isFinished());
        QVERIFY(stream->isOpen());

        if (closeNormally)
            stream->close();
        else
            stream->abort();
        QTRY_VERIFY(reply->isFinished());
        QVERIFY(!stream->isOpen());
        // Closing the stream ends the reply without an error, while aborting it ends the reply
        // with one.
        QCOMPARE(reply->error() == QNetworkReply::NoError, closeNormally);
        reply->deleteLater();
    }

    void aStreamWithALengthReportsProgress() {
        FakeBackend backend;
        auto stream = std::make_shared<FakeStream>();
        backend.on(QStringLiteral("GET"), QStringLiteral("/api/v1/file/"), [stream](const RecordedRequest&) {
            // Ten bytes are declared up front, which gives the client a total to report progress
            // against.
            return FakeReply::streamed(stream, 200, "application/octet-stream", 10);
        });
        backend.start();
        QNetworkReply* reply = get(backend, QStringLiteral("/file/"));
        QSignalSpy progress(reply, &QNetworkReply::downloadProgress);
        QTRY_VERIFY(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid());
        // Kept: Qt's reply reports progress at most once per 100 ms of its own clock, which no test can step.
        QTest::qWait(150);
        stream->write("12345");
        // After the first five bytes, progress must reach 5 of the declared 10.
        QTRY_VERIFY(!progress.isEmpty() && progress.last().at(0).toLongLong() == 5);
        QCOMPARE(progress.last().at(1).toLongLong(), 10);
        stream->write("67890");
        // The reply finishes once the declared ten bytes are in, without the stream being closed.
        QTRY_VERIFY(reply->isFinished());
        QCOMPARE(reply->readAll(), QByteArray("1234567890"));
        reply->deleteLater();
    }

    void aStreamLearnsThatItsClientLeft() {
        FakeBackend backend;
        auto stream = std::make_shared<FakeStream>();
        backend.on(QStringLiteral("GET"), QStringLiteral("/api/v1/stream/"),
                   [stream](const RecordedRequest&) { return FakeReply::streamed(stream); });
        backend.start();
        QNetworkReply* reply = get(backend, QStringLiteral("/stream/"));
        QTRY_COMPARE(backend.requests().size(), 1);
        // Waits until the back end has the request and the client has a status, so the abort hits
        // a live stream.
        QTRY_VERIFY(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid());
        reply->abort();
        reply->deleteLater();
        // The back end sees that the client left and closes its end of the stream.
        QTRY_VERIFY(!stream->isOpen());
        // The test ends by writing to the stream after its client left, and that write must not
        // stop the test.
        stream->write("nobody listens\n");
    }

    void recordsTheRealTimeLink() {
        FakeBackend backend;
        backend.start();
        QWebSocket socket;
        QNetworkRequest request{QUrl(backend.webSocketUrl())};
        request.setRawHeader("Authorization", "Token abc");
        socket.open(request);
        QTRY_COMPARE(socket.state(), QAbstractSocket::ConnectedState);
        // The count rises to 1 only after the link's handshake is done.
        QTRY_COMPARE(backend.connectedClients(), 1);
        QCOMPARE(backend.webSocketHandshakes().size(), 1);
        bool sawToken = false;
        // The handshake is recorded as name and value pairs, and the name is compared without
        // regard to case.
        for (const auto& [name, value] : backend.webSocketHandshakes().first())
            sawToken = sawToken || (name.compare("authorization", Qt::CaseInsensitive) == 0 && value == "Token abc");
        QVERIFY(sawToken);

        QStringList received;
        connect(&socket, &QWebSocket::textMessageReceived, this, [&received](const QString& t) { received.append(t); });
        socket.sendTextMessage(QStringLiteral(R"({"action":"matchmake"})"));
        // Frames from the client are recorded as their raw text.
        QTRY_COMPARE(backend.receivedFrames(), QStringList{QStringLiteral(R"({"action":"matchmake"})")});
        backend.sendFrame(QStringLiteral(R"({"event":"onUserConnected"})"));
        QTRY_COMPARE(received, QStringList{QStringLiteral(R"({"event":"onUserConnected"})")});
        socket.close();
        // Closing the socket brings the count of connected clients back to 0.
        QTRY_COMPARE(backend.connectedClients(), 0);
    }
    // While it refuses, openings fail and no other server can take the port: the client's next
    // opening must not reach another test's back end. Then it listens on the same port again.
    void refusingKeepsTheLinkPort() {
        FakeBackend backend;
        backend.start();
        const QUrl url(backend.webSocketUrl());
        // Opens a fresh socket to the link's URL and reports whether it connected or failed,
        // waiting up to the backstop for either.
        const auto opens = [&url](bool& connected) {
            QWebSocket socket;
            QSignalSpy done(&socket, &QWebSocket::connected);
            QSignalSpy failed(&socket, QOverload<QAbstractSocket::SocketError>::of(&QWebSocket::error));
            socket.open(url);
            QTRY_VERIFY_WITH_TIMEOUT(!done.isEmpty() || !failed.isEmpty(), kBackstopMs);
            connected = !done.isEmpty();
        };
        bool connected = true;
        backend.refuseConnections(true);
        QTcpServer other;
        // While refusals are on, the back end still holds the link's port, so another server
        // cannot bind it.
        QVERIFY(!other.listen(QHostAddress::LocalHost, quint16(url.port())));
        opens(connected);
        QVERIFY(!connected);
        // After refusals are turned off, the same URL connects again.
        backend.refuseConnections(false);
        opens(connected);
        QVERIFY(connected);
    }

    // What the lobby first sees of the development back end's link, and its answer to "ping"; a
    // token the run does not know (an earlier run's) gets the link closed with the code that ends
    // the client's session.
    void theDemoLinkGreetsAnswersPingAndTheActiveMatches_data() {
        QTest::addColumn<bool>("known");
        QTest::newRow("the run's token") << true;
        QTest::newRow("an earlier run's token") << false;
    }
    void theDemoLinkGreetsAnswersPingAndTheActiveMatches() {
        QFETCH(bool, known);
        FakeBackend backend;
        const DemoSession demo = installDemoRoutes(backend);
        backend.start();
        QWebSocket socket;
        QStringList received;
        connect(&socket, &QWebSocket::textMessageReceived, this, [&received](const QString& t) { received.append(t); });
        QSignalSpy closed(&socket, &QWebSocket::disconnected);
        QNetworkRequest request{QUrl(backend.webSocketUrl())};
        // Any token other than this run's demo token is unknown to the back end.
        request.setRawHeader("Authorization", "Token " + (known ? demo.token.toLatin1() : QByteArray("earlier-run")));
        socket.open(request);
        if (!known) {
            QTRY_COMPARE(closed.size(), 1);
            // The link closes with the code the client reads as a refused session, before any
            // frame is sent.
            QCOMPARE(int(socket.closeCode()), int(WebSocketManager::kSessionRefusedCode));
            QVERIFY(received.isEmpty());
            QCOMPARE(backend.connectedClients(), 0);
            return;
        }
        // The first frame after opening is the greeting.
        QTRY_COMPARE(received.size(), 1);
        const std::optional<Json> greeting = parseJson(received.first());
        QVERIFY(greeting && greeting->value("event", std::string()) == "onUpdatePlatform");
        // A bare "ping", not JSON, is answered with the JSON string "pong". The active-match
        // request gets an empty list, and the answers come in the order asked.
        socket.sendTextMessage(QStringLiteral("ping"));
        socket.sendTextMessage(QStringLiteral(R"({"action":"getActiveMatches"})"));
        QTRY_COMPARE(received.size(), 3);
        QCOMPARE(received.at(1), QStringLiteral("\"pong\""));
        QCOMPARE(received.at(2), QStringLiteral(R"({"event":"activeMatches","matches":[]})"));
    }
    // The bot's offer waits for confirmations for so long only: one the person never answers (a
    // client gone) is called off as the person's refusal would be, and nothing starts.
    void theBotCallsOffAnOfferNobodyConfirms() {
        FakeBackend backend;
        auto script = std::make_shared<MatchScript>();
        // Steps come 40 ms apart, and the offer waits 300 ms for confirmations.
        new BotOpponent(backend, script, {.stepMs = 40, .confirmMs = 300});
        backend.start();
        QWebSocket socket;
        QStringList events;
        connect(&socket, &QWebSocket::textMessageReceived, this, [&events](const QString& text) {
            const std::optional<Json> frame = parseJson(text);
            events.append(frame && frame->is_object() ? QString::fromStdString(frame->value("event", std::string()))
                                                      : text);
        });
        socket.open(QUrl(backend.webSocketUrl()));
        QTRY_COMPARE(socket.state(), QAbstractSocket::ConnectedState);
        socket.sendTextMessage(QStringLiteral(R"({"action":"matchmake","game":"LEAGUE_OF_LEGENDS"})"));
        // Two onUserConnected frames arrive, then onUserDisconnected once the offer is called off
        // for lack of a confirmation.
        QTRY_COMPARE(events.size(), 3);
        QCOMPARE(events, QStringList({QStringLiteral("onUserConnected"), QStringLiteral("onUserConnected"),
                                      QStringLiteral("onUserDisconnected")}));
        // The bot still recorded the game that was asked for.
        QCOMPARE(script->game, QStringLiteral("LEAGUE_OF_LEGENDS"));
        // Confirming now is too late: by the answer to the "ping" after it, the bot has let it pass.
        socket.sendTextMessage(QStringLiteral(R"({"action":"confirmMatch","match_id":"bot-1"})"));
        socket.sendTextMessage(QStringLiteral("ping"));
        QTRY_COMPARE(events.size(), 4);
        QCOMPARE(events.last(), QStringLiteral("\"pong\""));
        // The late confirmation was not recorded for the player.
        QVERIFY(!script->me.confirmed);
    }
    // The bot's battle shows the score by its game's metrics, both sides', and the metrics weighed
    // as the client tells the player give each side's score; a score they cannot give stands alone.
    void theBotsBattleSplitsTheScoreByItsGamesMetrics_data() {
        QTest::addColumn<QString>("game");
        QTest::addColumn<QString>("score");
        QTest::addColumn<bool>("split");
        // `split` says whether the game's metrics can give the score. Counter-Strike weighs whole
        // counts by 5 and 2, so a fractional score such as 12.5 cannot be split.
        QTest::newRow("League of Legends") << "LEAGUE_OF_LEGENDS"
                                           << "283.250" << true;
        QTest::newRow("League of Legends, nothing scored") << "LEAGUE_OF_LEGENDS"
                                                           << "0" << true;
        QTest::newRow("Counter-Strike 2") << "COUNTER_STRIKE"
                                          << "121" << true;
        QTest::newRow("Counter-Strike 2, a single kill") << "COUNTER_STRIKE"
                                                         << "5" << true;
        QTest::newRow("Counter-Strike 2, no whole points") << "COUNTER_STRIKE"
                                                           << "12.5" << false;
    }
    void theBotsBattleSplitsTheScoreByItsGamesMetrics() {
        QFETCH(QString, game);
        QFETCH(QString, score);
        QFETCH(bool, split);
        // Each row plays a whole match on a back end of its own.
        const PlayedMatch played = playBotMatch(game, score);
        const Json& battle = played.battle;
        QCOMPARE(jsonText(battle["public_id"]), QStringLiteral("bot-battle-1"));
        // Both the battle and its history row carry exactly the score that was sent.
        QCOMPARE(battle["score"].get<double>(), score.toDouble());
        QCOMPARE(jsonText(played.row["public_id"]), QStringLiteral("bot-battle-1"));
        QCOMPARE(played.row["score"].get<double>(), score.toDouble());
        // The expected columns are the game's score attributes when split. Otherwise a single
        // column stands over the raw score.
        Json order = Json::array();
        if (split)
            for (const ScoreAttribute& column : scoreOrderOf(game))
                order.push_back(column.toJson());
        else
            order.push_back({{"label", "Pontos"}, {"attribute", "score"}});
        QCOMPARE(dumped(battle["score_order"]), dumped(order));
        QVERIFY(battle["scores"].is_array() && battle["scores"].size() == 2);
        // The player's side scores what was sent. The bot's side takes entry 1 of its game's fixed
        // score table.
        const std::vector<double> expected = {score.toDouble(), game == QLatin1String("LEAGUE_OF_LEGENDS")
                                                                    ? BotOpponent::kBotLeagueScores[1]
                                                                    : BotOpponent::kBotCounterStrikeScores[1]};
        for (std::size_t i = 0; i < 2; ++i) {
            const Json& side = battle["scores"][i];
            // Side 0 belongs to the demo player's account 1, and side 1 to the bot's account 900.
            QCOMPARE(side["account_id"].get<std::int64_t>(), i == 0 ? std::int64_t(1) : std::int64_t(900));
            QCOMPARE(side["score"].get<double>(), expected[i]);
            for (const Json& column : order)
                QVERIFY2(side.contains(column["attribute"].get<std::string>()), qPrintable(dumped(side)));
            // When split, the side's metrics weighed as weighed() does must give its score within
            // 1e-9.
            if (split)
                QVERIFY2(std::abs(weighed(game, side) - expected[i]) < 1e-9, qPrintable(dumped(side)));
            else
                QCOMPARE(side.size(), std::size_t(3));
        }
    }

    // What the bot's match makes is dated by the back end's clock: the match when it was made, each
    // confirmation when it came, the battle when it ended (the clock moved on as the game started).
    void theBotsMatchIsDatedByTheBackEndsClock() {
        // The back end's clock starts at a fixed instant, and every later stamp is checked as an
        // offset from it.
        ManualClock clock(*DateTime::parse(u"2027-03-05T15:30:00Z"));
        const PlayedMatch played = playBotMatch(QStringLiteral("COUNTER_STRIKE"), QStringLiteral("40"), &clock);
        // Both helpers turn times into one ISO form, so different texts for the same instant
        // compare equal.
        const auto stamp = [](const char* text) {
            return DateTime::parse(QString::fromLatin1(text))->toIso8601String();
        };
        const auto dateOf = [](const Json& value) {
            const std::optional<DateTime> date = value.is_string() ? DateTime::parse(jsonText(value)) : std::nullopt;
            return date ? date->toIso8601String() : QStringLiteral("<none>");
        };
        const Json* started = nullptr;
        for (const auto& [event, data] : played.frames) {
            // Every object frame must carry the match's creation time, still the starting instant
            // even on frames sent after the clock moved.
            if (data.is_object())
                QCOMPARE(dateOf(data.value("created_at", Json())), stamp("2027-03-05T15:30:00Z"));
            // Keeps the first onMatchStarted frame as a pointer into played.frames, which does not
            // change afterwards.
            if (event == QLatin1String("onMatchStarted") && started == nullptr)
                started = &data;
        }
        QVERIFY(started != nullptr);
        // The bot confirmed before the clock moved, the player after.
        QCOMPARE(dateOf(started->at("players").at(0).at("match_confirmed_at")), stamp("2027-03-05T15:31:30Z"));
        QCOMPARE(dateOf(started->at("players").at(1).at("match_confirmed_at")), stamp("2027-03-05T15:30:00Z"));
        // The history row is dated when the battle ended: the start plus 90 s plus 30 min.
        QCOMPARE(dateOf(played.row["created_at"]), stamp("2027-03-05T16:01:30Z"));
    }

    // An account registered on the demo back end is kept for the run: it signs in, and its session
    // reads its own data back.
    void theDemoWorldKeepsRegisteredAccounts() {
        FakeBackend backend;
        const DemoSession demo = installDemoRoutes(backend);
        backend.start();
        const Json registration = {{"email", "nova@kestrova.gg"},    {"first_name", "NOVA"},
                                   {"last_name", "JOGADORA"},        {"document_number", "12345678901"},
                                   {"birthdate", "2000-02-29"},      {"password", "segredo 1"},
                                   {"confirm_password", "segredo 1"}};
        const QString accounts = QStringLiteral("/accounts/");
        // The first registration is taken for checking (202) and returns a provider session id.
        const auto [waiting, session] = call(backend, "POST", accounts, registration);
        QCOMPARE(waiting, 202);
        const QString check = QStringLiteral("/accounts/session_verification/?provider_session_id=") +
                              jsonText(session["provider_session_id"]);
        // The session check answers 202 once, then 200.
        QCOMPARE(call(backend, "GET", check).first, 202);
        QCOMPARE(call(backend, "GET", check).first, 200);
        // The same registration posted after the check creates the account (201).
        const auto [created, account] = call(backend, "POST", accounts, registration);
        QCOMPARE(created, 201);
        QVERIFY(account["id"].is_number_integer());
        QCOMPARE(dumped(account["email"]), QStringLiteral("\"nova@kestrova.gg\""));
        // The password appears nowhere in the reply.
        QVERIFY2(!dumped(account).contains(QStringLiteral("segredo")), qPrintable(dumped(account)));
        // A new account comes back without a token; a token comes only from signing in.
        QCOMPARE(dumped(account["token"]), QStringLiteral("null"));

        // The address is taken now.
        const auto [taken, takenReply] = call(backend, "POST", accounts, registration);
        // A second registration with the same email is refused with 400, naming the email field.
        QCOMPARE(taken, 400);
        QVERIFY(takenReply.contains("email"));

        const Json wrong = {{"email", "nova@kestrova.gg"}, {"password", "outra senha"}};
        QCOMPARE(call(backend, "POST", QStringLiteral("/accounts/login/"), wrong).first, 400);
        const Json right = {{"email", "nova@kestrova.gg"}, {"password", "segredo 1"}};
        const auto [signedIn, withToken] = call(backend, "POST", QStringLiteral("/accounts/login/"), right);
        QCOMPARE(signedIn, 200);
        QCOMPARE(dumped(withToken["id"]), dumped(account["id"]));
        const QString token = jsonText(withToken["token"]);
        QVERIFY(!token.isEmpty());
        // The new session's token differs from the demo player's.
        QVERIFY(token != demo.token);

        const QString own = QStringLiteral("/accounts/%1/").arg(account["id"].get<std::int64_t>());
        const auto [read, data] = call(backend, "GET", own, nullptr, token);
        QCOMPARE(read, 200);
        QCOMPARE(dumped(data), dumped(account));
        QCOMPARE(dumped(data["first_name"]), QStringLiteral("\"NOVA\""));
        QCOMPARE(dumped(data["birthdate"]), QStringLiteral("\"2000-02-29\""));
        // Reading the account without a token gives 401. With the demo token, or for another
        // account's id, it gives 404.
        QCOMPARE(call(backend, "GET", own).first, 401);
        QCOMPARE(call(backend, "GET", own, nullptr, demo.token).first, 404);
        QCOMPARE(call(backend, "GET", QStringLiteral("/accounts/1/"), nullptr, token).first, 404);
        // Sending the app version with an empty object from the new session is accepted.
        QCOMPARE(call(backend, "POST", QStringLiteral("/accounts/set_app_version/"), Json::object(), token).first, 200);

        // The demo player is still there.
        const Json demoLogin = {{"email", jsonText(demo.account["email"]).toStdString()},
                                {"password", demo.password.toStdString()}};
        const auto [demoStatus, demoReply] = call(backend, "POST", QStringLiteral("/accounts/login/"), demoLogin);
        QCOMPARE(demoStatus, 200);
        // The demo login still returns this run's demo token.
        QCOMPARE(jsonText(demoReply["token"]), demo.token);
    }

    // The development back end as a program: its demo data, plus replies from a file.
    void theDevelopmentBackEndTakesDataFromAFile() {
        QTemporaryDir folder;
        QFile data(folder.filePath(QStringLiteral("data.json")));
        QVERIFY(data.open(QIODevice::WriteOnly));
        // Keys are "METHOD path". The lower-case "get" still matches, and a value with status and
        // body sets both parts of the reply.
        data.write(R"({"GET /api/v1/feature-flags/": {"lol": false},
                       "get /api/v1/minimum_version/": {"status": 503, "body": {"detail": "manutenção"}}})");
        data.close();
        QProcess backend;
        // Port 0 for both the API and the link lets the system choose; the API address is then
        // read from standard output.
        backend.start(buildDir() + QStringLiteral("/tools/dev_backend"),
                      {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--ws-port"), QStringLiteral("0"),
                       QStringLiteral("--data"), data.fileName()});
        QString printed;
        // Standard output is gathered across reads until "password" appears. The address is then
        // taken from the whole text.
        QTRY_VERIFY(
            (printed += QString::fromUtf8(backend.readAllStandardOutput())).contains(QStringLiteral("password")));
        const QRegularExpression api(QStringLiteral("dev back end: (\\S+)"));
        // The first run of non-space characters after "dev back end: " is the API base URL.
        const QString apiUrl = api.match(printed).captured(1);
        QVERIFY2(!apiUrl.isEmpty(), qPrintable(printed));
        QVERIFY(printed.contains(QStringLiteral("demo account: ")));

        QNetworkReply* flags = _network.get(QNetworkRequest(QUrl(apiUrl + QStringLiteral("/feature-flags/"))));
        QTRY_VERIFY(flags->isFinished());
        // The file's value is served as the body, compacted.
        QCOMPARE(flags->readAll(), QByteArray(R"({"lol":false})"));
        QNetworkReply* version = _network.get(QNetworkRequest(QUrl(apiUrl + QStringLiteral("/minimum_version/"))));
        QTRY_VERIFY(version->isFinished());
        QCOMPARE(version->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 503);
        flags->deleteLater();
        version->deleteLater();
        // The program is stopped and reaped before the data file is rewritten for the second run.
        backend.kill();
        backend.waitForFinished();

        // A file that is not a JSON object stops it with a reason.
        QVERIFY(data.open(QIODevice::WriteOnly | QIODevice::Truncate));
        data.write("[1, 2]");
        data.close();
        QProcess refused;
        refused.start(buildDir() + QStringLiteral("/tools/dev_backend"),
                      {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--data"), data.fileName()});
        // A top-level array makes the program exit by itself with code 1 and print the reason on
        // standard error.
        QVERIFY(refused.waitForFinished(kBackstopMs));
        QCOMPARE(refused.exitCode(), 1);
        QVERIFY(refused.readAllStandardError().contains("not a readable JSON object"));
    }
};

// With only a QCoreApplication, the support code's plain-text label guard does not install itself.
QTEST_GUILESS_MAIN(FakeBackendTest)
#include "tst_fake_backend.moc"
