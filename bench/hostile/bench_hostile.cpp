// What a hostile back end or link peer costs the client, each beside a well-behaved anchor of the
// same kind in the same run, in turns: memory (resident now, and the peak, over what the process
// held before) and how long the window's thread is held. The peers run in this process (the link's
// on a loopback socket, the download's on a thread of its own that writes only as fast as it is
// read); what they keep is small.
//
//   link      a peer that pings without end and reads nothing, against a quiet peer
//   download  an "installer" that declares 3000 MiB, and one that sends 600 MiB without a length,
//             against a 4 MiB installer
//   pictures  each hostile shape (an SVG dash picture named .png, a progressive JPEG, the banner
//             pair of a 5600×5600 PNG and an SVG, an 8190×4090 PNG) as eight packs' pictures, a
//             covering view and the lobby's banners, against a 300×200 picture: memory and the
//             longest hold of the window's thread
//   names     a name of one letter under 20,000 marks, painted in a list row again and again,
//             against a plain name
//   CR table  on the program as shipped (bench/support/driven_client.h), signed in against the
//             development back end: an FAQ answer of six lines of 3000 table rows ended by CR
//             alone, opened as a player opens it, against a plain answer of the same page: the
//             longest the window's thread was held (the driver's round trips, one after another)
//             and what the program's resident memory grew by
//
// Usage: bench_hostile [rounds] [row]   (3 rounds when not given; every row unless one is named:
//        link, download, pictures, names, cr_table)

#include "app_services.h"
#include "bench_pairs.h"
#include "core/app_config.h"
#include "hostile/shipped_markdown.h"
#include "core/log.h"
#include "core/services/web_socket_manager.h"
#include "fake_backend.h"
#include "hostile_peers.h"
#include "manual_clock.h"
#include "picture_bombs.h"
#include "services/update_download_service.h"
#include "test_support.h"
#include "theme/vantor_aura/theme.h"
#include "ui/lobby/lobby_views.h"
#include "wait.h"
#include "widgets/list_delegate.h"
#include "widgets/remote_picture.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImageWriter>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <thread>

using namespace kestrova;
using namespace kestrova::testing;

namespace {

qint64 statusKb(const char* field) {
    QFile file(QStringLiteral("/proc/self/status"));
    file.open(QIODevice::ReadOnly);
    for (const QByteArray& line : file.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qsizetype(strlen(field))).trimmed().split(' ').first().toLongLong();
    return 0;
}

struct Memory {
    double grownMb = 0;  // resident after, over before
    double peakMb = 0;   // the peak during, over before
};

// Runs `work` and says what the process grew by.
template <typename Work>
Memory measured(Work&& work) {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");  // the peak starts again from now
    clear.close();
    const qint64 before = statusKb("VmRSS:");
    work();
    QTest::qWait(200);
    return {double(statusKb("VmRSS:") - before) / 1024, double(statusKb("VmHWM:") - before) / 1024};
}

void printMemory(const char* what, const std::vector<Memory>& runs) {
    std::vector<double> grown, peak;
    for (const Memory& m : runs) {
        grown.push_back(m.grownMb);
        peak.push_back(m.peakMb);
    }
    std::printf("%s\n", what);
    bench::printSpread("resident grown", bench::spreadOf(grown), "MB");
    bench::printSpread("peak over before", bench::spreadOf(peak), "MB");
}

// An HTTP server on a thread of its own: one reply of `bytes` zeros, with its length declared or
// not, written only as fast as the client reads.
class ZeroServer {
public:
    ZeroServer(qint64 bytes, bool declared) {
        _listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(_listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(_listener, 4);
        socklen_t length = sizeof address;
        ::getsockname(_listener, reinterpret_cast<sockaddr*>(&address), &length);
        _port = ntohs(address.sin_port);
        _thread = std::thread([this, bytes, declared] {
            const int peer = ::accept(_listener, nullptr, nullptr);
            if (peer < 0)
                return;
            char request[4096];
            (void)::read(peer, request, sizeof request);
            QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nConnection: close\r\n";
            if (declared)
                head += "Content-Length: " + QByteArray::number(bytes) + "\r\n";
            head += "\r\n";
            (void)::write(peer, head.constData(), size_t(head.size()));
            static const QByteArray block(1024 * 1024, '\0');
            for (qint64 left = bytes; left > 0 && !_stop;) {
                const ssize_t sent = ::send(peer, block.constData(), size_t(std::min<qint64>(left, block.size())),
                                            MSG_NOSIGNAL);
                if (sent <= 0)
                    break;
                left -= sent;
                _sent += sent;
            }
            ::close(peer);
        });
    }
    ~ZeroServer() {
        _stop = true;
        ::shutdown(_listener, SHUT_RDWR);
        ::close(_listener);
        _thread.join();
    }
    QString url() const { return QStringLiteral("http://127.0.0.1:%1/kestrova-setup.exe").arg(_port); }
    qint64 sent() const { return _sent; }

private:
    int _listener = -1;
    quint16 _port = 0;
    std::atomic<bool> _stop = false;
    std::atomic<qint64> _sent = 0;
    std::thread _thread;
};

void linkRows(int rounds) {
    std::vector<Memory> quiet, flood;
    std::vector<double> abortMs;
    for (int round = 0; round < rounds; ++round) {
        quiet.push_back(measured([] {
            HostileRealtimeServer server(HostileRealtimeServer::Behaviour::stay);
            WebSocketManager link(server.url());
            testing::waitFor(link.connect(QStringLiteral("tok")));
            QTest::qWait(1500);
            link.disconnect();
        }));
        flood.push_back(measured([&] {
            HostileRealtimeServer server(HostileRealtimeServer::Behaviour::pingFlood);
            WebSocketManager link(server.url());
            QElapsedTimer timer;
            timer.start();
            testing::waitFor(link.connect(QStringLiteral("tok")));
            (void)QTest::qWaitFor([&] { return link.status() == ConnectionStatus::disconnected; }, 60'000);
            abortMs.push_back(double(timer.nsecsElapsed()) / 1e6);
            QTest::qWait(1500 - int(std::min<qint64>(1500, timer.elapsed())));
            link.disconnect();
        }));
    }
    printMemory("link: a quiet peer for 1.5 s (anchor)", quiet);
    printMemory("link: a peer pinging without end, reading nothing, 1.5 s", flood);
    bench::printSpread("until the link is cut", bench::spreadOf(abortMs), "ms");
}

void downloadRows(AppServices& services, int rounds) {
    const auto run = [&services](qint64 bytes, bool declared, qint64& sent, bool& kept) {
        ZeroServer server(bytes, declared);
        // The installer comes over http from the development back end only: the server stands for it.
        AppConfig config = AppConfig::current();
        config.apiBaseUrl = QUrl(server.url()).adjusted(QUrl::RemovePath).toString();
        AppConfig::override(config);
        UpdateDownloadService download(services.api, nullptr);
        download.setKnownBuildUrl(server.url());
        testing::waitFor(download.resolveLatestBuildUrl());
        testing::waitFor(download.press());
        (void)QTest::qWaitFor([&] { return !download.isDownloading(); }, 600'000);
        sent = server.sent();
        kept = download.localPath() && QFile::exists(*download.localPath());
        if (download.localPath())
            QFile::remove(*download.localPath());
    };
    std::vector<Memory> anchor, declared, undeclared;
    qint64 sent = 0;
    bool kept = false;
    for (int round = 0; round < rounds; ++round) {
        anchor.push_back(measured([&] { run(4 * 1024 * 1024, true, sent, kept); }));
        declared.push_back(measured([&] { run(3000LL * 1024 * 1024, true, sent, kept); }));
        std::printf("  declared 3000 MiB: %lld MiB sent before the refusal, file kept: %s\n", sent >> 20,
                    kept ? "yes" : "no");
        undeclared.push_back(measured([&] { run(600LL * 1024 * 1024, false, sent, kept); }));
        std::printf("  600 MiB without a length: %lld MiB sent before the cut, file kept: %s\n", sent >> 20,
                    kept ? "yes" : "no");
    }
    printMemory("download: a 4 MiB installer (anchor)", anchor);
    printMemory("download: 3000 MiB declared", declared);
    printMemory("download: 600 MiB without a length", undeclared);
}


// The longest the window's thread went without turning its event loop, from its creation on: a
// timer asks for a turn every millisecond.
class HoldWatch {
public:
    HoldWatch() {
        _timer.setTimerType(Qt::PreciseTimer);
        _timer.setInterval(1);
        QObject::connect(&_timer, &QTimer::timeout, [this] { tick(); });
        _clock.start();
        _timer.start();
    }
    double longestMs() {
        tick();
        return double(_longest) / 1e6;
    }

private:
    void tick() {
        const qint64 now = _clock.nsecsElapsed();
        _longest = std::max(_longest, now - _last);
        _last = now;
    }
    QTimer _timer;
    QElapsedTimer _clock;
    qint64 _last = 0;
    qint64 _longest = 0;
};

QByteArray progressiveJpeg(int side) {
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(0xff3366aa);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(true);
    writer.write(image);
    return bytes;
}

// Each shape of picture a hostile back end sent, as the store reads eight packs' pictures, a page
// covers a wide view with one and the lobby reads its banners: the longest hold of the window's
// thread and what memory grew by.
void pictureRows(int rounds) {
    FakeBackend backend;
    startBackendForApi(backend);
    struct Shape {
        const char* what;
        QByteArray first;   // the packs', the covering view's and the first banner's
        QByteArray second;  // the second banner's
    };
    const QByteArray svg = dashedSvg();
    const std::vector<Shape> shapes{
        {"300x200 PNG (anchor)", plainPng(300, 200), plainPng(300, 200)},
        {"SVG dash picture named .png", svg, svg},
        {"progressive JPEG 6000x6000", progressiveJpeg(6000), progressiveJpeg(6000)},
        {"banner pair: 5600x5600 PNG + SVG", bandedPng(5600, 5600, 0xffff0000, 0xff0000ff), svg},
        {"8190x4090 PNG", bandedPng(8190, 4090, 0xffff0000, 0xff0000ff), bandedPng(8190, 4090, 0xffff0000, 0xff0000ff)},
    };
    for (const Shape& shape : shapes)
        std::printf("  %s: %lld KB\n", shape.what, qint64(shape.first.size()) / 1024);
    int served = 0;
    const auto run = [&](const Shape& shape, double& heldMs, int& shown) {
        // New addresses each time: nothing is kept between runs.
        const QString first = QStringLiteral("/media/%1/first.png").arg(++served);
        const QString second = QStringLiteral("/media/%1/second.png").arg(served);
        backend.on(QStringLiteral("GET"), first,
                   [bytes = shape.first](const RecordedRequest&) { return FakeReply::text(bytes, 200, "image/png"); });
        backend.on(QStringLiteral("GET"), second,
                   [bytes = shape.second](const RecordedRequest&) { return FakeReply::text(bytes, 200, "image/png"); });
        HoldWatch watch;
        std::vector<std::unique_ptr<RemoteImage>> packs;
        for (int i = 0; i < 8; ++i) {
            packs.push_back(std::make_unique<RemoteImage>(backend.baseUrl() + first));
            RemoteImage* image = packs.back().get();
            QObject::connect(image, &RemoteImage::loaded, image,
                             [image] { image->request(picture_cut::top(image->sourceSize(), 315, 340.0 / 286)); });
        }
        QWidget view;
        view.resize(1280, 400);
        RemotePicture* cover = RemotePicture::covering(backend.baseUrl() + first, &view);
        cover->resize(1280, 300);
        ManualClock clock;
        auto* banners = new BannerCarousel(
            clock, [](const QString&) {}, &view);
        banners->move(0, 300);
        banners->setBanners(
            {Banner(BannerFields{.id = 1, .isActive = true, .backgroundImage = backend.baseUrl() + first}),
             Banner(BannerFields{.id = 2, .isActive = true, .backgroundImage = backend.baseUrl() + second})});
        view.show();
        const auto settled = [&] {
            for (const auto& image : packs)
                if (image->state() == RemoteImage::State::loading ||
                    (image->state() == RemoteImage::State::shown && image->decoded().isNull()))
                    return false;
            return cover->state() != RemotePicture::State::loading && banners->isLoaded(0) && banners->isLoaded(1);
        };
        (void)QTest::qWaitFor(settled, 120'000);
        shown = int(std::count_if(packs.begin(), packs.end(),
                                  [](const auto& image) { return !image->decoded().isNull(); })) +
                (cover->picture().isNull() ? 0 : 1);
        heldMs = watch.longestMs();
    };
    std::printf("pictures: eight packs, a covering view and two banners from each shape\n");
    for (const Shape& shape : shapes) {
        std::vector<Memory> memory;
        std::vector<double> held;
        int shown = 0;
        for (int round = 0; round < rounds; ++round) {
            double heldMs = 0;
            memory.push_back(measured([&] { run(shape, heldMs, shown); }));
            held.push_back(heldMs);
        }
        printMemory(shape.what, memory);
        bench::printSpread("longest hold of the window's thread", bench::spreadOf(held), "ms");
        double grown = 0;
        for (const Memory& m : memory)
            grown = std::max(grown, m.grownMb);
        const bool met = *std::max_element(held.begin(), held.end()) <= 100 && grown < 64;
        std::printf("  pictures shown: %d of 9; goal (held <= 100 ms, grown < 64 MB): %s\n", shown,
                    met ? "met" : "NOT MET");
    }
}

void nameRows(int rounds) {
    QImage canvas(600, 40, QImage::Format_ARGB32_Premultiplied);
    const auto paint = [&canvas](const QString& name) {
        QPainter painter(&canvas);
        QElapsedTimer timer;
        timer.start();
        list_paint::text(painter, QRect(0, 0, 300, 40), name, vantorAura().bodyMedium);
        return double(timer.nsecsElapsed()) / 1e6;
    };
    const QString plain = QStringLiteral("aurora_do_servidor");
    const QString marks = QStringLiteral("a") + QString(20000, QChar(0x0301));
    std::vector<double> first, again, plainAgain;
    for (int round = 0; round < rounds; ++round) {
        const QString name = marks + QString::number(round);  // a new row each round
        first.push_back(paint(name));
        for (int i = 0; i < 20; ++i) {
            again.push_back(paint(name));
            plainAgain.push_back(paint(plain));
        }
    }
    std::printf("names: one letter under 20,000 marks in a list row\n");
    bench::printSpread("first paint", bench::spreadOf(first), "ms");
    bench::printSpread("each later paint (hover, scroll)", bench::spreadOf(again), "ms");
    bench::printSpread("a plain name, each paint (anchor)", bench::spreadOf(plainAgain), "ms");
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    installTheme(app);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 3;
    const std::string only = argc > 2 ? argv[2] : "";
    const auto wanted = [&only](const char* row) { return only.empty() || only == row; };
    QTemporaryDir folder;
    const std::unique_ptr<AppServices> services = makeServices(folder.path());
    if (wanted("link"))
        linkRows(rounds);
    if (wanted("download"))
        downloadRows(*services, rounds);
    if (wanted("pictures"))
        pictureRows(rounds);
    if (wanted("names"))
        nameRows(rounds);
    if (wanted("cr_table"))
        crTableRows(rounds);
    return 0;
}
