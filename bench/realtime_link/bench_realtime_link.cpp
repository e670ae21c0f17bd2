// Frames through the real-time link over loopback, in bursts, both ways, beside a bare QWebSocket
// in the same run and in turns with it. The link runs as shipped: each frame built by
// clientFrames, written by sendMessage, received by a listener, and logged as it logs. The bare
// socket sends texts built beforehand and counts what it receives. Each side talks to a fake
// back end of its own.
//
// Sending: bursts of 50 "sendScore" frames, the event loop turning between bursts, until the back
// end has them all. Receiving: the back end sends bursts of a real match frame ("onScoreChanged"
// with the battle of tests/models/fixtures/battle.json) until the client has them all.
// Prints frames per second and the ratio of each pair, min/median/max. A round lasts at least a
// second on its fastest side: more frames are taken when the warm-up shows the asked number would
// be done sooner.
//
// Usage: bench_realtime_link [frames per round] [rounds]   (20000 and 11 when not given)
// Console lines go to standard error: send them to a file (2>link-log.txt).

#include "bench_pairs.h"
#include "core/json.h"
#include "core/log_sink.h"
#include "core/services/client_frames.h"
#include "core/services/web_socket_manager.h"
#include "fake_backend.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <QWebSocket>

#include <qcoro6/qcoro/qcorotask.h>

#include <cstdio>
#include <algorithm>
#include <functional>
#include <vector>

using namespace kestrova;

namespace {

constexpr int kBurst = 50;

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

// Frames per second of sending `count` frames with `send` to `backend` in bursts.
double sendRate(testing::FakeBackend& backend, int count, const std::function<void(int)>& send) {
    int received = 0;
    backend.clearRecords();
    const QMetaObject::Connection arrival =
        QObject::connect(&backend, &testing::FakeBackend::frameReceived, [&received] { ++received; });
    QElapsedTimer clock;
    clock.start();
    int next = 0;
    spinUntil([&] {
        for (int i = 0; i < kBurst && next < count; ++i)
            send(next++);
        return received >= count;
    });
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    QObject::disconnect(arrival);
    backend.clearRecords();
    return received >= count ? count / seconds : 0;
}

// Frames per second of the back end sending `count` copies of `frame` in bursts, counted by the
// client through `received`.
double receiveRate(testing::FakeBackend& backend, int count, const QString& frame, const int& received) {
    const int start = received;
    QElapsedTimer clock;
    clock.start();
    int sent = 0;
    spinUntil([&] {
        for (int i = 0; i < kBurst && sent < count; ++i, ++sent)
            backend.sendFrame(frame);
        return received - start >= count;
    });
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    return received - start >= count ? count / seconds : 0;
}

QString matchFrame() {
    QFile file(QStringLiteral(KESTROVA_SOURCE_DIR "/tests/models/fixtures/battle.json"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const Json fixture = *parseJson(file.readAll());
    Json frame = Json::object();
    frame["event"] = "onScoreChanged";
    frame["data"] = fixture["records"]["InBattle"];
    return QString::fromStdString(frame.dump());
}

}  // namespace

int main(int argc, char** argv) {
    // Console lines as the shipped program writes them.
    qSetMessagePattern(QStringLiteral("%{message}"));
    QCoreApplication app(argc, argv);
    const LogSink logSink;
    int count = argc > 1 ? std::max(kBurst, QString::fromLocal8Bit(argv[1]).toInt()) : 20'000;
    const int rounds = argc > 2 ? std::max(1, QString::fromLocal8Bit(argv[2]).toInt()) : 11;
    const QString serverFrame = matchFrame();
    if (serverFrame.isEmpty()) {
        std::fprintf(stderr, "the battle fixture was not found\n");
        return 1;
    }

    testing::FakeBackend linkBackend;
    linkBackend.start();
    testing::FakeBackend bareBackend;
    bareBackend.start();

    WebSocketManager link(linkBackend.webSocketUrl());
    QCoro::Task<> opening = link.connect(QStringLiteral("bench-token"));
    spinUntil([&] { return link.status() != ConnectionStatus::connecting; });
    QWebSocket bare;
    bare.open(QUrl(bareBackend.webSocketUrl()));
    spinUntil([&] { return bare.state() == QAbstractSocket::ConnectedState; });
    if (link.status() != ConnectionStatus::connected || bare.state() != QAbstractSocket::ConnectedState) {
        std::fprintf(stderr, "a connection did not open\n");
        return 1;
    }
    int linkReceived = 0;
    QObject listener;
    link.listen(&listener, [&linkReceived](const QString&) { ++linkReceived; });
    int bareReceived = 0;
    QObject::connect(&bare, &QWebSocket::textMessageReceived, [&bareReceived] { ++bareReceived; });

    // The bare socket's texts are ready before the clock starts; the link builds its own.
    std::vector<QString> texts;
    for (int i = 0; i < count; ++i)
        texts.push_back(clientFrames::sendScore(qint64(i), QStringLiteral("match-%1").arg(i % 1000)));
    const auto linkSend = [&](int i) {
        link.sendMessage(clientFrames::sendScore(qint64(i), QStringLiteral("match-%1").arg(i % 1000)));
    };
    const auto bareSend = [&](int i) { bare.sendTextMessage(texts[std::size_t(i) % texts.size()]); };

    // Warm-up, then a pass that tells how many frames make a round of a second or more on every side
    // (with room: a warm side runs faster than it did here).
    double fastest = 0;
    for (int pass = 0; pass < 2; ++pass)
        fastest = std::max({sendRate(linkBackend, count / 2, linkSend), sendRate(bareBackend, count / 2, bareSend),
                            receiveRate(linkBackend, count / 2, serverFrame, linkReceived),
                            receiveRate(bareBackend, count / 2, serverFrame, bareReceived)});
    count = std::max(count, int(fastest * 1.6 / kBurst + 1) * kBurst);
    std::vector<double> linkSends, bareSends, linkReceives, bareReceives;
    const std::vector<double> sendRatios = bench::pairedRatios(
        rounds,
        [&] {
            bareSends.push_back(sendRate(bareBackend, count, bareSend));
            return bareSends.back();
        },
        [&] {
            linkSends.push_back(sendRate(linkBackend, count, linkSend));
            return linkSends.back();
        });
    const std::vector<double> receiveRatios = bench::pairedRatios(
        rounds,
        [&] {
            bareReceives.push_back(receiveRate(bareBackend, count, serverFrame, bareReceived));
            return bareReceives.back();
        },
        [&] {
            linkReceives.push_back(receiveRate(linkBackend, count, serverFrame, linkReceived));
            return linkReceives.back();
        });

    std::vector<double> all = linkSends;
    for (const std::vector<double>* rates : {&bareSends, &linkReceives, &bareReceives})
        all.insert(all.end(), rates->begin(), rates->end());
    const double shortest = count / std::max(1.0, *std::max_element(all.begin(), all.end()));
    std::printf("real-time link, bursts of %d, %d rounds of %d frames (sent %lld chars, received %lld chars), the "
                "shortest round %.2f s; machine load %s\n",
                kBurst, rounds, count, static_cast<long long>(texts.front().size()),
                static_cast<long long>(serverFrame.size()), shortest, bench::loadAverages().c_str());
    bench::printSpread("send: WebSocketManager, frames/s", bench::spreadOf(linkSends), "");
    bench::printSpread("send: bare QWebSocket, frames/s", bench::spreadOf(bareSends), "");
    bench::printSpread("send: ratio link / bare (per pair)", bench::spreadOf(sendRatios), "x");
    bench::printSpread("receive: WebSocketManager, frames/s", bench::spreadOf(linkReceives), "");
    bench::printSpread("receive: bare QWebSocket, frames/s", bench::spreadOf(bareReceives), "");
    bench::printSpread("receive: ratio link / bare (per pair)", bench::spreadOf(receiveRatios), "x");
    link.disconnect();
    const auto allDone = [](const std::vector<double>& rates) {
        return std::all_of(rates.begin(), rates.end(), [](double rate) { return rate > 0; });
    };
    return allDone(linkSends) && allDone(bareSends) && allDone(linkReceives) && allDone(bareReceives) ? 0 : 1;
}
