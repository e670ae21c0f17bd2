// The loopback HTTP server over real sockets: requests on a kept connection, bodies in pieces,
// every malformed or oversized request refused with its status, and the connection cap, the
// deadlines and the close holding against peers that trickle, pile up requests or never read.
#include "core/loopback_http_server.h"
#include "hostile_peers.h"
#include "manual_clock.h"

#include <QScopeGuard>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <stdexcept>

using namespace kestrova;
using namespace std::chrono_literals;
using kestrova::testing::ManualClock;

namespace {

using Reply = kestrova::testing::RawReply;
using RawClient = kestrova::testing::RawHttpPeer;

QByteArray post(const QByteArray& path, const QByteArray& body, const QByteArray& extra = {}) {
    return kestrova::testing::rawPost(path, body, extra);
}

}  // namespace

class LoopbackHttpServerTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<LoopbackHttpServer> _server;
    QList<LoopbackHttpRequest> _handled;

    qint64 _mostUnsent = 0;

    // Echoes the body back, so a reply shows which request it answers; notes the most reply bytes
    // that waited for their peers whenever a request was handed over.
    void startServer(LoopbackHttpServer::Limits limits = {}, Clock& clock = Clock::system()) {
        _server.reset();
        _server = std::make_unique<LoopbackHttpServer>(
            [this](const LoopbackHttpRequest& request) {
                _handled.append(request);
                _mostUnsent = std::max(_mostUnsent, _server->unsentBytes());
                if (request.path == "/throw")
                    throw std::runtime_error("handler failed");
                return LoopbackHttpResponse{.status = 200, .body = request.body, .contentType = "text/plain"};
            },
            limits, clock);
        QVERIFY(_server->listen(0));
    }

private Q_SLOTS:
    void init() {
        _handled.clear();
        _mostUnsent = 0;
        startServer();
    }
    void cleanup() { _server.reset(); }

    void answersRequestsInOrderOnAKeptConnection() {
        RawClient client(_server->port());
        QVERIFY(client.connected());
        client.write(post("/a?x=1", "first"));
        const Reply first = client.read();
        QCOMPARE(first.status, 200);
        QCOMPARE(first.body, QByteArray("first"));
        // Two requests in one write, the second split from its body.
        client.write(post("/b", "second") + post("/c", "third").chopped(2));
        const Reply second = client.read();
        client.write("rd");
        const Reply third = client.read();
        QCOMPARE(second.body, QByteArray("second"));
        QCOMPARE(third.body, QByteArray("third"));
        QCOMPARE(_handled.size(), 3);
        QCOMPARE(_handled[0].method, QByteArray("POST"));
        QCOMPARE(_handled[0].target, QByteArray("/a?x=1"));
        QCOMPARE(_handled[0].path, QByteArray("/a"));
        QCOMPARE(_handled[0].header("host"), QByteArray("127.0.0.1"));
    }

    void readsABodyThatArrivesInPieces() {
        RawClient client(_server->port());
        const QByteArray body(100000, 'k');
        const QByteArray request = post("/big", body);
        for (qsizetype at = 0; at < request.size(); at += 7001) {
            client.write(request.mid(at, 7001));
            // The same as a zero wait: this piece goes out and is read before the next is written.
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        const Reply reply = client.read();
        QCOMPARE(reply.status, 200);
        QCOMPARE(reply.body.size(), body.size());
        QCOMPARE(_handled.size(), 1);
    }

    void acceptsABodyOfExactlyTheCap() {
        RawClient client(_server->port());
        client.write(post("/cap", QByteArray(1024 * 1024, 'x')));
        QCOMPARE(client.read().status, 200);
        QCOMPARE(_handled.value(0).body.size(), 1024 * 1024);
    }

    void refusesBadRequests_data() {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<int>("status");
        QTest::newRow("not HTTP") << QByteArray("hello there\r\n\r\n") << 400;
        QTest::newRow("empty request line") << QByteArray("\r\n\r\n") << 400;
        QTest::newRow("other version") << QByteArray("GET / HTTP/2.0\r\n\r\n") << 400;
        QTest::newRow("target not a path") << QByteArray("GET gsi HTTP/1.1\r\n\r\n") << 400;
        QTest::newRow("space in the target") << QByteArray("GET /a b HTTP/1.1\r\n\r\n") << 400;
        QTest::newRow("bare line feed") << QByteArray("GET / HTTP/1.1\nHost: a\r\n\r\n") << 400;
        QTest::newRow("folded header") << QByteArray("GET / HTTP/1.1\r\nA: b\r\n c\r\n\r\n") << 400;
        QTest::newRow("space before colon") << QByteArray("GET / HTTP/1.1\r\nHost : a\r\n\r\n") << 400;
        QTest::newRow("control in value") << QByteArray("GET / HTTP/1.1\r\nA: b\x01\r\n\r\n") << 400;
        QTest::newRow("length not a number") << QByteArray("POST / HTTP/1.1\r\nContent-Length: 1x\r\n\r\n1x") << 400;
        QTest::newRow("negative length") << QByteArray("POST / HTTP/1.1\r\nContent-Length: -1\r\n\r\n") << 400;
        QTest::newRow("length past 64 bits")
            << QByteArray("POST / HTTP/1.1\r\nContent-Length: 99999999999999999999\r\n\r\n") << 400;
        QTest::newRow("two lengths") << QByteArray("POST / HTTP/1.1\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\n")
                                     << 400;
        QTest::newRow("chunked body") << QByteArray("POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n")
                                      << 501;
        QTest::newRow("body over the cap")
            << QByteArray("POST / HTTP/1.1\r\nContent-Length: 1048577\r\n\r\n" + QByteArray(1000, 'x')) << 413;
        QTest::newRow("headers over the cap")
            << QByteArray("GET / HTTP/1.1\r\nA: " + QByteArray(20000, 'a') + "\r\n\r\n") << 431;
        QTest::newRow("head never ends") << QByteArray("GET / HTTP/1.1\r\nA: " + QByteArray(20000, 'a')) << 431;
    }
    void refusesBadRequests() {
        QFETCH(QByteArray, request);
        QFETCH(int, status);
        RawClient client(_server->port());
        client.write(request);
        const Reply reply = client.read();
        QCOMPARE(reply.status, status);
        QVERIFY(reply.head.contains("Connection: close"));
        QVERIFY(client.waitClosed());
        QVERIFY(_handled.isEmpty());
        // The server goes on with the next peer.
        RawClient next(_server->port());
        next.write(post("/", "ok"));
        QCOMPARE(next.read().body, QByteArray("ok"));
    }

    void closesAfterTheReplyWhenAsked_data() {
        QTest::addColumn<QByteArray>("request");
        QTest::newRow("HTTP/1.0") << QByteArray("GET /old HTTP/1.0\r\n\r\n");
        QTest::newRow("Connection: close") << QByteArray("GET /new HTTP/1.1\r\nConnection: close\r\n\r\n");
    }
    void closesAfterTheReplyWhenAsked() {
        QFETCH(QByteArray, request);
        RawClient client(_server->port());
        client.write(request);
        QCOMPARE(client.read().status, 200);
        QVERIFY(client.waitClosed());
    }

    void aFailingHandlerGets500AndTheServerGoesOn() {
        RawClient client(_server->port());
        client.write(post("/throw", "x"));
        QCOMPARE(client.read().status, 500);
        client.write(post("/after", "y"));
        QCOMPARE(client.read().body, QByteArray("y"));
    }

    // Sixteen peers that each send a head and then trickle cannot lock the game out: it takes the
    // place of one of them.
    void slowPeersCannotHoldEveryPlace() {
        std::vector<std::unique_ptr<RawClient>> slow;
        for (int i = 0; i < 16; ++i) {
            slow.push_back(std::make_unique<RawClient>(_server->port()));
            slow.back()->write("POST /gsi HTTP/1.1\r\nContent-Length: 100\r\n\r\n" + QByteArray(i + 1, 'x'));
        }
        QTRY_COMPARE(_server->connectionsIn(LoopbackConnection::Phase::request), 16);
        RawClient game(_server->port());
        game.write(post("/gsi", "the game's post"));
        QCOMPARE(game.read().body, QByteArray("the game's post"));
        QTRY_VERIFY(std::count_if(slow.begin(), slow.end(), [](const auto& peer) { return peer->isClosed(); }) == 1);
        QCOMPARE(_server->connectionCount(), 16);
    }

    // When full, a newcomer takes the place of a connection that has never sent a whole head, the
    // longest open first, then of one that has never been answered (a head whose body is held
    // back), and only then of one whose peer has posted before, the longest waiting first.
    void aNewcomerTakesThePlaceOfOneThatNeverSentAHead() {
        ManualClock clock;  // no deadline passes meanwhile
        startServer({.maxConnections = 4}, clock);
        RawClient answered(_server->port());
        answered.write(post("/", "answered"));
        QCOMPARE(answered.read().body, QByteArray("answered"));
        RawClient halfway(_server->port());
        halfway.write("POST / HTTP/1.1\r\nContent-Length: 13\r\n\r\nhalf");
        QTRY_COMPARE(_server->connectionsIn(LoopbackConnection::Phase::request), 1);
        RawClient silent1(_server->port());
        RawClient silent2(_server->port());
        QTRY_COMPARE(_server->connectionCount(), 4);

        RawClient newcomer(_server->port());
        newcomer.write(post("/", "in"));
        QCOMPARE(newcomer.read().body, QByteArray("in"));
        QVERIFY(silent1.waitClosed());
        RawClient another(_server->port());
        another.write(post("/", "in too"));
        QCOMPARE(another.read().body, QByteArray("in too"));
        QVERIFY(silent2.waitClosed());
        // The half request goes before any peer that has been answered.
        RawClient third(_server->port());
        third.write(post("/", "third"));
        QCOMPARE(third.read().body, QByteArray("third"));
        QVERIFY(halfway.waitClosed());
        // Every place now holds a peer that has been answered: the longest waiting goes.
        RawClient fourth(_server->port());
        fourth.write(post("/", "fourth"));
        QCOMPARE(fourth.read().body, QByteArray("fourth"));
        QVERIFY(answered.waitClosed());
        QCOMPARE(_server->connectionCount(), 4);
        newcomer.write(post("/", "still here"));
        QCOMPARE(newcomer.read().body, QByteArray("still here"));
    }

    // A flood of peers that send a head and hold its body back takes the places of one another,
    // never that of the kept connection of the game, which posts between the waves: every post on
    // it is answered on the same connection.
    void aFloodNeverTakesTheKeptConnectionOfThePeerThatPosts() {
        ManualClock clock;
        startServer({}, clock);
        const int others = LoopbackHttpLimits{}.maxConnections - 1;
        RawClient game(_server->port());
        std::vector<std::unique_ptr<RawClient>> flood;
        const auto closed = [&flood, &game] {
            return int(std::count_if(flood.begin(), flood.end(), [](const auto& peer) { return peer->isClosed(); })) +
                   (game.isClosed() ? 1 : 0);
        };
        for (int wave = 0; wave < 4; ++wave) {
            const QByteArray body = "post " + QByteArray::number(wave);
            game.write(post("/gsi", body));
            QCOMPARE(game.read().body, body);
            for (int i = 0; i < others + 1; ++i) {
                flood.push_back(std::make_unique<RawClient>(_server->port()));
                flood.back()->writeNow("POST /gsi HTTP/1.1\r\nContent-Length: 100\r\n\r\nheld");
                // Each head is read before the next peer comes, and each newcomer past the cap
                // takes one place.
                const int opened = int(flood.size());
                QTRY_COMPARE(_server->connectionsIn(LoopbackConnection::Phase::request), std::min(opened, others));
                QTRY_COMPARE(closed(), std::max(0, opened - others));
            }
        }
        QVERIFY(!game.isClosed());
        game.write(post("/gsi", "last"));
        QCOMPARE(game.read().body, QByteArray("last"));
        QCOMPARE(_handled.size(), 5);
    }

    // A request that the system already holds whole for the connection about to make room is read
    // and answered, and another connection goes.
    void aWholeRequestWaitingUnreadIsAnsweredNotDropped() {
        startServer({.maxConnections = 2});
        RawClient first(_server->port());
        RawClient second(_server->port());
        QTRY_COMPARE(_server->connectionCount(), 2);
        first.writeNow(post("/", "waiting"));
        // Connected by the system alone: the server meets the newcomer and the waiting request in
        // the same turn.
        kestrova::testing::BlockingHttpPeer newcomer(_server->port());
        QCOMPARE(first.read().body, QByteArray("waiting"));
        QVERIFY(second.waitClosed());
        QCOMPARE(_server->connectionCount(), 2);
    }

    // The deadline runs from a request's first byte: bytes that keep trickling in do not put it
    // off. Between requests a connection may stay idle longer.
    void aRequestMustBeWholeWithinItsDeadline() {
        ManualClock clock;
        startServer({.requestTimeout = 5s, .idleTimeout = 10s}, clock);
        RawClient trickle(_server->port());
        RawClient idle(_server->port());
        RawClient answered(_server->port());
        answered.write(post("/", "done"));
        QCOMPARE(answered.read().body, QByteArray("done"));
        trickle.write("POST / HTTP/1.1\r\n");
        QTRY_COMPARE(_server->connectionsIn(LoopbackConnection::Phase::request), 1);
        for (int second = 1; second <= 4; ++second) {
            clock.advance(1s);
            trickle.write("X-Slow: " + QByteArray::number(second) + "\r\n");
            QVERIFY(trickle.flush());
        }
        clock.advance(1s);
        QVERIFY(trickle.waitClosed());
        QCOMPARE(_server->connectionCount(), 2);
        clock.advance(5s);
        QVERIFY(idle.waitClosed());
        QVERIFY(answered.waitClosed());
        QTRY_COMPARE(_server->connectionCount(), 0);
        QCOMPARE(_handled.size(), 1);
        _server.reset();
    }

    // A peer that piles up requests and never reads the replies: the server stops reading from it
    // once a little is waiting, and answers everything, in order, once the peer reads again.
    void aPeerThatDoesNotReadIsNotReadEither() {
        // No deadline ends the peer while the test takes its time.
        ManualClock clock;
        const LoopbackHttpServer::Limits limits;
        startServer(limits, clock);
        RawClient peer(_server->port(), 4096);
        constexpr int kCount = 3000;
        const auto bodyOf = [](int i) { return QByteArray::number(i).rightJustified(4096, '.'); };
        QByteArray requests;
        for (int i = 0; i < kCount; ++i)
            requests += post("/piled", bodyOf(i));
        peer.write(requests);
        QTRY_COMPARE(_server->connectionsIn(LoopbackConnection::Phase::stalled), 1);
        QVERIFY(_handled.size() < kCount);
        QVERIFY2(_mostUnsent <= limits.maxUnsentBytes, qPrintable(QString::number(_mostUnsent)));
        for (int i = 0; i < kCount; ++i) {
            const Reply reply = peer.read();
            if (reply.body != bodyOf(i))
                QFAIL(qPrintable(QStringLiteral("reply %1 is wrong").arg(i)));
        }
        QCOMPARE(_handled.size(), kCount);
        _server.reset();
    }

    // What follows a request runs once its reply is in the peer's hands; when it fails, the
    // connection still serves the next request.
    void whatFollowsARequestRunsOnceTheReplyHasLeft() {
        const int peer = ::socket(AF_INET, SOCK_STREAM, 0);
        QVERIFY(peer >= 0);
        const auto closePeer = qScopeGuard([peer] { ::close(peer); });
        QList<ssize_t> readableAfter;
        LoopbackHttpServer server([&](const LoopbackHttpRequest& request) {
            LoopbackHttpResponse response{.status = 200, .body = request.body, .contentType = "text/plain"};
            response.afterReply = [&, failing = request.path == "/fail"] {
                char byte = 0;
                readableAfter.append(::recv(peer, &byte, 1, MSG_PEEK | MSG_DONTWAIT));
                if (failing)
                    throw std::runtime_error("what follows failed");
            };
            return response;
        });
        QVERIFY(server.listen(0));
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(server.port());
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        QCOMPARE(::connect(peer, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        QByteArray received;
        const auto exchange = [&](const QByteArray& path, const QByteArray& body) {
            const QByteArray request = post(path, body);
            if (::send(peer, request.constData(), size_t(request.size()), 0) != ssize_t(request.size()))
                return false;
            const qsizetype before = received.size();
            return QTest::qWaitFor(
                [&] {
                    char buffer[4096];
                    const ssize_t got = ::recv(peer, buffer, sizeof buffer, MSG_DONTWAIT);
                    if (got > 0)
                        received.append(buffer, got);
                    return received.size() > before && received.endsWith(body);
                },
                kestrova::testing::kBackstopMs);
        };
        QVERIFY(exchange("/fail", "first"));
        QVERIFY(exchange("/next", "second"));
        QCOMPARE(readableAfter, (QList<ssize_t>{1, 1}));
    }

    void aPeerThatHalfClosesStillGetsItsAnswer() {
        RawClient client(_server->port());
        client.write(post("/half", "asked and done"));
        client.halfClose();
        const Reply reply = client.read();
        QCOMPARE(reply.status, 200);
        QCOMPARE(reply.body, QByteArray("asked and done"));
    }

    void closeDropsConnectionsAndFreesThePort() {
        RawClient client(_server->port());
        QTRY_COMPARE(_server->connectionCount(), 1);
        const quint16 port = _server->port();
        _server->close();
        QVERIFY(!_server->isListening());
        QVERIFY(client.waitClosed());
        QTcpServer other;
        QVERIFY(other.listen(QHostAddress::LocalHost, port));
    }

    void aTakenPortCannotBeBound() {
        LoopbackHttpServer second([](const LoopbackHttpRequest&) { return LoopbackHttpResponse{}; });
        QVERIFY(!second.listen(_server->port()));
        QVERIFY(!second.isListening());
    }
};

QTEST_GUILESS_MAIN(LoopbackHttpServerTest)
#include "tst_loopback_http_server.moc"
