// The game-state server at the game's pace: one kept connection posts a real game document
// (tests/fixtures/cs2, the 11 KB spectator capture made the player's own, the kills rising with
// every post), the next post leaving when the reply to the one before has come, as the game does.
// The server runs as shipped: the real-time link to the fake back end carries its score frames
// and logs what it logs. Its anchor, in the same run and in turns with it: a bare socket server
// that reads each request whole (head and Content-Length body) and answers 200.
//
// Prints posts per second of both, the ratio of each pair (min/median/max), and the time from
// writing a post to reading its reply on the server alone (median and 99th percentile).
//
// Usage: bench_gsi_server [posts per round] [rounds]   (2000 and 15 when not given)
// Console lines go to standard error: send them to a file (2>gsi-log.txt), as a terminal that
// draws them would measure itself.

#include "bench_pairs.h"
#include "core/json.h"
#include "core/log_sink.h"
#include "game/gsi_local_server.h"
#include "core/services/web_socket_manager.h"
#include "fake_backend.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <cstdio>
#include <memory>
#include <vector>

using namespace kestrova;

namespace {

const QString kToken = QStringLiteral("6c1e4b1a-8d52-4a3f-9b0e-2f7d5c9a1e34");

struct Round {
    double postsPerSecond = 0;
    std::vector<double> replyMicros;
    bool complete = false;
};

// The capture, with the player's own id and the install's token; `kills` set per post.
std::vector<QByteArray> postsOf(int count) {
    QFile file(
        QStringLiteral(KESTROVA_SOURCE_DIR "/tests/fixtures/cs2/csgogsi-test-spectator-allplayers-semisynthetic.json"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    Json document = *parseJson(file.readAll());
    document["player"]["steamid"] = document["provider"]["steamid"];
    document["auth"] = {{"token", kToken.toStdString()}};
    std::vector<QByteArray> posts;
    posts.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        document["player"]["match_stats"]["kills"] = i % 900 + 1;
        const QByteArray body = QByteArray::fromStdString(document.dump());
        posts.push_back("POST /gsi HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\nContent-Length: " +
                        QByteArray::number(body.size()) + "\r\n\r\n" + body);
    }
    return posts;
}

// Posts one after the other on one kept connection: the next goes when the reply has come.
Round measure(quint16 port, const std::vector<QByteArray>& posts) {
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    if (!socket.waitForConnected(10000))
        return {};
    const int count = int(posts.size());
    Round round;
    round.replyMicros.reserve(posts.size());
    QElapsedTimer clock;
    clock.start();
    qint64 sentAt = 0;
    int replies = 0;
    QByteArray buffer;
    QEventLoop loop;
    QObject::connect(&socket, &QTcpSocket::readyRead, &loop, [&] {
        buffer += socket.readAll();
        // Every reply has an empty body: a reply is its head.
        for (qsizetype end; (end = buffer.indexOf("\r\n\r\n")) >= 0; buffer.remove(0, end + 4)) {
            round.replyMicros.push_back(double(clock.nsecsElapsed() - sentAt) / 1000);
            if (++replies == count) {
                loop.quit();
                return;
            }
            sentAt = clock.nsecsElapsed();
            socket.write(posts[std::size_t(replies)]);
        }
    });
    QTimer::singleShot(120'000, &loop, &QEventLoop::quit);
    const qint64 start = clock.nsecsElapsed();
    sentAt = start;
    socket.write(posts[0]);
    loop.exec();
    round.postsPerSecond = replies / (double(clock.nsecsElapsed() - start) / 1e9);
    round.complete = replies == count;
    return round;
}

// Reads each request whole (head and Content-Length body) and answers 200 with nothing.
class BareServer : public QObject {
public:
    BareServer() {
        _server.listen(QHostAddress::LocalHost, 0);
        connect(&_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = _server.nextPendingConnection()) {
                auto buffer = std::make_shared<QByteArray>();
                connect(socket, &QTcpSocket::readyRead, socket, [socket, buffer] {
                    *buffer += socket->readAll();
                    for (;;) {
                        const qsizetype end = buffer->indexOf("\r\n\r\n");
                        if (end < 0)
                            return;
                        const qsizetype at = buffer->indexOf("Content-Length: ") + 16;
                        const qsizetype length = buffer->mid(at, buffer->indexOf('\r', at) - at).toLongLong();
                        if (buffer->size() < end + 4 + length)
                            return;
                        buffer->remove(0, end + 4 + length);
                        socket->write("HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n");
                    }
                });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    quint16 port() const { return _server.serverPort(); }

private:
    QTcpServer _server;
};

}  // namespace

int main(int argc, char** argv) {
    // Console lines as the shipped program writes them.
    qSetMessagePattern(QStringLiteral("%{message}"));
    QCoreApplication app(argc, argv);
    const LogSink logSink;
    const int count = argc > 1 ? std::max(2, QString::fromLocal8Bit(argv[1]).toInt()) : 2000;
    const int rounds = argc > 2 ? std::max(1, QString::fromLocal8Bit(argv[2]).toInt()) : 15;

    testing::FakeBackend backend;
    backend.start();
    WebSocketManager link(backend.webSocketUrl());
    QCoro::Task<> opening = link.connect(QStringLiteral("bench-token"));
    {
        QEventLoop wait;
        QObject::connect(&link, &WebSocketManager::changed, &wait, [&] {
            if (link.status() != ConnectionStatus::connecting)
                wait.quit();
        });
        QTimer::singleShot(60'000, &wait, &QEventLoop::quit);
        if (link.status() == ConnectionStatus::connecting)
            wait.exec();
    }
    if (link.status() != ConnectionStatus::connected) {
        std::fprintf(stderr, "the link did not connect\n");
        return 1;
    }
    GsiLocalServer server(0, kToken, QStringLiteral("bench-match"), link);
    if (!server.start()) {
        std::fprintf(stderr, "the game-state server did not start\n");
        return 1;
    }
    BareServer bare;
    const std::vector<QByteArray> posts = postsOf(count);
    if (posts.empty()) {
        std::fprintf(stderr, "the game document was not found\n");
        return 1;
    }

    std::vector<double> serverRates;
    std::vector<double> bareRates;
    std::vector<double> serverReplies;
    std::vector<double> bareReplies;
    bool complete = true;
    measure(server.port(), posts);  // warm-up: the first connection, the first frames
    measure(bare.port(), posts);
    const std::vector<double> ratios = bench::pairedRatios(
        rounds,
        [&] {
            Round round = measure(bare.port(), posts);
            complete = complete && round.complete;
            bareRates.push_back(round.postsPerSecond);
            bareReplies.insert(bareReplies.end(), round.replyMicros.begin(), round.replyMicros.end());
            return round.postsPerSecond;
        },
        [&] {
            Round round = measure(quint16(server.port()), posts);
            complete = complete && round.complete;
            serverRates.push_back(round.postsPerSecond);
            serverReplies.insert(serverReplies.end(), round.replyMicros.begin(), round.replyMicros.end());
            return round.postsPerSecond;
        });

    std::printf("game-state posts, one connection, %d rounds of %d posts of %lld bytes\n", rounds, count,
                static_cast<long long>(posts.front().size()));
    bench::printSpread("GsiLocalServer + link, posts/s", bench::spreadOf(serverRates), "");
    bench::printSpread("bare socket server, posts/s", bench::spreadOf(bareRates), "");
    bench::printSpread("ratio server / bare (per pair)", bench::spreadOf(ratios), "x");
    std::printf("  POST to reply, server alone:   median %8.1f us   p99 %8.1f us\n",
                bench::percentile(serverReplies, 0.5), bench::percentile(serverReplies, 0.99));
    std::printf("  POST to reply, bare server:    median %8.1f us   p99 %8.1f us\n",
                bench::percentile(bareReplies, 0.5), bench::percentile(bareReplies, 0.99));
    std::printf("  frames received by the back end: %lld, score %lld\n",
                static_cast<long long>(backend.receivedMessages().size()), static_cast<long long>(server.score()));
    link.disconnect();
    return complete ? 0 : 1;
}
