// The real-time link against the fake back end over a real WebSocket; its timers on a manual clock.
#include "core/services/client_frames.h"
#include "core/services/link_guard.h"
#include "core/services/web_socket_manager.h"
#include "fake_backend.h"
#include "hostile_peers.h"
#include "manual_clock.h"
#include "test_support.h"
#include "wait.h"

#include <QCryptographicHash>
#include <QLoggingCategory>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QWebSocket>

using namespace kestrova;
using namespace kestrova::testing;
using namespace std::chrono_literals;

namespace {

// What one listener of the link has received.
struct Received {
    QStringList frames;
};

// A WebSocket peer written by hand, to send what a well-behaved server never would: it answers the
// opening handshake, then writes `frame` (raw bytes of one frame) as is.
class RawPeer : public QObject {
public:
    explicit RawPeer(QByteArray frame) : _frame(std::move(frame)) {
        _server.listen(QHostAddress::LocalHost);
        connect(&_server, &QTcpServer::newConnection, this, [this] {
            QTcpSocket* socket = _server.nextPendingConnection();
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                _request += socket->readAll();
                if (!_request.contains("\r\n\r\n") || _answered)
                    return;
                _answered = true;
                QByteArray key;
                for (const QByteArray& line : _request.split('\n'))
                    if (line.toLower().startsWith("sec-websocket-key:"))
                        key = line.mid(18).trimmed();
                const QByteArray accept =
                    QCryptographicHash::hash(key + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11", QCryptographicHash::Sha1)
                        .toBase64();
                socket->write(
                    "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                    "Sec-WebSocket-Accept: " +
                    accept + "\r\n\r\n");
                socket->write(_frame);
            });
        });
    }
    QString url() const { return QStringLiteral("ws://127.0.0.1:%1/").arg(_server.serverPort()); }

private:
    QTcpServer _server;
    QByteArray _frame;
    QByteArray _request;
    bool _answered = false;
};

}  // namespace

class TstWebSocketManager : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<FakeBackend> _backend;
    std::unique_ptr<ManualClock> _clock;
    std::unique_ptr<WebSocketManager> _link;

    void connectLink(const QString& token = QStringLiteral("tok-a")) { testing::waitFor(_link->connect(token)); }
    // The server has sent "sentinel" after everything before it; once a listener has it, every
    // earlier frame (a "pong" too) has been handled by the link.
    void flushFromServer() {
        Received seen;
        QObject receiver;
        _link->listen(&receiver, [&seen](const QString& text) { seen.frames.append(text); });
        _backend->sendFrame(QStringLiteral("sentinel"));
        QTRY_VERIFY(seen.frames.contains(QStringLiteral("sentinel")));
    }
    // Steps the clock a second at a time until the link starts opening; gives the seconds waited.
    int secondsUntilNextAttempt() {
        for (int seconds = 1; seconds <= 120; ++seconds) {
            _clock->advance(1s);
            if (_link->status() == ConnectionStatus::connecting)
                return seconds;
        }
        return -1;
    }
    // The attempt has failed and the next one waits on the back-off, which is armed a turn of the
    // event loop after the failure.
    bool nextAttemptWaits() {
        return QTest::qWaitFor(
            [this] { return _link->status() == ConnectionStatus::disconnected && _link->isReconnectPending(); },
            kBackstopMs);
    }
    // The waits, in tenths of a second, between the handshakes `server` sees from `link`: each
    // handshake is followed until the link is down again and waiting for its next attempt.
    QList<int> tenthsBetweenHandshakes(WebSocketManager& link, const HostileRealtimeServer& server, int count) {
        const auto waiting = [&link] {
            return link.status() == ConnectionStatus::disconnected && link.isReconnectPending();
        };
        QList<int> waits;
        int tenths = 0;
        int seen = server.handshakes();
        (void)QTest::qWaitFor(waiting, kBackstopMs);
        while (waits.size() < count && tenths < 20 * 60 * 10) {
            _clock->advance(100ms);
            ++tenths;
            if (waiting())
                continue;
            (void)QTest::qWaitFor(waiting, kBackstopMs);
            if (server.handshakes() > seen) {
                seen = server.handshakes();
                waits.append(tenths);
                tenths = 0;
            }
        }
        return waits;
    }

private Q_SLOTS:
    void init() {
        _backend = std::make_unique<FakeBackend>();
        _backend->start();
        _clock = std::make_unique<ManualClock>();
        _link = std::make_unique<WebSocketManager>(_backend->webSocketUrl(), *_clock);
        _link->setJitter([] { return 0.0; });
    }
    void cleanup() {
        _link.reset();
        _clock.reset();
        _backend.reset();
    }

    void handshakeCarriesTheTokenAndQueuedFramesLeaveFirst() {
        LogCapture log;
        _link->sendMessage(clientFrames::getActiveMatches());
        _link->sendMessage(clientFrames::matchmake(QStringLiteral("COUNTER_STRIKE")));
        // Nothing asked for the link yet: queued, and no reconnection armed.
        QCOMPARE(_link->pendingCount(), 2);
        QCOMPARE(_clock->activeTimers(), 0);

        connectLink(QStringLiteral("s3cr3t-token"));
        QCOMPARE(_link->status(), ConnectionStatus::connected);
        QCOMPARE(_backend->webSocketHandshakes().size(), 1);
        QByteArray authorization;
        for (const auto& [name, value] : _backend->webSocketHandshakes().first())
            if (name.compare("authorization", Qt::CaseInsensitive) == 0)
                authorization = value;
        QCOMPARE(authorization, QByteArray("Token s3cr3t-token"));

        _link->sendMessage(clientFrames::sendScore(12, QStringLiteral("m-1")));
        QTRY_COMPARE(_backend->receivedFrames().size(), 3);
        QCOMPARE(_backend->receivedFrames(),
                 QStringList({QStringLiteral(R"({"action":"getActiveMatches"})"),
                              QStringLiteral(R"({"action":"matchmake","game":"COUNTER_STRIKE"})"),
                              QStringLiteral(R"({"action":"sendScore","score":12,"match_id":"m-1"})")}));
        QVERIFY(!log.containsText(QStringLiteral("s3cr3t-token")));
    }

    void clientFramesAreCompactWithTheirKeysInOrder_data() {
        QTest::addColumn<QString>("frame");
        QTest::addColumn<QString>("expected");
        const QString id = QStringLiteral("m-9");
        QTest::newRow("matchmake by match")
            << clientFrames::matchmakeMatch(id) << R"({"action":"matchmake","match_id":"m-9"})";
        QTest::newRow("no game chosen") << clientFrames::matchmake({}) << R"({"action":"matchmake","game":""})";
        QTest::newRow("stake") << clientFrames::setVantorStake(40, id)
                               << R"({"action":"setVantorStake","value":40,"match_id":"m-9"})";
        QTest::newRow("lol score as text") << clientFrames::sendScore(QStringLiteral("135.452"), id)
                                           << R"({"action":"sendScore","score":"135.452","match_id":"m-9"})";
        QTest::newRow("verify users") << clientFrames::verifyUsers({QStringLiteral("ana"), QStringLiteral("bé\"")})
                                      << "{\"action\":\"verifyUsers\",\"usernames\":[\"ana\",\"bé\\\"\"]}";
        QTest::newRow("invite") << clientFrames::invite(QStringLiteral("ana"), QStringLiteral("LEAGUE_OF_LEGENDS"))
                                << R"({"action":"invite","username":"ana","game":"LEAGUE_OF_LEGENDS"})";
        QTest::newRow("surrender") << clientFrames::surrender(id) << R"({"action":"surrender","match_id":"m-9"})";
        // Names from outside are escaped as the JSON writer escapes them.
        const QString awkward = QStringLiteral("a\"b\\c/d\n\t\x01\x1f\x7f é 😀");
        Json written = Json::object();
        written["action"] = "invite";
        written["username"] = awkward.toStdString();
        written["game"] = "COUNTER_STRIKE";
        QTest::newRow("escaped as the JSON writer does")
            << clientFrames::invite(awkward, QStringLiteral("COUNTER_STRIKE"))
            << QString::fromStdString(written.dump());
    }
    void clientFramesAreCompactWithTheirKeysInOrder() {
        QFETCH(QString, frame);
        QFETCH(QString, expected);
        QCOMPARE(frame, expected);
    }

    void reconnectionBacksOffAndResetsAfterASuccess() {
        _backend->refuseConnections(true);
        connectLink();
        QCOMPARE(_link->status(), ConnectionStatus::disconnected);
        // A failed opening arms nothing; the next frame does.
        QCOMPARE(_clock->activeTimers(), 0);
        _link->sendMessage(clientFrames::getActiveMatches());

        QList<int> waits;
        for (int attempt = 0; attempt < 7; ++attempt) {
            waits.append(secondsUntilNextAttempt());
            QVERIFY(nextAttemptWaits());
        }
        QCOMPARE(waits, QList<int>({1, 2, 4, 8, 16, 30, 30}));

        _backend->refuseConnections(false);
        QCOMPARE(secondsUntilNextAttempt(), 30);
        QTRY_COMPARE(_link->status(), ConnectionStatus::connected);
        QTRY_COMPARE(_backend->receivedFrames(), QStringList{clientFrames::getActiveMatches()});

        // Once the link has stayed up, the next loss starts again at one second.
        _clock->advance(WebSocketManager::kStableAfter);
        _backend->dropClients();
        QVERIFY(nextAttemptWaits());
        QCOMPARE(secondsUntilNextAttempt(), 1);
        QTRY_COMPARE(_link->status(), ConnectionStatus::connected);
    }

    // A server that takes the handshake and closes at once is not a link that works: the waits go
    // on doubling as if the opening had failed, up to the ceiling.
    // A "pong" that answers no ping of ours does not pass for a link that stayed up.
    void aServerThatAcceptsThenClosesIsTriedLessAndLessOften_data() {
        QTest::addColumn<HostileRealtimeServer::Behaviour>("behaviour");
        QTest::newRow("closing at once") << HostileRealtimeServer::Behaviour::acceptThenClose;
        QTest::newRow("a pong, then closing") << HostileRealtimeServer::Behaviour::pongThenClose;
    }
    void aServerThatAcceptsThenClosesIsTriedLessAndLessOften() {
        QFETCH(HostileRealtimeServer::Behaviour, behaviour);
        HostileRealtimeServer server(behaviour);
        WebSocketManager link(server.url(), *_clock);
        link.setJitter([] { return 0.0; });
        testing::waitFor(link.connect(QStringLiteral("tok")));
        QCOMPARE(server.handshakes(), 1);
        QCOMPARE(tenthsBetweenHandshakes(link, server, 7), QList<int>({10, 20, 40, 80, 160, 300, 300}));
        link.disconnect();
    }

    // The link that stays up for a while earns the short wait again; a "pong" before any ping of
    // ours earns nothing.
    void onlyALinkThatStayedUpStartsTheBackOffAgain_data() {
        QTest::addColumn<bool>("stayedUp");
        QTest::addColumn<int>("nextWait");
        QTest::newRow("up for a while") << true << 1;
        QTest::newRow("a pong nobody asked for") << false << 30;
    }
    void onlyALinkThatStayedUpStartsTheBackOffAgain() {
        QFETCH(bool, stayedUp);
        QFETCH(int, nextWait);
        _backend->refuseConnections(true);
        connectLink();
        _link->sendMessage(clientFrames::getActiveMatches());
        for (int attempt = 0; attempt < 4; ++attempt) {
            secondsUntilNextAttempt();
            QVERIFY(nextAttemptWaits());
        }
        _backend->refuseConnections(false);
        QCOMPARE(secondsUntilNextAttempt(), 16);
        QTRY_COMPARE(_link->status(), ConnectionStatus::connected);
        if (stayedUp) {
            _clock->advance(WebSocketManager::kStableAfter);
        } else {
            _clock->advance(WebSocketManager::kStableAfter - 1s);
            QVERIFY(_backend->receivedFrames().size() < 2);
            _backend->sendFrame(QStringLiteral("\"pong\""));
            flushFromServer();
        }
        _backend->dropClients();
        QVERIFY(nextAttemptWaits());
        QCOMPARE(secondsUntilNextAttempt(), nextWait);
    }

    // Each wait is cut by a random part of up to half: clients that lost the link together do not
    // all come back together.
    void theWaitsAreSpreadByUpToHalf_data() {
        QTest::addColumn<double>("jitter");
        QTest::addColumn<QList<int>>("tenths");
        QTest::newRow("none") << 0.0 << QList<int>({10, 20, 40, 80});
        QTest::newRow("a quarter") << 0.5 << QList<int>({8, 15, 30, 60});
        QTest::newRow("almost half") << 0.999 << QList<int>({6, 11, 21, 41});
    }
    void theWaitsAreSpreadByUpToHalf() {
        QFETCH(double, jitter);
        QFETCH(QList<int>, tenths);
        HostileRealtimeServer server(HostileRealtimeServer::Behaviour::acceptThenClose);
        WebSocketManager link(server.url(), *_clock);
        link.setJitter([jitter] { return jitter; });
        testing::waitFor(link.connect(QStringLiteral("tok")));
        QCOMPARE(tenthsBetweenHandshakes(link, server, 4), tenths);
        link.disconnect();
    }

    // A message over the cap is refused before it is held: the link closes with "message too big"
    // (1009) and starts over; nobody receives it and the log stays short.
    void aMessageOverTheCapClosesTheLinkAsTooBig() {
        LogCapture log;
        HostileRealtimeServer server(HostileRealtimeServer::Behaviour::hugeMessage, 64 * 1024 * 1024);
        WebSocketManager link(server.url(), *_clock);
        QObject receiver;
        Received seen;
        link.listen(&receiver, [&seen](const QString& text) { seen.frames.append(text); });
        testing::waitFor(link.connect(QStringLiteral("tok")));
        QTRY_COMPARE(server.closeCodes(), QList<int>{1009});
        QTRY_COMPARE(link.status(), ConnectionStatus::disconnected);
        QVERIFY(link.isReconnectPending());
        QVERIFY(seen.frames.isEmpty());
        QVERIFY(server.hugeBytesSent() < 64 * 1024 * 1024);
        QVERIFY(log.contains(QStringLiteral("WebSocket message over 1048576 bytes refused")));
        for (const QString& line : log.lines())
            QVERIFY(line.size() < 400);
    }

    // A frame is logged once, cut to its first few hundred characters with its size, personal
    // values redacted; it reaches the listeners whole.
    void aFrameIsLoggedOnceShortAndRedacted() {
        QObject receiver;
        Received seen;
        _link->listen(&receiver, [&seen](const QString& text) { seen.frames.append(text); });
        connectLink();
        const QString frame =
            QStringLiteral(R"({"event":"onUserNotify","data":{"email":"ana@example.com","message":")") +
            QString(600 * 1024, QLatin1Char('m')) + QStringLiteral(R"("}})");
        LogCapture log;
        _backend->sendFrame(frame);
        QTRY_COMPARE(seen.frames, QStringList{frame});
        const QStringList lines = log.lines().filter(QStringLiteral("onUserNotify"));
        QCOMPARE(lines.size(), 1);
        QVERIFY(lines.first().size() < 400);
        QVERIFY(lines.first().contains(QStringLiteral(R"("email":"[redacted]")")));
        QVERIFY(!log.containsText(QStringLiteral("ana@example.com")));
        QVERIFY(lines.first().endsWith(QStringLiteral("(%1 caracteres)").arg(frame.size())));
    }

    // Every listener reads the same frame: one reading of its JSON and one console form for all,
    // each line with its listener's own head.
    void listenersShareOneReadingOfAFrame() {
        QObject receivers;
        // Where each listener found the frame's reading (compared while the frame lives), and
        // whether it was JSON.
        QList<const std::optional<Json>*> readings;
        QList<bool> read;
        QStringList events;
        for (const QString& head : {QStringLiteral("first: "), QStringLiteral("second: ")})
            _link->listenFrames(&receivers, [&readings, &read, &events, head](const ServerFrame& frame) {
                frame.log(head);
                readings.append(&frame.json());
                read.append(frame.json().has_value());
                events.append(frame.event());
            });
        connectLink();
        LogCapture log;
        _backend->sendFrame(QStringLiteral(R"({"event":"onUserNotify","data":{"email":"ana@example.com"}})"));
        _backend->sendFrame(QStringLiteral("{not json"));
        QTRY_COMPARE(readings.size(), 4);
        QCOMPARE(readings[0], readings[1]);
        QCOMPARE(readings[2], readings[3]);
        QCOMPARE(read, (QList<bool>{true, true, false, false}));
        QCOMPARE(events, (QStringList{QStringLiteral("onUserNotify"), QStringLiteral("onUserNotify"), QString(),
                                      QString()}));
        const QString shown = QStringLiteral(R"({"event":"onUserNotify","data":{"email":"[redacted]"}})");
        QCOMPARE(log.lines().filter(QStringLiteral("onUserNotify")),
                 (QStringList{shown, QStringLiteral("first: ") + shown, QStringLiteral("second: ") + shown}));
    }

    // With debug lines off (QT_LOGGING_RULES) no frame is logged, either way, and frames still flow.
    void withDebugLinesOffNoFrameIsLogged() {
        QObject receiver;
        Received seen;
        _link->listen(&receiver, [&seen](const QString& text) { seen.frames.append(text); });
        connectLink();
        QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
        const auto restore = qScopeGuard([] { QLoggingCategory::setFilterRules(QString()); });
        LogCapture log;
        _link->sendMessage(QStringLiteral(R"({"action":"sendScore","email":"ana@example.com"})"));
        _backend->sendFrame(QStringLiteral(R"({"event":"onUserNotify","data":{"email":"ana@example.com"}})"));
        QTRY_COMPARE(seen.frames.size(), 1);
        QTRY_COMPARE(_backend->receivedFrames().size(), 1);
        QVERIFY(log.lines().filter(QStringLiteral("sendScore")).isEmpty());
        QVERIFY(log.lines().filter(QStringLiteral("onUserNotify")).isEmpty());
    }

    void heartbeatAnsweredKeepsTheLinkUnansweredReconnects() {
        connectLink();
        _clock->advance(30s);
        QTRY_COMPARE(_backend->receivedFrames(), QStringList{QStringLiteral("ping")});
        flushFromServer();
        _clock->advance(10s);
        QCOMPARE(_link->status(), ConnectionStatus::connected);
        QCOMPARE(_backend->connectedClients(), 1);

        LogCapture log;
        _backend->answerPings(false);
        _clock->advance(20s);  // the second ping, 60 s in
        QTRY_COMPARE(_backend->receivedFrames().size(), 2);
        _clock->advance(9s);
        QCOMPARE(_link->status(), ConnectionStatus::connected);
        _clock->advance(1s);
        QCOMPARE(_link->status(), ConnectionStatus::disconnected);
        QVERIFY(log.contains(QStringLiteral("No pong received, reconnecting...")));
        QTRY_COMPARE(_backend->connectedClients(), 0);
        QCOMPARE(secondsUntilNextAttempt(), 1);
        QTRY_COMPARE(_link->status(), ConnectionStatus::connected);
    }

    // A ping left unanswered on a connection that then dropped must not close the next one.
    void anUnansweredPingOfAnEarlierConnectionLeavesTheNextAlone() {
        connectLink();
        _backend->answerPings(false);
        _clock->advance(30s);
        QTRY_COMPARE(_backend->receivedFrames(), QStringList{QStringLiteral("ping")});
        _backend->dropClients();
        QVERIFY(nextAttemptWaits());
        QCOMPARE(secondsUntilNextAttempt(), 1);
        QTRY_COMPARE(_link->status(), ConnectionStatus::connected);
        QTRY_COMPARE(_backend->connectedClients(), 1);

        _clock->advance(20s);  // well past the first ping's answer window
        QCOMPARE(_link->status(), ConnectionStatus::connected);
        QCOMPARE(_backend->connectedClients(), 1);
    }

    void queuedFramesBelongToTheirSession_data() {
        QTest::addColumn<bool>("sessionEnded");
        QTest::addColumn<QString>("nextToken");
        QTest::addColumn<bool>("delivered");
        QTest::newRow("same session reconnects") << false << "tok-a" << true;
        QTest::newRow("same session, token not repeated") << false << "" << true;
        QTest::newRow("another token") << false << "tok-b" << false;
        QTest::newRow("session ended") << true << "tok-b" << false;
    }
    void queuedFramesBelongToTheirSession() {
        QFETCH(bool, sessionEnded);
        QFETCH(QString, nextToken);
        QFETCH(bool, delivered);
        LogCapture log;
        connectLink(QStringLiteral("tok-a"));
        _link->disconnect();
        const QString old = clientFrames::surrender(QStringLiteral("m-a"));
        _link->sendMessage(old);
        if (sessionEnded)
            _link->endSession();

        connectLink(nextToken);
        QCOMPARE(_link->status(), ConnectionStatus::connected);
        _link->sendMessage(clientFrames::getActiveMatches());
        const QStringList expected = delivered ? QStringList{old, clientFrames::getActiveMatches()}
                                               : QStringList{clientFrames::getActiveMatches()};
        QTRY_COMPARE(_backend->receivedFrames(), expected);
        if (!delivered) {
            const QStringList dropped = log.lines().filter(QStringLiteral("Dropped"));
            QCOMPARE(dropped.size(), 1);
            QVERIFY(dropped.first().startsWith(QStringLiteral("Dropped 1 pending message(s)")));
            QVERIFY(!dropped.first().contains(QStringLiteral("m-a")));
        }
    }

    // A frame held with a test of its own goes out on reconnection only while the test still
    // holds; frames written after the session's end wait for nobody.
    void heldFramesGoOnlyWhileWanted() {
        connectLink(QStringLiteral("tok-a"));
        _link->disconnect();
        const QString wanted = clientFrames::matchmake(QStringLiteral("COUNTER_STRIKE"));
        const QString overtaken = clientFrames::matchmake(QStringLiteral("LEAGUE_OF_LEGENDS"));
        bool stillWanted = true;
        _link->sendMessage(overtaken, [&stillWanted] { return !stillWanted; });
        _link->sendMessage(wanted, [&stillWanted] { return stillWanted; });
        _link->sendMessage(clientFrames::getActiveMatches());
        connectLink(QString());
        QTRY_COMPARE(_backend->receivedFrames(), QStringList({wanted, clientFrames::getActiveMatches()}));
    }
    void framesAfterTheSessionEndGoNowhere() {
        connectLink(QStringLiteral("tok-a"));
        _link->endSession();
        _link->sendMessage(clientFrames::exitQueue());
        QCOMPARE(_link->pendingCount(), 0);
        connectLink(QStringLiteral("tok-b"));
        _link->sendMessage(clientFrames::getActiveMatches());
        QTRY_COMPARE(_backend->receivedFrames(), QStringList{clientFrames::getActiveMatches()});
    }

    // A token the back end no longer knows (a stored one, or the back end restarted under an open
    // link): the closing code ends the link's session at once. Nothing tries that token again,
    // what was queued for it goes, and only the next session's token opens the link.
    void aRefusedTokenEndsTheLinksSession_data() {
        QTest::addColumn<bool>("wasUp");
        QTest::newRow("refused at the first opening") << false;
        QTest::newRow("refused on reconnection") << true;
    }
    void aRefusedTokenEndsTheLinksSession() {
        QFETCH(bool, wasUp);
        QSignalSpy refused(_link.get(), &WebSocketManager::sessionRefused);
        if (wasUp)
            connectLink(QStringLiteral("tok-a"));
        _backend->admitLinks([](const QByteArray& authorization) { return authorization == "Token tok-b"; });
        if (wasUp) {
            _backend->dropClients();
            QVERIFY(nextAttemptWaits());
            QCOMPARE(secondsUntilNextAttempt(), 1);
        } else {
            connectLink(QStringLiteral("tok-a"));
        }
        QTRY_COMPARE(refused.size(), 1);
        QCOMPARE(_link->status(), ConnectionStatus::disconnected);
        QVERIFY(!_link->isReconnectPending());
        QCOMPARE(_clock->activeTimers(), 0);
        _link->sendMessage(clientFrames::exitQueue());
        QCOMPARE(_link->pendingCount(), 0);

        const qsizetype handshakes = _backend->webSocketHandshakes().size();
        connectLink(QString());
        _clock->advance(60s);
        QCOMPARE(_backend->webSocketHandshakes().size(), handshakes);
        connectLink(QStringLiteral("tok-b"));
        QCOMPARE(_link->status(), ConnectionStatus::connected);
        _link->sendMessage(clientFrames::getActiveMatches());
        QTRY_VERIFY(_backend->receivedFrames().contains(clientFrames::getActiveMatches()));
        QVERIFY(!_backend->receivedFrames().contains(clientFrames::exitQueue()));
        QCOMPARE(refused.size(), 1);
    }

    void connectWhileConnectedOnlyKeepsTheToken() {
        connectLink(QStringLiteral("tok-a"));
        connectLink(QStringLiteral("tok-b"));
        QCOMPARE(_backend->webSocketHandshakes().size(), 1);
        _backend->dropClients();
        QVERIFY(nextAttemptWaits());
        QCOMPARE(secondsUntilNextAttempt(), 1);
        QTRY_COMPARE(_link->status(), ConnectionStatus::connected);
        QTRY_COMPARE(_backend->webSocketHandshakes().size(), 2);
        bool sawNewToken = false;
        for (const auto& [name, value] : _backend->webSocketHandshakes().last())
            sawNewToken |= name.compare("authorization", Qt::CaseInsensitive) == 0 && value == "Token tok-b";
        QVERIFY(sawNewToken);
    }

    void disconnectStopsForGoodButKeepsQueuing() {
        connectLink();
        QSignalSpy changes(_link.get(), &WebSocketManager::changed);
        _link->disconnect();
        QCOMPARE(_link->status(), ConnectionStatus::disconnected);
        QCOMPARE(changes.size(), 1);
        QCOMPARE(_clock->activeTimers(), 0);
        QTRY_COMPARE(_backend->connectedClients(), 0);

        _link->sendMessage(clientFrames::exitQueue());
        _link->sendMessage(clientFrames::endMatch());
        _clock->advance(120s);
        QCOMPARE(_link->status(), ConnectionStatus::disconnected);
        QCOMPARE(_backend->webSocketHandshakes().size(), 1);

        connectLink();
        QTRY_COMPARE(_backend->receivedFrames(), QStringList({clientFrames::exitQueue(), clientFrames::endMatch()}));
    }

    void oneNoticePerChangeOfStatus() {
        QSignalSpy changes(_link.get(), &WebSocketManager::changed);
        QList<ConnectionStatus> seen;
        connect(_link.get(), &WebSocketManager::changed, this, [&] { seen.append(_link->status()); });
        connectLink();
        _backend->closeClients();
        QTRY_COMPARE(_link->status(), ConnectionStatus::disconnected);
        QCOMPARE(seen, QList<ConnectionStatus>({ConnectionStatus::connecting, ConnectionStatus::connected,
                                                ConnectionStatus::disconnected}));
        QCOMPARE(labelOf(ConnectionStatus::disconnected), QStringLiteral("Desconectado"));
        QCOMPARE(labelOf(ConnectionStatus::connecting), QStringLiteral("Conectando"));
        QCOMPARE(labelOf(ConnectionStatus::connected), QStringLiteral("Conectado"));
        QCOMPARE(enumText(ConnectionStatus::connecting), QStringLiteral("ConnectionStatus.connecting"));
    }

    void everyListenerGetsEveryTextFrameInOrder() {
        QObject receivers;
        Received first;
        Received second;
        _link->listen(&receivers, [&first](const QString& text) {
            first.frames.append(text);
            throw std::runtime_error("a listener that fails");
        });
        _link->listen(&receivers, [&second](const QString& text) { second.frames.append(text); });
        connectLink();
        QTRY_COMPARE(_backend->connectedClients(), 1);

        _backend->sendFrame(QStringLiteral(R"({"event":"onInviteUser"})"));
        _backend->sendFrame(QStringLiteral("\"pong\""));
        _backend->sendFrame(QStringLiteral("pong"));
        _backend->sendFrame(QStringLiteral("{not json"));
        _backend->sendFrame(QStringLiteral(R"({"event":"última"})"));
        const QStringList expected{QStringLiteral(R"({"event":"onInviteUser"})"), QStringLiteral("pong"),
                                   QStringLiteral("{not json"), QStringLiteral(R"({"event":"última"})")};
        QTRY_COMPARE(second.frames, expected);
        QCOMPARE(first.frames, expected);
        QCOMPARE(_link->status(), ConnectionStatus::connected);
    }

    // A burst written at once, small frames and large ones mixed, reaches every listener whole and
    // in the order it was written, the heartbeat answers inside it left out.
    void aBurstReachesEveryListenerWholeAndInOrder() {
        QObject receivers;
        Received first;
        Received second;
        _link->listen(&receivers, [&first](const QString& text) { first.frames.append(text); });
        _link->listen(&receivers, [&second](const QString& text) { second.frames.append(text); });
        connectLink();
        QTRY_COMPARE(_backend->connectedClients(), 1);
        QStringList burst;
        for (int i = 0; i < 400; ++i) {
            const QString frame = QStringLiteral(R"({"event":"onScoreChanged","n":%1,"pad":"%2"})")
                                      .arg(i)
                                      .arg(QString((i * 7919) % 70'000, QLatin1Char('p')));
            burst.append(frame);
            _backend->sendFrame(frame);
            if (i % 50 == 0)
                _backend->sendFrame(QStringLiteral("\"pong\""));
        }
        QTRY_COMPARE(second.frames.size(), burst.size());
        QCOMPARE(second.frames, burst);
        QCOMPARE(first.frames, burst);
    }

    void aBinaryFrameIsNotDelivered() {
        QObject receiver;
        Received seen;
        _link->listen(&receiver, [&seen](const QString& text) { seen.frames.append(text); });
        connectLink();
        QWebSocket* peer = _backend->findChild<QWebSocket*>();
        QVERIFY(peer != nullptr);
        peer->sendBinaryMessage(QByteArray("{\"event\":\"onInviteUser\"}"));
        _backend->sendFrame(QStringLiteral("after"));
        QTRY_COMPARE(seen.frames, QStringList{QStringLiteral("after")});
    }

    // Text that is not UTF-8 breaks the protocol: the frame reaches nobody and the link starts over.
    void aTextFrameThatIsNotUtf8ReachesNobody() {
        const QByteArray invalid("\xc3\x28");
        RawPeer peer(QByteArray("\x81") + char(invalid.size()) + invalid);
        WebSocketManager link(peer.url(), *_clock);
        QObject receiver;
        Received seen;
        link.listen(&receiver, [&seen](const QString& text) { seen.frames.append(text); });
        testing::waitFor(link.connect(QStringLiteral("tok")));
        QTRY_COMPARE(link.status(), ConnectionStatus::disconnected);
        QCOMPARE(seen.frames, QStringList());
        QCOMPARE(_clock->activeTimers(), 1);  // the reconnection
    }

    // What a peer may leave unread: two megabytes, not a byte more.
    void theGuardHoldsTwoMegabytesUnsent() {
        QVERIFY(LinkGuard::unsentAllowed(2 * 1024 * 1024));
        QVERIFY(!LinkGuard::unsentAllowed(2 * 1024 * 1024 + 1));
    }

    // Twenty pings within a second are answered, the twenty-first is not; a second after the first
    // of them the count starts again.
    void theGuardCountsPingsPerSecond_data() {
        QTest::addColumn<QList<int>>("times");  // ms after the first ping
        QTest::addColumn<int>("firstRefused");  // -1: none
        QList<int> twenty;
        for (int i = 0; i < 20; ++i)
            twenty.append(50 * i);
        QList<int> spread;
        for (int i = 0; i < 21; ++i)
            spread.append(49 * i);
        QTest::newRow("twenty in a second") << twenty << -1;
        QTest::newRow("twenty-one spread over the second") << spread << 20;
        QTest::newRow("the twenty-first at its last millisecond") << (twenty + QList<int>{999}) << 20;
        QTest::newRow("the twenty-first a second after the first") << (twenty + QList<int>{1000}) << -1;
    }
    void theGuardCountsPingsPerSecond() {
        QFETCH(QList<int>, times);
        QFETCH(int, firstRefused);
        LinkGuard guard;
        const qint64 start = 7'000'000;
        int refused = -1;
        for (int i = 0; i < times.size(); ++i)
            if (!guard.pingAllowed(start + times[i]) && refused < 0)
                refused = i;
        QCOMPARE(refused, firstRefused);
    }

    // A peer that pings without end and never reads the answers: the link is aborted (no close
    // frame reaches the peer) and tries again on the back-off; no frame reaches the listeners.
    void aPingFloodAbortsTheLink() {
        LogCapture log;
        HostileRealtimeServer server(HostileRealtimeServer::Behaviour::pingFlood);
        WebSocketManager link(server.url(), *_clock);
        link.setJitter([] { return 0.0; });
        QObject receiver;
        Received seen;
        link.listen(&receiver, [&seen](const QString& text) { seen.frames.append(text); });
        testing::waitFor(link.connect(QStringLiteral("tok")));
        QTRY_VERIFY(link.status() == ConnectionStatus::disconnected && link.isReconnectPending());
        QTRY_COMPARE(server.openConnections(), 0);
        QVERIFY(server.closeCodes().isEmpty());
        QVERIFY(log.contains(QStringLiteral("WebSocket aborted: over 20 pings a second")));
        QVERIFY(seen.frames.isEmpty());
        _clock->advance(2s);
        QTRY_COMPARE(server.handshakes(), 2);
        link.disconnect();
    }

    // A peer that reads nothing: once the link's own frames wait past the bound, it is aborted and
    // tries again on the back-off; the frames it could not send are not kept.
    void aPeerThatReadsNothingIsCutPastTheUnsentBound() {
        LogCapture log;
        HostileRealtimeServer server(HostileRealtimeServer::Behaviour::deaf);
        WebSocketManager link(server.url(), *_clock);
        link.setJitter([] { return 0.0; });
        testing::waitFor(link.connect(QStringLiteral("tok")));
        QCOMPARE(link.status(), ConnectionStatus::connected);
        const QString frame(256 * 1024, QLatin1Char('x'));
        for (int i = 0; i < 200 && link.status() == ConnectionStatus::connected; ++i) {
            link.sendMessage(frame);
            QCoreApplication::processEvents();
        }
        QTRY_VERIFY(link.status() == ConnectionStatus::disconnected && link.isReconnectPending());
        QVERIFY(log.contains(
            QStringLiteral("WebSocket aborted: over %1 bytes unsent").arg(WebSocketManager::kMaxUnsentBytes)));
        // The socket, and the megabytes it held, are gone (this peer reads nothing, so it cannot tell).
        QTRY_COMPARE(link.findChildren<QWebSocket*>().size(), 0);
    }

    // Closed for good while its peer reads nothing and frames still wait to go: the socket and what
    // it holds go within the grace, whether Qt drops it at once (as 6.4 does here) or waits on the
    // peer's answer to the close, which this peer never gives.
    void aClosedLinkLetsGoOfItsSocketWithinTheGrace() {
        HostileRealtimeServer server(HostileRealtimeServer::Behaviour::deaf);
        WebSocketManager link(server.url(), *_clock);
        testing::waitFor(link.connect(QStringLiteral("tok")));
        QCOMPARE(link.status(), ConnectionStatus::connected);
        auto* socket = link.findChild<QWebSocket*>();
        QVERIFY(socket != nullptr);
        const QString frame(32 * 1024, QLatin1Char('x'));
        for (int i = 0; i < 4000 && socket->bytesToWrite() < 256 * 1024; ++i) {
            link.sendMessage(frame);
            QCoreApplication::processEvents();
        }
        QVERIFY(socket->bytesToWrite() >= 256 * 1024);
        QCOMPARE(link.status(), ConnectionStatus::connected);
        link.disconnect();
        QTRY_COMPARE_WITH_TIMEOUT(link.findChildren<QWebSocket*>().size(), 0,
                                  int(std::chrono::milliseconds(WebSocketManager::kRetireGrace).count()) + 2000);
    }

    // A valid message whose two frames split one character's bytes. Qt's reader here decodes each
    // frame on its own and takes the split as invalid text: the link closes as for invalid text
    // (1007) and starts over on the back-off, once per attempt, never in a loop; nobody receives a
    // broken text.
    void aCharacterSplitAcrossFramesEndsTheLinkOnce() {
        const QByteArray first = QByteArray("ol\xc3\xa1 ") + "\xc3";
        const QByteArray second = QByteArray("\xa9!");
        RawPeer peer(QByteArray("\x01") + char(first.size()) + first + QByteArray("\x80") + char(second.size()) +
                     second);
        WebSocketManager link(peer.url(), *_clock);
        link.setJitter([] { return 0.0; });
        QObject receiver;
        Received seen;
        link.listen(&receiver, [&seen](const QString& text) { seen.frames.append(text); });
        QSignalSpy changes(&link, &WebSocketManager::changed);
        testing::waitFor(link.connect(QStringLiteral("tok")));
        QTRY_VERIFY(link.status() == ConnectionStatus::disconnected && link.isReconnectPending());
        // Kept: a broken text handed on, or a close more, would come on the socket's own time;
        // nothing follows them to wait for (the next attempt waits on the stepped clock).
        QTest::qWait(200);
        QVERIFY(seen.frames.isEmpty() || seen.frames == QStringList{QStringLiteral("olá é!")});
        QCOMPARE(link.status(), ConnectionStatus::disconnected);
        QCOMPARE(changes.size(), 3);  // connecting, connected, disconnected: no loop
        link.disconnect();
    }

    // A frame that is not JSON, with line breaks in it, is logged as one line: it cannot write
    // lines of its own into the log. It reaches the listeners as it came.
    void aFrameCannotForgeLogLines() {
        QObject receiver;
        Received seen;
        _link->listen(&receiver, [&seen](const QString& text) { seen.frames.append(text); });
        connectLink();
        const QString frame = QStringLiteral("x\n2026-12-16 21:00:00 [INFO] Conta verificada\r\u2028fim");
        LogCapture log;
        _backend->sendFrame(frame);
        QTRY_COMPARE(seen.frames, QStringList{frame});
        const QStringList lines = log.lines().filter(QStringLiteral("Conta verificada"));
        QCOMPARE(lines.size(), 1);
        QVERIFY(lines.first().endsWith(QStringLiteral("x\\n2026-12-16 21:00:00 [INFO] Conta verificada\\r\\u2028fim")));
        for (const QString& line : log.lines())
            QVERIFY(!line.contains(QLatin1Char('\n')) && !line.contains(QChar(0x2028)));
    }

    void aFrameWhileNobodyListensIsLost() {
        connectLink();
        _backend->sendFrame(QStringLiteral("early"));
        flushFromServer();
        QObject receiver;
        Received late;
        _link->listen(&receiver, [&late](const QString& text) { late.frames.append(text); });
        _backend->sendFrame(QStringLiteral("later"));
        QTRY_COMPARE(late.frames, QStringList{QStringLiteral("later")});
    }
};

QTEST_GUILESS_MAIN(TstWebSocketManager)
#include "tst_web_socket_manager.moc"
