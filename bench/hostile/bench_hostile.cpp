// What a hostile back end or link peer costs the client, each beside a well-behaved anchor of the
// same kind in the same run, in turns: memory (resident now, and the peak, over what the process
// held before) and how long the window's thread is held. The peers run in this process (the link's
// on a loopback socket, the download's on a thread of its own that writes only as fast as it is
// read); what they keep is small.
//
//   link      a peer that pings without end and reads nothing, against a quiet peer
//   download  an "installer" that declares 3000 MiB, and one that sends 600 MiB without a length,
//             against a 4 MiB installer
//   pictures  a plain 8190×4090 PNG as eight packs' pictures and a thin one covering a wide view,
//             against a 300×200 picture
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
#include "picture_bombs.h"
#include "services/update_download_service.h"
#include "test_support.h"
#include "theme/vantor_aura/theme.h"
#include "wait.h"
#include "widgets/list_delegate.h"
#include "widgets/remote_picture.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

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

void pictureRows(int rounds) {
    FakeBackend backend;
    startBackendForApi(backend);
    const QByteArray huge = plainPng(8190, 4090);
    const QByteArray thin = plainPng(1, 60000);
    const QByteArray normal = plainPng(300, 200);
    backend.on(QStringLiteral("GET"), QStringLiteral("/media/huge.png"),
               [huge](const RecordedRequest&) { return FakeReply::text(huge, 200, "image/png"); });
    backend.on(QStringLiteral("GET"), QStringLiteral("/media/thin.png"),
               [thin](const RecordedRequest&) { return FakeReply::text(thin, 200, "image/png"); });
    backend.on(QStringLiteral("GET"), QStringLiteral("/media/normal.png"),
               [normal](const RecordedRequest&) { return FakeReply::text(normal, 200, "image/png"); });
    // Eight pack cards as the store reads them, and a banner covering a wide view.
    const auto packs = [&](const QString& name) {
        std::vector<std::unique_ptr<RemoteImage>> images;
        std::vector<QImage> kept;
        for (int i = 0; i < 8; ++i)
            images.push_back(std::make_unique<RemoteImage>(backend.baseUrl() + name));
        for (auto& image : images) {
            (void)QTest::qWaitFor([&] { return image->state() != RemoteImage::State::loading; }, 30'000);
            const PictureCut cut = picture_cut::top(image->sourceSize(), 315, 340.0 / 286);
            kept.push_back(image->decoded(cut.size, cut.clip));
        }
        QWidget view;
        view.resize(1280, 300);
        RemotePicture* banner = RemotePicture::covering(backend.baseUrl() + name, &view);
        banner->resize(view.size());
        view.show();
        (void)QTest::qWaitFor([&] { return banner->state() != RemotePicture::State::loading; }, 30'000);
        banner->repaint();
        QTest::qWait(100);
    };
    std::vector<Memory> anchor, bomb, thinRuns;
    for (int round = 0; round < rounds; ++round) {
        anchor.push_back(measured([&] { packs(QStringLiteral("/media/normal.png")); }));
        bomb.push_back(measured([&] { packs(QStringLiteral("/media/huge.png")); }));
        thinRuns.push_back(measured([&] { packs(QStringLiteral("/media/thin.png")); }));
    }
    printMemory("pictures: 300x200 packs and banner (anchor)", anchor);
    printMemory("pictures: 8190x4090 plain PNG packs and banner", bomb);
    printMemory("pictures: 1x60000 packs and banner", thinRuns);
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
