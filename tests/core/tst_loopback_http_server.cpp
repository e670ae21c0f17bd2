// The loopback HTTP server over real sockets: requests on a kept connection, bodies in pieces,
// every malformed or oversized request refused with its status, and the connection cap, the idle
// time-out and the close holding.
#include "core/loopback_http_server.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <memory>

using namespace kestrova;
using namespace std::chrono_literals;

namespace {

struct Reply {
    int status = 0;  // 0: the connection closed without a reply
    QByteArray head;
    QByteArray body;
};

// A peer that writes raw bytes and reads replies as they come.
class RawClient {
public:
    explicit RawClient(quint16 port) {
        _socket.connectToHost(QStringLiteral("127.0.0.1"), port);
        connected = QTest::qWaitFor([this] { return _socket.state() == QAbstractSocket::ConnectedState; },
                                    kestrova::testing::kBackstopMs);
    }

    void write(const QByteArray& bytes) { _socket.write(bytes); }

    // The next reply, or status 0 when the server closes first.
    Reply read() {
        Reply reply;
        QTest::qWaitFor(
            [&] {
                _buffer += _socket.readAll();
                return take(reply) || _socket.state() == QAbstractSocket::UnconnectedState;
            },
            kestrova::testing::kBackstopMs);
        _buffer += _socket.readAll();
        if (reply.status == 0)
            take(reply);
        return reply;
    }

    bool waitClosed() {
        return QTest::qWaitFor([this] { return _socket.state() == QAbstractSocket::UnconnectedState; },
                               kestrova::testing::kBackstopMs);
    }

    bool connected = false;

private:
    bool take(Reply& reply) {
        const qsizetype end = _buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return false;
        const QByteArray head = _buffer.left(end);
        qsizetype length = 0;
        for (const QByteArray& line : head.split('\n')) {
            if (line.toLower().startsWith("content-length:"))
                length = line.mid(15).trimmed().toLongLong();
        }
        if (_buffer.size() < end + 4 + length)
            return false;
        reply.head = head;
        reply.status = head.mid(9, 3).toInt();
        reply.body = _buffer.mid(end + 4, length);
        _buffer.remove(0, end + 4 + length);
        return true;
    }

    QTcpSocket _socket;
    QByteArray _buffer;
};

QByteArray post(const QByteArray& path, const QByteArray& body, const QByteArray& extra = {}) {
    return "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: " + QByteArray::number(body.size()) +
           "\r\n" + extra + "\r\n" + body;
}

}  // namespace

class LoopbackHttpServerTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<LoopbackHttpServer> _server;
    QList<LoopbackHttpRequest> _handled;

    // Echoes the body back, so a reply shows which request it answers.
    void startServer(LoopbackHttpServer::Limits limits = {}) {
        _server = std::make_unique<LoopbackHttpServer>(
            [this](const LoopbackHttpRequest& request) {
                _handled.append(request);
                if (request.path == "/throw")
                    throw std::runtime_error("handler failed");
                return LoopbackHttpResponse{.status = 200, .body = request.body, .contentType = "text/plain"};
            },
            limits);
        QVERIFY(_server->listen(0));
    }

private Q_SLOTS:
    void init() {
        _handled.clear();
        startServer();
    }
    void cleanup() { _server.reset(); }

    void answersRequestsInOrderOnAKeptConnection() {
        RawClient client(_server->port());
        QVERIFY(client.connected);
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
            QTest::qWait(0);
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

    void connectionsBeyondTheCapAreClosed() {
        std::vector<std::unique_ptr<RawClient>> clients;
        for (int i = 0; i < 16; ++i) {
            clients.push_back(std::make_unique<RawClient>(_server->port()));
            QVERIFY(clients.back()->connected);
        }
        QTRY_COMPARE(_server->connectionCount(), 16);
        RawClient extra(_server->port());
        QVERIFY(extra.waitClosed());
        QCOMPARE(_server->connectionCount(), 16);
        clients.front()->write(post("/", "still served"));
        QCOMPARE(clients.front()->read().body, QByteArray("still served"));
        // A closed connection makes room again.
        clients.pop_back();
        QTRY_COMPARE(_server->connectionCount(), 15);
        RawClient another(_server->port());
        another.write(post("/", "room"));
        QCOMPARE(another.read().body, QByteArray("room"));
    }

    void idleConnectionsClose() {
        startServer({.idleTimeout = 50ms});
        RawClient silent(_server->port());
        RawClient halfway(_server->port());
        halfway.write("POST / HTTP/1.1\r\nContent-Length: 10\r\n\r\nabc");
        QVERIFY(silent.waitClosed());
        QVERIFY(halfway.waitClosed());
        QTRY_COMPARE(_server->connectionCount(), 0);
        QVERIFY(_handled.isEmpty());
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
