// The push stream against a real local stream: line handling, toasts and their tags, and the
// stream's life (one at a time, closed on failure, end, sign-out and 401, opened again after).
#include "services/ntfy_service.h"

#include "app_services.h"
#include "core/app_config.h"
#include "core/services/credential_store.h"
#include "core/services/local_storage_service.h"
#include "session/user_session.h"
#include "fake_backend.h"
#include "manual_clock.h"
#include "platform/toast_notifier.h"
#include "repo/config_repo.h"
#include "shell/tray_toast_notifier.h"
#include "shell/window_manager.h"
#include "test_support.h"
#include "wait.h"
#include "widgets/feedback/toast.h"

#include <QAccessible>
#include <QDateTime>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <thread>

using namespace kestrova;
using namespace kestrova::testing;

namespace {

// One call to the notifier's show, kept with its tag so tests can check the tag as well as the
// title and the body.
struct Toast {
    QString tag;
    QString title;
    QString body;
};

// Replaces the service's notifier in these tests: it keeps the name given to initialize and
// appends every shown toast in call order, so tests compare lists of titles and bodies instead of
// looking at a desktop.
class RecordingNotifier : public ToastNotifier {
public:
    void initialize(const QString& appName) override { this->appName = appName; }
    void show(const QString& tag, const QString& title, const QString& body) override {
        shown.append({tag, title, body});
    }
    QString appName;
    QList<Toast> shown;
};

// A push server on a thread of its own, so the client's event loop cannot slow it down: it
// answers with its head, then, when the test says so, with `body` over and over until `total`
// bytes are out, as fast as the socket takes them; then it holds the connection open until the
// client goes.
class PushSender {
public:
    // The address has port zero, so the kernel picks a free loopback port and getsockname reads it
    // back; any failing step throws before the thread starts. The backlog of one matches run,
    // which accepts a single client.
    PushSender(QByteArray body, qint64 total) : _body(std::move(body)), _total(total) {
        _listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (_listener < 0 || ::bind(_listener, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
            ::listen(_listener, 1) != 0 || ::getsockname(_listener, reinterpret_cast<sockaddr*>(&address), &size) != 0)
            throw std::runtime_error("no listening socket");
        _port = ntohs(address.sin_port);
        // Started last, once the listener and the port are set, because run uses both from the
        // other thread.
        _thread = std::thread([this] { run(); });
    }
    // Setting _stop makes every wait in run give up within about 50 ms, so the join cannot hang
    // even if no client ever came; the listener closes only after the thread has stopped polling
    // it.
    ~PushSender() {
        _stop = true;
        _thread.join();
        ::close(_listener);
    }

    QString url() const { return QStringLiteral("http://127.0.0.1:%1").arg(_port); }
    // These getters read atomics that the sender thread writes, so the test thread may poll them
    // at any time.
    qint64 sent() const { return _sent; }
    bool answering() const { return _answering; }
    bool done() const { return _done; }

    // Starts the body and keeps this thread, and with it the client's event loop, away while the
    // sender sends, and a little after, so that what the client's network side takes meanwhile
    // waits for it in one piece. Until `bytes` are out or `backstop`.
    void sendWhileBlocked(qint64 bytes, std::chrono::milliseconds backstop) {
        // Releases run from its wait after the head, so no body byte leaves before this call.
        _go = true;
        const auto until = std::chrono::steady_clock::now() + backstop;
        // Polls in 5 ms steps until `bytes` are out, the sender has finished, or `backstop` has
        // passed, whichever comes first. The extra 300 ms sleep runs in every case, so the client
        // keeps no chance to read during that time either.
        while (_sent < bytes && !_done && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }

private:
    // Waits for `events` on `fd` in short steps, so that the test can always stop it.
    bool ready(int fd, short events) const {
        // No revents yet; poll fills them in.
        pollfd entry{fd, events, 0};
        while (!_stop) {
            // A 50 ms timeout returns 0 and loops again to look at _stop. An error returns false.
            // Readiness returns true only if one of the asked events is set, so POLLHUP or POLLERR
            // alone count as not ready.
            const int result = ::poll(&entry, 1, 50);
            if (result != 0)
                return result > 0 && (entry.revents & events) != 0;
        }
        return false;
    }

    void run() {
        // Only one connection is ever served. If the test stops first, client is -1 and run goes
        // straight to marking itself done.
        const int client = ready(_listener, POLLIN) ? ::accept(_listener, nullptr, nullptr) : -1;
        if (client >= 0) {
            QByteArray request;
            char piece[4096];
            // Reads only up to the blank line that ends the request head. The request is kept but
            // never checked, and a closed or failed recv ends the loop early.
            while (!request.contains("\r\n\r\n") && ready(client, POLLIN)) {
                const ssize_t got = ::recv(client, piece, sizeof piece, 0);
                if (got <= 0)
                    break;
                request.append(piece, got);
            }
            const QByteArray head =
                "HTTP/1.1 200 OK\r\nContent-Type: application/x-ndjson\r\nConnection: close\r\n\r\n";
            // MSG_NOSIGNAL turns a client that has gone into an error instead of SIGPIPE. A short
            // send also counts as a closed connection, so the body is skipped.
            bool open = ::send(client, head.constData(), size_t(head.size()), MSG_NOSIGNAL) == head.size();
            // Set even when the head failed, so listenTo never waits forever on a connection that
            // broke at once.
            _answering = true;
            while (open && !_go && !_stop)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            // Sends the body cyclically from the offset `_sent % size`, at most 64 KiB and at most
            // what is left of `total`. For example, with a 64 KiB body and 100 KiB already out,
            // from is 36 KiB and the piece is 28 KiB. The send does not block: EAGAIN waits for
            // the next POLLOUT, and any other error ends the stream.
            while (open && _sent < _total && ready(client, POLLOUT)) {
                const qsizetype from = qsizetype(_sent % _body.size());
                const qsizetype size =
                    std::min<qint64>(std::min<qsizetype>(_body.size() - from, 64 * 1024), _total - _sent);
                const ssize_t put = ::send(client, _body.constData() + from, size_t(size), MSG_NOSIGNAL | MSG_DONTWAIT);
                if (put > 0)
                    _sent += put;
                else if (put < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
                    open = false;
            }
            // Drains and drops whatever the client sends until it closes, which recv reports as 0,
            // or until the test stops the sender. This is what makes done() mean the client has
            // let go.
            while (open && ready(client, POLLIN))
                open = ::recv(client, piece, sizeof piece, 0) > 0;
            ::close(client);
        }
        // Reached on every path, including no client and a failed head.
        _done = true;
    }

    QByteArray _body;
    qint64 _total;
    int _listener = -1;
    quint16 _port = 0;
    std::thread _thread;
    // All shared state between the test thread and run is atomic; _body, _total and _port are
    // written before the thread starts and only read after.
    std::atomic<bool> _stop = false;
    std::atomic<bool> _answering = false;
    std::atomic<bool> _go = false;
    std::atomic<bool> _done = false;
    std::atomic<qint64> _sent = 0;
};

}  // namespace

// Each test gets fresh services over a temporary config directory, a fake backend whose push route
// hands out a new stream per request, a recording notifier and a manual clock. Toast windows
// therefore end only when a test advances the clock.
class NtfyServiceTest : public QObject {
    Q_OBJECT
private:
    QTemporaryDir _config;
    std::unique_ptr<AppServices> _services;
    std::unique_ptr<FakeBackend> _backend;
    // One entry per push request the backend answered, in order, so the last one is the stream the
    // service reads now.
    QList<std::shared_ptr<FakeStream>> _streams;
    RecordingNotifier* _toasts = nullptr;
    std::unique_ptr<ManualClock> _clock;

    NtfyService& service() { return _services->ntfy; }
    // Needs at least one push request to have reached the backend.
    FakeStream& stream() { return *_streams.last(); }

    // Listening, with the stream open on the server's side.
    void listen(const QString& topic = QStringLiteral("kestrova_u_1")) {
        // isListening is checked at once, right after the call, while the server-side stream may
        // only appear later, hence the wait on the count.
        const qsizetype before = _streams.size();
        service().startListening(topic);
        QVERIFY(service().isListening());
        QTRY_COMPARE(_streams.size(), before + 1);
    }

    // Past the toast window of the last toast: the next message shows again.
    void endToastWindow() { _clock->advance(NtfyService::kToastWindow); }

    // A message line of exactly `size` bytes with its newline.
    static QByteArray messageLineOf(qsizetype size) {
        // The padding is 'x' and neither head nor tail holds an 'x', so counting 'x' gives the
        // message length. `size` must be at least the head and tail lengths together.
        const QByteArray head = "{\"event\":\"message\",\"title\":\"grande\",\"message\":\"";
        const QByteArray tail = "\"}\n";
        return head + QByteArray(size - head.size() - tail.size(), 'x') + tail;
    }

    // Titles in the order they were shown, duplicates kept.
    QStringList titles() const {
        QStringList titles;
        for (const Toast& toast : _toasts->shown)
            titles.append(toast.title);
        return titles;
    }

private Q_SLOTS:
    // Order matters: the route must exist before the backend starts, the config must point at the
    // backend before any stream opens, and the notifier and clock are set before any test listens.
    void init() {
        _services = makeServices(_config.path());
        _backend = std::make_unique<FakeBackend>();
        _streams.clear();
        // Every push request, whatever its topic, gets its own open stream that the test writes
        // into.
        _backend->on(QStringLiteral("GET"), QStringLiteral("/push/:topic/json"), [this](const RecordedRequest&) {
            auto stream = std::make_shared<FakeStream>();
            _streams.append(stream);
            return FakeReply::streamed(stream);
        });
        _backend->start();
        AppConfig config = AppConfig::current();
        config.apiBaseUrl = _backend->baseUrl();
        config.pushUrl = _backend->pushUrl();
        // The override is global and is set again by every init, so a test that points the push
        // URL elsewhere does not leak into the next one.
        AppConfig::override(config);
        auto notifier = std::make_unique<RecordingNotifier>();
        _toasts = notifier.get();
        service().setToastNotifier(std::move(notifier));
        _clock = std::make_unique<ManualClock>();
        service().setClock(_clock.get());
    }

    // Services go first, since the service holds a raw pointer to the clock and reads the
    // backend's streams. Only then are the streams, the backend and the clock released.
    void cleanup() {
        _services.reset();
        _streams.clear();
        _backend.reset();
        _clock.reset();
    }

    void theStreamIsTheTopicsWithoutTheToken() {
        // A stored token exists, yet the push request must go out without an Authorization header.
        testing::waitFor(_services->credentials->write(QStringLiteral("token"), QStringLiteral("secret-token")));
        listen(QStringLiteral("kestrova_u_7"));
        const RecordedRequest request = _backend->requests().last();
        QCOMPARE(request.method, QStringLiteral("GET"));
        QCOMPARE(request.path, QStringLiteral("/push/kestrova_u_7/json"));
        QVERIFY(!request.hasHeader("Authorization"));
        QCOMPARE(_toasts->appName, QStringLiteral("Kestrova"));
    }

    // Rows with an empty title expect no toast, and rows with an empty `logged` check no log. The
    // rows show the defaults: "Kestrova" for a missing or null title and "Nova notificação" for a
    // missing message. Events other than "message", and lines without an event, are ignored
    // silently. A line that is not a JSON object, or has a field of the wrong type, is logged with
    // the `failed` prefix.
    void lines_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("title");  // empty: no toast
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("logged");  // the start of a console line it must print
        const QString failed = QStringLiteral("Erro ao processar linha do ntfy: ");
        QTest::newRow("message") << QByteArray(R"({"event":"message","title":"Olá","message":"Sua partida começou"})")
                                 << "Olá"
                                 << "Sua partida começou"
                                 << "";
        QTest::newRow("no title") << QByteArray(R"({"event":"message","message":"Corpo"})") << "Kestrova"
                                  << "Corpo"
                                  << "";
        QTest::newRow("null title") << QByteArray(R"({"event":"message","title":null,"message":"Corpo"})") << "Kestrova"
                                    << "Corpo"
                                    << "";
        QTest::newRow("no message") << QByteArray(R"({"event":"message","title":"T"})") << "T"
                                    << "Nova notificação"
                                    << "";
        // The row ends in a carriage return, and lines() adds the newline, so the line arrives as
        // CRLF and the title must come out without the '\r'.
        QTest::newRow("crlf") << QByteArray("{\"event\":\"message\",\"title\":\"T\",\"message\":\"M\"}\r") << "T"
                              << "M"
                              << "";
        QTest::newRow("open") << QByteArray(R"({"id":"a","event":"open","topic":"kestrova_u_1"})") << ""
                              << ""
                              << "";
        QTest::newRow("keep-alive") << QByteArray(R"({"id":"b","event":"keepalive"})") << ""
                                    << ""
                                    << "";
        QTest::newRow("no event") << QByteArray(R"({"title":"T","message":"M"})") << ""
                                  << ""
                                  << "";
        // With the newline added this is a bare empty line, which must neither toast nor log.
        QTest::newRow("empty") << QByteArray("") << ""
                               << ""
                               << "";
        QTest::newRow("not JSON") << QByteArray("isto não é JSON") << ""
                                  << "" << failed;
        QTest::newRow("not an object") << QByteArray(R"(["event","message"])") << ""
                                       << "" << failed;
        QTest::newRow("title not text") << QByteArray(R"({"event":"message","title":5,"message":"M"})") << ""
                                        << "" << failed;
        QTest::newRow("message not text") << QByteArray(R"({"event":"message","message":{"a":1}})") << ""
                                          << "" << failed;
    }

    // Each line, then a good one that must still show.
    void lines() {
        // Whatever the first line does, the second, valid line must still toast, which proves no
        // row ends the stream. A wrongly shown toast for the first line would add a title that
        // `expected` lacks.
        QFETCH(QByteArray, line);
        QFETCH(QString, title);
        QFETCH(QString, body);
        QFETCH(QString, logged);
        LogCapture log;
        listen();
        stream().write(line + "\n");
        if (!title.isEmpty()) {
            QTRY_COMPARE(_toasts->shown.size(), 1);
            // Without this, "depois" would fall inside the first toast's window and wait there, so
            // the list would never reach two titles.
            endToastWindow();
        }
        stream().writeJsonLine({{"event", "message"}, {"title", "depois"}, {"message", "seguinte"}});
        QTRY_VERIFY(titles().contains(QStringLiteral("depois")));
        QStringList expected;
        if (!title.isEmpty())
            expected.append(title);
        expected.append(QStringLiteral("depois"));
        QCOMPARE(titles(), expected);
        if (!title.isEmpty())
            QCOMPARE(_toasts->shown.first().body, body);
        if (!logged.isEmpty())
            QVERIFY(log.containsText(logged));
        // Bad lines are dropped one by one; none of them closes the stream.
        QVERIFY(service().isListening());
    }

    void aLineSplitAcrossPiecesArrivesWhole() {
        listen();
        const QByteArray line = QByteArray(R"({"event":"message","title":"Notificação","message":"ação"})") + "\n";
        // One past the first byte of "ç", so the first piece ends in the middle of a two-byte
        // UTF-8 sequence and would decode wrongly if handled on its own.
        const qsizetype cut = line.indexOf("\xc3\xa7") + 1;  // inside the two bytes of "ç"
        stream().write(line.left(cut));
        // A toast of the first piece would come before the whole line's, which the list below lacks.
        stream().write(line.mid(cut));
        QTRY_COMPARE(titles(), QStringList{QStringLiteral("Notificação")});
        QCOMPARE(_toasts->shown.first().body, QStringLiteral("ação"));
    }

    void malformedTextClosesTheStream() {
        LogCapture log;
        listen();
        QSignalSpy stopped(&service(), &NtfyService::listeningStopped);
        // The title holds bytes that are never valid in UTF-8, and this must end the stream rather
        // than be skipped like a bad JSON line.
        stream().write("{\"event\":\"message\",\"title\":\"\xff\xfe\"}\n");
        // Unlike the rows of lines(), this is logged as a connection error, shows nothing, and the
        // server side sees its stream closed.
        QTRY_COMPARE(stopped.count(), 1);
        QVERIFY(!service().isListening());
        QVERIFY(log.containsText(QStringLiteral("Erro na conexão com Ntfy: ")));
        QVERIFY(_toasts->shown.isEmpty());
        QTRY_VERIFY(!stream().isOpen());
    }

    void aLineThatNeverEndsClosesTheStream() {
        LogCapture log;
        listen();
        QSignalSpy stopped(&service(), &NtfyService::listeningStopped);
        // 64 KiB pieces with no newline, written until the total passes kMaxLineBytes. For a cap
        // of 1048576 bytes that is 17 pieces, 1114112 bytes, one line that is too long.
        const QByteArray piece(64 * 1024, 'x');
        for (qsizetype sent = 0; sent <= NtfyService::kMaxLineBytes; sent += piece.size())
            stream().write(piece);
        QTRY_COMPARE(stopped.count(), 1);
        QVERIFY(log.containsText(QStringLiteral("linha de mais de")));
        QVERIFY(_toasts->shown.isEmpty());
    }

    // No FakeStream is made here: the push URL points at the sender, and the wait ends once it has
    // written its response head.
    void listenTo(const PushSender& sender) {
        AppConfig config = AppConfig::current();
        config.pushUrl = sender.url();
        AppConfig::override(config);
        service().startListening(QStringLiteral("kestrova_u_1"));
        QTRY_VERIFY(sender.answering());
    }

    // A sender faster than the client, with the client away for a moment: the client holds at
    // most a line and a read's worth, so the sender stalls on full sockets until the stream
    // closes, far below what it would send.
    void aFastSenderCannotGrowTheStream() {
        // 256 MiB to send, with the bound at a quarter of it, 64 MiB.
        constexpr qint64 total = qint64(256) << 20;
        constexpr qint64 bound = total / 4;  // well above what both ends' socket buffers hold
        // A 64 KiB body of 'x' with no newline, repeated, so the whole stream is one line that
        // never ends.
        PushSender sender(QByteArray(64 * 1024, 'x'), total);
        LogCapture log;
        QSignalSpy stopped(&service(), &NtfyService::listeningStopped);
        listenTo(sender);
        // Blocks the test thread, and with it the client's event loop, for up to a second plus 300
        // ms, so only the socket buffers and the client's network side can take bytes meanwhile.
        sender.sendWhileBlocked(bound, std::chrono::seconds(1));
        // Long timeouts, since closing may take a while once the client reads again.
        QTRY_COMPARE_WITH_TIMEOUT(stopped.count(), 1, 120000);
        // The sender is done only after its drain loop sees the client close the connection.
        QTRY_VERIFY_WITH_TIMEOUT(sender.done(), 60000);
        QVERIFY(log.containsText(QStringLiteral("Erro na conexão com Ntfy: linha de mais de 1048576 bytes")));
        // On failure the message shows how many bytes went out.
        QVERIFY2(sender.sent() < bound, qPrintable(QString::number(sender.sent())));
        QVERIFY(_toasts->shown.isEmpty());
    }

    // The whole line is in the client before it looks: still measured first, never parsed.
    void aHugeLineInOneReadIsDropped() {
        // 8 MiB, far over the cap. Sent while the client is blocked, it can reach the client in
        // one read.
        const QByteArray line = messageLineOf(8 * 1024 * 1024);
        PushSender sender(line, line.size());
        LogCapture log;
        QSignalSpy stopped(&service(), &NtfyService::listeningStopped);
        listenTo(sender);
        sender.sendWhileBlocked(line.size(), std::chrono::seconds(1));
        // Waits for either outcome, so a wrong toast fails the checks below at once instead of
        // running out the timeout.
        QTRY_VERIFY_WITH_TIMEOUT(stopped.count() == 1 || !_toasts->shown.isEmpty(), 60000);
        QVERIFY(_toasts->shown.isEmpty());
        QVERIFY(log.containsText(QStringLiteral("Erro na conexão com Ntfy: linha de mais de 1048576 bytes")));
        QTRY_VERIFY(sender.done());
    }

    void aLineIsMeasuredBeforeItIsRead_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<bool>("lastOfTheStream");  // the stream ends on it, without its newline
        QTest::addColumn<bool>("shown");
        // messageLineOf(cap + 1) is cap bytes plus the newline, so its content is exactly at the
        // cap, and cap + 2 is one byte over. The "last" rows chop the newline and then close the
        // stream, so the line ends with the stream's end and must be measured the same way.
        const qsizetype cap = NtfyService::kMaxLineBytes;
        QTest::newRow("at the cap") << messageLineOf(cap + 1) << false << true;
        QTest::newRow("a byte over") << messageLineOf(cap + 2) << false << false;
        QTest::newRow("last, at the cap") << messageLineOf(cap + 1).chopped(1) << true << true;
        QTest::newRow("last, a byte over") << messageLineOf(cap + 2).chopped(1) << true << false;
    }

    // The whole line goes out in one write; a line past the cap is never parsed nor shown.
    void aLineIsMeasuredBeforeItIsRead() {
        QFETCH(QByteArray, line);
        QFETCH(bool, lastOfTheStream);
        QFETCH(bool, shown);
        LogCapture log;
        listen();
        QSignalSpy stopped(&service(), &NtfyService::listeningStopped);
        stream().write(line);
        if (lastOfTheStream)
            stream().close();
        // A shown row waits for the toast, a row over the cap waits for the stop.
        QTRY_VERIFY_WITH_TIMEOUT(shown ? !_toasts->shown.isEmpty() : stopped.count() == 1, 60000);
        if (shown) {
            QCOMPARE(titles(), QStringList{QStringLiteral("grande")});
            // The toast must carry the padding whole, for example cap + 1 minus the head, tail and
            // newline lengths 'x' characters for the first row.
            QCOMPARE(_toasts->shown.first().body, QString(line.count('x'), QLatin1Char('x')));
            return;
        }
        QVERIFY(_toasts->shown.isEmpty());
        QVERIFY(log.containsText(QStringLiteral("Erro na conexão com Ntfy: linha de mais de 1048576 bytes")));
        // A line over the cap ends listening and closes the server-side stream.
        QVERIFY(!service().isListening());
        QTRY_VERIFY(!stream().isOpen());
    }

    // A burst of messages shows its first one at once and the rest once, with their count, when
    // the window ends; a message after that waits for the burst's own window.
    void aBurstShowsOnceWithItsCount() {
        // 2000 message lines in one write. The first shows at once and the rest are held by the
        // toast window, which only the manual clock can end.
        LogCapture log;
        listen();
        QByteArray burst;
        for (int i = 0; i < 2000; ++i)
            burst += QStringLiteral(R"({"event":"message","title":"rajada %1","message":"m"})").arg(i).toUtf8() + "\n";
        // The stream is in order: once this line is logged, the whole burst has been read.
        burst += "fim da rajada\n";
        stream().write(burst);
        QTRY_VERIFY(log.containsText(QStringLiteral("fim da rajada")));
        // While the window is open only the burst's first message has shown.
        QCOMPARE(titles(), QStringList{QStringLiteral("rajada 0")});

        endToastWindow();
        QCOMPARE(titles(), (QStringList{QStringLiteral("rajada 0"), QStringLiteral("rajada 1999")}));
        // 2000 messages: one shown at once, the last one shown now and carrying the count of the
        // 1998 between them.
        QCOMPARE(_toasts->shown.last().body, QStringLiteral("m\n\ne mais 1998 notificações"));
        // "depois" arrives inside the window that the summary toast just opened, and "lido" is the
        // not-JSON marker that proves it has been read.
        stream().write(QByteArray(R"({"event":"message","title":"depois"})") + "\nlido\n");
        QTRY_VERIFY(log.containsText(QStringLiteral("lido")));
        // Still two titles: "depois" waits for that window to end.
        QCOMPARE(titles().size(), 2);
        endToastWindow();
        // Shown alone after its window, so its body carries no count.
        QTRY_COMPARE(titles(), (QStringList{QStringLiteral("rajada 0"), QStringLiteral("rajada 1999"),
                                            QStringLiteral("depois")}));
        QVERIFY(!_toasts->shown.last().body.contains(QStringLiteral("e mais")));
    }

    // Calls while already listening open no new request, even for another topic.
    void listeningTwiceOpensOneStream() {
        listen();
        service().startListening(QStringLiteral("kestrova_u_1"));
        service().startListening(QStringLiteral("kestrova_u_2"));
        QCOMPARE(requestsUnderWay(), 1);
        QCOMPARE(_streams.size(), 1);
        stream().writeJsonLine({{"event", "message"}, {"title", "uma vez"}});
        QTRY_COMPARE(titles(), QStringList{QStringLiteral("uma vez")});
        // Kept: a later message would join the first's burst, so none can show that no copy follows.
        QTest::qWait(50);
        QCOMPARE(titles(), QStringList{QStringLiteral("uma vez")});
    }

    void theStreamOpensAgainAfterItEnds_data() {
        QTest::addColumn<bool>("normally");
        QTest::addColumn<QString>("logged");
        // A clean end of the stream by the server and a broken connection both stop listening,
        // each with its own log line.
        QTest::newRow("closed by the server") << true << QStringLiteral("Conexão com Ntfy encerrada pelo servidor");
        QTest::newRow("broken") << false << QStringLiteral("Erro na conexão com Ntfy: ");
    }

    // Each row starts with one toast and ends the window, so the later "depois" is not held in the
    // earlier toast's window.
    void theStreamOpensAgainAfterItEnds() {
        QFETCH(bool, normally);
        QFETCH(QString, logged);
        LogCapture log;
        listen();
        stream().writeJsonLine({{"event", "message"}, {"title", "antes"}});
        QTRY_COMPARE(titles().size(), 1);
        endToastWindow();
        QSignalSpy stopped(&service(), &NtfyService::listeningStopped);
        if (normally)
            stream().close();
        else
            stream().abort();
        QTRY_COMPARE(stopped.count(), 1);
        QVERIFY(!service().isListening());
        QVERIFY(log.containsText(logged));

        // The next account load.
        listen();
        QCOMPARE(_streams.size(), 2);
        stream().writeJsonLine({{"event", "message"}, {"title", "depois"}});
        QTRY_COMPARE(titles(), (QStringList{QStringLiteral("antes"), QStringLiteral("depois")}));
    }

    void aRefusedStreamShowsNothingAndOpensAgain() {
        LogCapture log;
        // The route is replaced with a 404 whose body is a valid message line, which must never be
        // read as a message.
        _backend->on(QStringLiteral("GET"), QStringLiteral("/push/:topic/json"), [](const RecordedRequest&) {
            return FakeReply::text(R"({"event":"message","title":"do erro"})"
                                   "\n",
                                   404, "application/x-ndjson");
        });
        QSignalSpy stopped(&service(), &NtfyService::listeningStopped);
        service().startListening(QStringLiteral("kestrova_u_1"));
        QTRY_COMPARE(stopped.count(), 1);
        QVERIFY(log.contains(QStringLiteral("Falha ao conectar no Ntfy: HTTP 404")));
        QVERIFY(_toasts->shown.isEmpty());
        // A refused stream leaves nothing behind that blocks a new try: the second call makes a
        // second request and stops again.
        service().startListening(QStringLiteral("kestrova_u_1"));
        QTRY_COMPARE(stopped.count(), 2);
        QCOMPARE(_backend->requestsTo(QStringLiteral("GET"), QStringLiteral("/push/kestrova_u_1/json")).size(), 2);
    }

    void anUnreachableServerIsTriedAgainNextTime() {
        // Nothing listens on this port, so the connection fails before any HTTP answer.
        const int port = portOutsideTheAnyPortRange();
        AppConfig config = AppConfig::current();
        config.pushUrl = QStringLiteral("http://127.0.0.1:%1").arg(port);
        AppConfig::override(config);

        LogCapture log;
        QSignalSpy stopped(&service(), &NtfyService::listeningStopped);
        service().startListening(QStringLiteral("kestrova_u_1"));
        QTRY_COMPARE(stopped.count(), 1);
        QVERIFY(log.containsText(QStringLiteral("Falha ao conectar no Ntfy: ")));
        QVERIFY(!service().isListening());

        // Once the URL points at the backend again, listening works, so the failed try left the
        // service idle and ready.
        config.pushUrl = _backend->pushUrl();
        AppConfig::override(config);
        listen();
    }

    void stoppingClosesTheStream() {
        listen();
        // Stopping takes effect at once, and the server-side stream closes after it.
        service().stopListening();
        QVERIFY(!service().isListening());
        QTRY_VERIFY(!stream().isOpen());
        // Written after the close, this must reach nobody: no request is still under way and no
        // toast shows.
        stream().writeJsonLine({{"event", "message"}, {"title", "tarde demais"}});
        QCOMPARE(requestsUnderWay(), 0);  // nothing left that reads the stream
        QVERIFY(_toasts->shown.isEmpty());
    }

    // The player's session listens to their topic; however it ends, the stream closes with it.
    void anEndedSessionClosesTheStream() {
        // A stored token and a current user with id 1; listenForPush opens the request to
        // kestrova_u_1.
        testing::waitFor(_services->credentials->write(QStringLiteral("token"), QStringLiteral("old")));
        LocalStorageService(_services->preferences).setValue(QStringLiteral("current_user"), QStringLiteral(R"({"id":1})"));
        // Any API call to this path gets a 401, so the version check below fails and must end the
        // session's stream with it.
        _backend->onJson(QStringLiteral("GET"), QStringLiteral("/api/v1/minimum_version/"),
                         {{"detail", "Token inválido."}}, 401);
        _services->session.user()->listenForPush();
        QVERIFY(service().isListening());
        QTRY_COMPARE(_streams.size(), 1);
        QCOMPARE(_backend->requestsTo(QStringLiteral("GET"), QStringLiteral("/push/kestrova_u_1/json")).size(), 1);
        // The 401 surfaces as an exception from the call; reaching QFAIL means the call succeeded.
        try {
            testing::waitFor(ConfigRepository(_services->api, nullptr).getAppVersion());
            QFAIL("a 401 must fail");
        } catch (const std::exception&) {
        }
        QVERIFY(!service().isListening());
        QTRY_VERIFY(!stream().isOpen());
    }

    void toastsInTheSameMillisecondGetTheirOwnTags() {
        // Ahead of every tag given so far in this run.
        ManualClock clock(*DateTime::fromMicrosecondsSinceEpoch(
            (QDateTime::currentMSecsSinceEpoch() + 86'400'000) * std::int64_t(1000), false));
        service().setClock(&clock);
        // The tag is "msg_" plus milliseconds. Two toasts in the same millisecond get ms and ms +
        // 1. After 10 ms the clock is ahead of the last tag, so the third gets ms + 10 rather than
        // ms + 2.
        const qint64 ms = clock.micros() / 1000;
        service().showNotification(QStringLiteral("a"), QStringLiteral("1"));
        service().showNotification(QStringLiteral("b"), QStringLiteral("2"));
        clock.advance(std::chrono::milliseconds(10));
        service().showNotification(QStringLiteral("c"), QStringLiteral("3"));
        QCOMPARE(_toasts->shown.size(), 3);
        QCOMPARE(_toasts->shown.at(0).tag, QStringLiteral("msg_%1").arg(ms));
        QCOMPARE(_toasts->shown.at(1).tag, QStringLiteral("msg_%1").arg(ms + 1));
        QCOMPARE(_toasts->shown.at(2).tag, QStringLiteral("msg_%1").arg(ms + 10));
    }

    void aClickOnAToastBringsTheWindowBack() {
        QWidget window;
        // Owned by the window as its parent. The notifier is replaced after initPushToasts, and a
        // click on the new one must still bring the hidden window up.
        auto* manager = new WindowManager(&window);
        initPushToasts(service(), *manager, nullptr);
        auto notifier = std::make_unique<RecordingNotifier>();
        RecordingNotifier* raw = notifier.get();
        service().setToastNotifier(std::move(notifier));
        QVERIFY(!window.isVisible());
        Q_EMIT raw->clicked();
        QVERIFY(window.isVisible());
    }

    void withoutATrayTheToastShowsInTheWindow_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("body");
        QTest::newRow("plain") << QStringLiteral("Partida encontrada") << QStringLiteral("Aceite agora");
        QTest::newRow("markup") << QStringLiteral("<b>Prêmio</b><br><img src=\"https://example.com/x.png\">")
                                << QStringLiteral("<a href=\"https://example.com\">Clique</a><h1>já</h1>");
        QTest::newRow("entities") << QStringLiteral("&lt;b&gt; &amp;") << QStringLiteral("<p>&quot;</p>");
    }

    // Whatever the stream sends is text: markup shows as the characters it is made of.
    void withoutATrayTheToastShowsInTheWindow() {
        QFETCH(QString, title);
        QFETCH(QString, body);
        QWidget window;
        // With no tray (nullptr), createToastNotifier shows toasts in an overlay inside the
        // window, which must be shown and sized for it.
        window.resize(1280, 768);
        window.show();
        const std::unique_ptr<ToastNotifier> notifier = createToastNotifier(nullptr, &window);
        notifier->show(QStringLiteral("msg_1"), title, body);
        ToastOverlay* overlay = ToastOverlay::of(&window, false);
        QVERIFY(overlay != nullptr);
        QCOMPARE(overlay->items().size(), 1);
        QCOMPARE(overlay->items().first()->title(), title);
        // Title and body labels are found by object name. Each must show the raw string, with
        // markup and entities as literal characters, and its accessible name must read the same.
        for (const auto& [name, text] :
             {std::pair{QStringLiteral("toastTitle"), title}, std::pair{QStringLiteral("toastBody"), body}}) {
            auto* label = overlay->items().first()->findChild<QLabel*>(name);
            QVERIFY(label != nullptr);
            QCOMPARE(label->text(), text);
            // What it reads as is what it shows.
            QCOMPARE(QAccessible::queryAccessibleInterface(label)->text(QAccessible::Name), text);
        }
    }

    // The development back end's push server, publishing as the protocol does.
    void theDemoPushServerDeliversWhatIsPublished() {
        // A separate backend with the demo routes, set up here instead of the per-test backend;
        // only the push URL is moved to it.
        FakeBackend demo;
        installDemoRoutes(demo);
        demo.start();
        AppConfig config = AppConfig::current();
        config.pushUrl = demo.pushUrl();
        AppConfig::override(config);
        service().startListening(QStringLiteral("kestrova_u_1"));
        // Subscribed once the server has the request: what is published from now on reaches it.
        QTRY_COMPARE(demo.requestsTo(QStringLiteral("GET"), QStringLiteral("/push/kestrova_u_1/json")).size(), 1);

        QNetworkAccessManager network;
        // Publishing is a POST to the push URL plus the topic, with the title in a header and the
        // message as the body; the subscriber must get both.
        QNetworkRequest publish(QUrl(demo.pushUrl() + QStringLiteral("/kestrova_u_1")));
        publish.setRawHeader("Title", "Convite");
        QNetworkReply* reply = network.post(publish, QByteArray("Você foi convidado para uma batalha"));
        // The publish must finish before the toast is awaited, so a failed publish does not only
        // show up as a timeout on the titles.
        QTRY_VERIFY(reply->isFinished());
        reply->deleteLater();
        QTRY_COMPARE(titles(), QStringList{QStringLiteral("Convite")});
        QCOMPARE(_toasts->shown.first().body, QStringLiteral("Você foi convidado para uma batalha"));
        // Closes the stream before `demo` is destroyed at the end of the scope.
        service().stopListening();
    }
};

// Builds the application and runs each private slot as a test, with init before and cleanup after
// every one, data functions included.
QTEST_MAIN(NtfyServiceTest)
#include "tst_ntfy_service.moc"
