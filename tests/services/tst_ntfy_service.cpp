// The push stream against a real local stream: line handling, toasts and their tags, and the
// stream's life (one at a time, closed on failure, end, sign-out and 401, opened again after).
#include "services/ntfy_service.h"

#include "app_services.h"
#include "core/app_config.h"
#include "core/services/credential_store.h"
#include "fake_backend.h"
#include "manual_clock.h"
#include "platform/toast_notifier.h"
#include "platform/window_manager.h"
#include "repo/config_repo.h"
#include "test_support.h"
#include "wait.h"
#include "widgets/feedback/toast.h"

#include <QDateTime>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

using namespace kestrova;
using namespace kestrova::testing;

namespace {

struct Toast {
    QString tag;
    QString title;
    QString body;
};

class RecordingNotifier : public ToastNotifier {
public:
    void initialize(const QString& appName) override { this->appName = appName; }
    void show(const QString& tag, const QString& title, const QString& body) override {
        shown.append({tag, title, body});
    }
    QString appName;
    QList<Toast> shown;
};

}  // namespace

class NtfyServiceTest : public QObject {
    Q_OBJECT
private:
    QTemporaryDir _config;
    std::unique_ptr<AppServices> _services;
    std::unique_ptr<FakeBackend> _backend;
    QList<std::shared_ptr<FakeStream>> _streams;
    RecordingNotifier* _toasts = nullptr;

    NtfyService& service() { return _services->ntfy; }
    FakeStream& stream() { return *_streams.last(); }

    // Listening, with the stream open on the server's side.
    void listen(const QString& topic = QStringLiteral("kestrova_u_1")) {
        const qsizetype before = _streams.size();
        service().startListening(topic);
        QVERIFY(service().isListening());
        QTRY_COMPARE(_streams.size(), before + 1);
    }

    QStringList titles() const {
        QStringList titles;
        for (const Toast& toast : _toasts->shown)
            titles.append(toast.title);
        return titles;
    }

private Q_SLOTS:
    void init() {
        _services = makeServices(_config.path());
        _backend = std::make_unique<FakeBackend>();
        _streams.clear();
        _backend->on(QStringLiteral("GET"), QStringLiteral("/push/:topic/json"), [this](const RecordedRequest&) {
            auto stream = std::make_shared<FakeStream>();
            _streams.append(stream);
            return FakeReply::streamed(stream);
        });
        _backend->start();
        AppConfig config = AppConfig::current();
        config.apiBaseUrl = _backend->baseUrl();
        config.pushUrl = _backend->pushUrl();
        AppConfig::override(config);
        auto notifier = std::make_unique<RecordingNotifier>();
        _toasts = notifier.get();
        service().setToastNotifier(std::move(notifier));
    }

    void cleanup() {
        _services.reset();
        _streams.clear();
        _backend.reset();
    }

    void theStreamIsTheTopicsWithoutTheToken() {
        testing::waitFor(_services->credentials->write(QStringLiteral("token"), QStringLiteral("secret-token")));
        listen(QStringLiteral("kestrova_u_7"));
        const RecordedRequest request = _backend->requests().last();
        QCOMPARE(request.method, QStringLiteral("GET"));
        QCOMPARE(request.path, QStringLiteral("/push/kestrova_u_7/json"));
        QVERIFY(!request.hasHeader("Authorization"));
        QCOMPARE(_toasts->appName, QStringLiteral("Kestrova"));
    }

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
        QFETCH(QByteArray, line);
        QFETCH(QString, title);
        QFETCH(QString, body);
        QFETCH(QString, logged);
        LogCapture log;
        listen();
        stream().write(line + "\n");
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
        QVERIFY(service().isListening());
    }

    void aLineSplitAcrossPiecesArrivesWhole() {
        listen();
        const QByteArray line = QByteArray(R"({"event":"message","title":"Notificação","message":"ação"})") + "\n";
        const qsizetype cut = line.indexOf("\xc3\xa7") + 1;  // inside the two bytes of "ç"
        stream().write(line.left(cut));
        QTest::qWait(50);
        QVERIFY(_toasts->shown.isEmpty());
        stream().write(line.mid(cut));
        QTRY_COMPARE(titles(), QStringList{QStringLiteral("Notificação")});
        QCOMPARE(_toasts->shown.first().body, QStringLiteral("ação"));
    }

    void malformedTextClosesTheStream() {
        LogCapture log;
        listen();
        QSignalSpy stopped(&service(), &NtfyService::listeningStopped);
        stream().write("{\"event\":\"message\",\"title\":\"\xff\xfe\"}\n");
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
        const QByteArray piece(64 * 1024, 'x');
        for (qsizetype sent = 0; sent <= NtfyService::kMaxLineBytes; sent += piece.size())
            stream().write(piece);
        QTRY_COMPARE(stopped.count(), 1);
        QVERIFY(log.containsText(QStringLiteral("linha de mais de")));
        QVERIFY(_toasts->shown.isEmpty());
    }

    void listeningTwiceOpensOneStream() {
        listen();
        service().startListening(QStringLiteral("kestrova_u_1"));
        service().startListening(QStringLiteral("kestrova_u_2"));
        QTest::qWait(100);
        QCOMPARE(_streams.size(), 1);
        stream().writeJsonLine({{"event", "message"}, {"title", "uma vez"}});
        QTRY_COMPARE(titles(), QStringList{QStringLiteral("uma vez")});
        QTest::qWait(50);
        QCOMPARE(titles(), QStringList{QStringLiteral("uma vez")});
    }

    void theStreamOpensAgainAfterItEnds_data() {
        QTest::addColumn<bool>("normally");
        QTest::addColumn<QString>("logged");
        QTest::newRow("closed by the server") << true << QStringLiteral("Conexão com Ntfy encerrada pelo servidor");
        QTest::newRow("broken") << false << QStringLiteral("Erro na conexão com Ntfy: ");
    }

    void theStreamOpensAgainAfterItEnds() {
        QFETCH(bool, normally);
        QFETCH(QString, logged);
        LogCapture log;
        listen();
        stream().writeJsonLine({{"event", "message"}, {"title", "antes"}});
        QTRY_COMPARE(titles().size(), 1);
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
        service().startListening(QStringLiteral("kestrova_u_1"));
        QTRY_COMPARE(stopped.count(), 2);
        QCOMPARE(_backend->requestsTo(QStringLiteral("GET"), QStringLiteral("/push/kestrova_u_1/json")).size(), 2);
    }

    void anUnreachableServerIsTriedAgainNextTime() {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost);
        const quint16 port = probe.serverPort();
        probe.close();
        AppConfig config = AppConfig::current();
        config.pushUrl = QStringLiteral("http://127.0.0.1:%1").arg(port);
        AppConfig::override(config);

        LogCapture log;
        QSignalSpy stopped(&service(), &NtfyService::listeningStopped);
        service().startListening(QStringLiteral("kestrova_u_1"));
        QTRY_COMPARE(stopped.count(), 1);
        QVERIFY(log.containsText(QStringLiteral("Falha ao conectar no Ntfy: ")));
        QVERIFY(!service().isListening());

        config.pushUrl = _backend->pushUrl();
        AppConfig::override(config);
        listen();
    }

    void stoppingClosesTheStream() {
        listen();
        service().stopListening();
        QVERIFY(!service().isListening());
        QTRY_VERIFY(!stream().isOpen());
        stream().writeJsonLine({{"event", "message"}, {"title", "tarde demais"}});
        QTest::qWait(50);
        QVERIFY(_toasts->shown.isEmpty());
    }

    void anEndedSessionClosesTheStream() {
        testing::waitFor(_services->credentials->write(QStringLiteral("token"), QStringLiteral("old")));
        _backend->onJson(QStringLiteral("GET"), QStringLiteral("/api/v1/minimum_version/"),
                         {{"detail", "Token inválido."}}, 401);
        listen();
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
        auto* manager = new WindowManager(&window);
        service().init(*manager, nullptr);
        auto notifier = std::make_unique<RecordingNotifier>();
        RecordingNotifier* raw = notifier.get();
        service().setToastNotifier(std::move(notifier));
        QVERIFY(!window.isVisible());
        Q_EMIT raw->clicked();
        QVERIFY(window.isVisible());
    }

    void withoutATrayTheToastShowsInTheWindow() {
        QWidget window;
        window.resize(1280, 768);
        window.show();
        const std::unique_ptr<ToastNotifier> notifier = createToastNotifier(nullptr, &window);
        notifier->show(QStringLiteral("msg_1"), QStringLiteral("Partida encontrada"), QStringLiteral("Aceite agora"));
        ToastOverlay* overlay = ToastOverlay::of(&window, false);
        QVERIFY(overlay != nullptr);
        QCOMPARE(overlay->items().size(), 1);
        QCOMPARE(overlay->items().first()->title(), QStringLiteral("Partida encontrada"));
        QCOMPARE(overlay->items().first()->findChild<QLabel*>(QStringLiteral("toastBody"))->text(),
                 QStringLiteral("Aceite agora"));
    }

    // The development back end's push server, publishing as the protocol does.
    void theDemoPushServerDeliversWhatIsPublished() {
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
        QNetworkRequest publish(QUrl(demo.pushUrl() + QStringLiteral("/kestrova_u_1")));
        publish.setRawHeader("Title", "Convite");
        QNetworkReply* reply = network.post(publish, QByteArray("Você foi convidado para uma batalha"));
        QTRY_VERIFY(reply->isFinished());
        reply->deleteLater();
        QTRY_COMPARE(titles(), QStringList{QStringLiteral("Convite")});
        QCOMPARE(_toasts->shown.first().body, QStringLiteral("Você foi convidado para uma batalha"));
        service().stopListening();
    }
};

QTEST_MAIN(NtfyServiceTest)
#include "tst_ntfy_service.moc"
