// Frames through the real-time link to the fake back end over loopback: frames per second and the
// median time from writing a frame to the back end receiving it, beside a bare QWebSocket doing the
// same in the same run.
//
// Usage: bench_realtime_link [frames]   (10000 when not given)

#include "core/services/client_frames.h"
#include "core/services/web_socket_manager.h"
#include "fake_backend.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QWebSocket>

#include <qcoro6/qcoro/qcorotask.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace kestrova;

namespace {

struct Figures {
    double framesPerSecond = 0;
    double medianMicros = 0;
    int received = 0;
};

// Runs the event loop until `done` holds or a minute has passed.
void spinUntil(const std::function<bool()>& done) {
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    poll.start(0);
    QTimer::singleShot(60'000, &loop, &QEventLoop::quit);
    loop.exec();
}

// Sends `count` frames with `send`; each frame's index rides in its match id so the receiving side
// can tell write and arrival apart.
Figures measure(testing::FakeBackend& backend, int count, const std::function<void(const QString&)>& send) {
    std::vector<qint64> sentAt(std::size_t(count), 0);
    std::vector<qint64> latency;
    latency.reserve(std::size_t(count));
    QElapsedTimer clock;
    clock.start();
    backend.clearRecords();
    const QMetaObject::Connection arrival =
        QObject::connect(&backend, &testing::FakeBackend::frameReceived, [&](const QString& text) {
            const qsizetype at = text.indexOf(QStringLiteral("\"match_id\":\"")) + 12;
            const int index = text.mid(at, text.indexOf(QLatin1Char('"'), at) - at).toInt();
            if (index >= 0 && index < count)
                latency.push_back((clock.nsecsElapsed() - sentAt[std::size_t(index)]) / 1000);
        });
    const qint64 start = clock.nsecsElapsed();
    // Written in small bursts with the event loop turning between them, as a game feed does.
    int next = 0;
    spinUntil([&] {
        for (int burst = 0; burst < 50 && next < count; ++burst, ++next) {
            sentAt[std::size_t(next)] = clock.nsecsElapsed();
            send(clientFrames::sendScore(qint64(next), QString::number(next)));
        }
        return int(latency.size()) >= count;
    });
    const double seconds = double(clock.nsecsElapsed() - start) / 1e9;
    QObject::disconnect(arrival);
    Figures figures;
    figures.received = int(latency.size());
    figures.framesPerSecond = figures.received / seconds;
    if (!latency.empty()) {
        std::nth_element(latency.begin(), latency.begin() + std::ptrdiff_t(latency.size() / 2), latency.end());
        figures.medianMicros = double(latency[latency.size() / 2]);
    }
    return figures;
}

void print(const char* name, const Figures& figures, int count) {
    std::printf("%-22s %9.0f frames/s   median write-to-receive %7.1f us   received %d/%d\n", name,
                figures.framesPerSecond, figures.medianMicros, figures.received, count);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 10'000;
    qputenv("QT_LOGGING_RULES", "*.info=false");

    testing::FakeBackend backend;
    backend.start();

    WebSocketManager link(backend.webSocketUrl());
    QCoro::Task<> opening = link.connect(QStringLiteral("bench-token"));
    spinUntil([&] { return link.status() != ConnectionStatus::connecting; });
    if (link.status() != ConnectionStatus::connected) {
        std::fprintf(stderr, "the link did not connect\n");
        return 1;
    }

    QWebSocket bare;
    bare.open(QUrl(backend.webSocketUrl()));
    spinUntil([&] { return bare.state() == QAbstractSocket::ConnectedState; });

    const Figures viaLink = measure(backend, count, [&](const QString& text) { link.sendMessage(text); });
    const Figures viaBare = measure(backend, count, [&](const QString& text) { bare.sendTextMessage(text); });
    print("WebSocketManager", viaLink, count);
    print("bare QWebSocket", viaBare, count);
    link.disconnect();
    return viaLink.received == count && viaBare.received == count ? 0 : 1;
}
