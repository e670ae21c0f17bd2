// The game-state server under a game's posts over loopback: posts per second and the median time
// from writing a post to the fake back end receiving its "sendScore" frame through the real-time
// link, beside a bare QTcpServer that answers each post with 200 in the same run. Each post raises
// the kills, so each must yield one frame; nothing may be lost.
//
// Usage: bench_gsi_server [posts]   (5000 when not given)

#include "core/services/gsi_local_server.h"
#include "core/services/web_socket_manager.h"
#include "fake_backend.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace kestrova;

namespace {

const QString kToken = QStringLiteral("6c1e4b1a-8d52-4a3f-9b0e-2f7d5c9a1e34");

struct Figures {
    double postsPerSecond = 0;
    double medianMicros = 0;  // to the frame, or to the reply where there is no frame
    double medianReplyMicros = 0;
    int replies = 0;
    int frames = 0;
};

double median(std::vector<qint64> values) {
    if (values.empty())
        return 0;
    std::nth_element(values.begin(), values.begin() + std::ptrdiff_t(values.size() / 2), values.end());
    return double(values[values.size() / 2]);
}

QByteArray postOf(int kills) {
    const QByteArray body = R"({"provider":{"steamid":"11111111111111111"},"map":{"phase":"live","round":3},)"
                            R"("player":{"steamid":"11111111111111111","team":"CT","match_stats":{"kills":)" +
                            QByteArray::number(kills) + R"(,"assists":0}},"auth":{"token":")" + kToken.toUtf8() +
                            R"("}})";
    return "POST /gsi HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\nContent-Length: " +
           QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

// Posts one at a time on one kept connection, as the game does: the next goes when the reply (and,
// with a back end, the frame) of the one before has come.
Figures measure(quint16 port, int count, testing::FakeBackend* backend) {
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    if (!socket.waitForConnected(10000))
        return {};
    std::vector<QByteArray> posts;
    for (int i = 0; i < count; ++i)
        posts.push_back(postOf(i + 1));

    QElapsedTimer clock;
    clock.start();
    std::vector<qint64> sentAt(std::size_t(count), 0);
    std::vector<qint64> toFrame;
    std::vector<qint64> toReply;
    int next = 0;
    int replies = 0;
    int frames = 0;
    QByteArray buffer;
    QEventLoop loop;

    const auto advance = [&] {
        if (replies < next + 1 || (backend != nullptr && frames < next + 1))
            return;
        if (++next == count) {
            loop.quit();
            return;
        }
        sentAt[std::size_t(next)] = clock.nsecsElapsed();
        socket.write(posts[std::size_t(next)]);
    };
    QObject::connect(&socket, &QTcpSocket::readyRead, &loop, [&] {
        buffer += socket.readAll();
        // Every reply has an empty body: a reply is its head.
        for (qsizetype end; (end = buffer.indexOf("\r\n\r\n")) >= 0; buffer.remove(0, end + 4)) {
            toReply.push_back((clock.nsecsElapsed() - sentAt[std::size_t(replies)]) / 1000);
            ++replies;
            advance();
        }
    });
    QMetaObject::Connection arrival;
    if (backend != nullptr) {
        backend->clearRecords();
        arrival = QObject::connect(backend, &testing::FakeBackend::frameReceived, &loop, [&](const QString& text) {
            const qsizetype at = text.indexOf(QStringLiteral("\"score\":")) + 8;
            const int index = text.mid(at, text.indexOf(QLatin1Char(','), at) - at).toInt() / 5 - 1;
            if (index >= 0 && index < count) {
                toFrame.push_back((clock.nsecsElapsed() - sentAt[std::size_t(index)]) / 1000);
                ++frames;
                advance();
            }
        });
    }
    QTimer::singleShot(120'000, &loop, &QEventLoop::quit);
    const qint64 start = clock.nsecsElapsed();
    sentAt[0] = start;
    socket.write(posts[0]);
    loop.exec();
    const double seconds = double(clock.nsecsElapsed() - start) / 1e9;
    QObject::disconnect(arrival);

    Figures figures;
    figures.replies = replies;
    figures.frames = frames;
    figures.postsPerSecond = replies / seconds;
    figures.medianReplyMicros = median(toReply);
    figures.medianMicros = backend != nullptr ? median(toFrame) : figures.medianReplyMicros;
    return figures;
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
            }
        });
    }
    quint16 port() const { return _server.serverPort(); }

private:
    QTcpServer _server;
};

void print(const char* name, const Figures& figures, int count, bool withFrames) {
    std::printf("%-30s %9.0f posts/s   median %s %7.1f us   median POST-to-reply %7.1f us   replies %d/%d", name,
                figures.postsPerSecond, withFrames ? "POST-to-frame" : "POST-to-reply", figures.medianMicros,
                figures.medianReplyMicros, figures.replies, count);
    if (withFrames)
        std::printf("   frames %d/%d", figures.frames, count);
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 5000;
    qputenv("QT_LOGGING_RULES", "*.info=false");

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

    const Figures viaServer = measure(quint16(server.port()), count, &backend);
    const Figures viaBare = measure(bare.port(), count, nullptr);
    print("GsiLocalServer + link", viaServer, count, true);
    print("bare QTcpServer", viaBare, count, false);
    link.disconnect();
    return viaServer.frames == count && viaServer.replies == count && viaBare.replies == count ? 0 : 1;
}
