// The error reporter against a real HTTPS server: DSN rules, the event it posts, the user scope,
// the catch-all hook, and failures that stay quiet.
#include "services/error_reporter.h"

#include "backstop.h"
#include "core/error_sink.h"
#include "test_support.h"
#include "tls_test_server.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

using namespace kestrova;
using namespace kestrova::testing;

namespace {

const QString kKey = QStringLiteral("0123456789abcdef0123456789ABCDEF");

QByteArray headerOf(const QByteArray& request, const QByteArray& name) {
    for (const QByteArray& line : request.left(request.indexOf("\r\n\r\n")).split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().toLower() == name.toLower())
            return line.mid(colon + 1).trimmed();
    }
    return {};
}

Json bodyJson(const QByteArray& request) {
    return Json::parse(TlsTestServer::bodyOf(request).toStdString());
}

}  // namespace

class ErrorReporterTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<TlsTestServer> _server;

    std::unique_ptr<ErrorReporter> reporter(const QString& dsn = QString()) {
        ErrorReporterOptions options = ErrorReporterOptions::defaults();
        options.dsn = dsn.isNull() ? QStringLiteral("https://%1@127.0.0.1:%2/42").arg(kKey).arg(_server->port()) : dsn;
        auto made = std::make_unique<ErrorReporter>(options);
        made->setTrustedRoots(QSslCertificate::fromData(TlsTestServer::loopbackRootPem()));
        return made;
    }

    QByteArray nextRequest() {
        QSignalSpy received(_server.get(), &TlsTestServer::requestReceived);
        if (!received.wait(kBackstopMs))
            return {};
        return received.at(0).at(0).toByteArray();
    }

private Q_SLOTS:
    void init() {
        _server = std::make_unique<TlsTestServer>("{\"id\":\"ok\"}");
        _server->useLoopbackCertificate();
    }
    void cleanup() { _server.reset(); }

    void dsnForms_data() {
        QTest::addColumn<QString>("dsn");
        QTest::addColumn<QString>("storeUrl");  // empty: refused
        QTest::addColumn<QString>("error");
        QTest::newRow("plain") << "https://" + kKey + "@reports.kestrova.gg/7"
                               << "https://reports.kestrova.gg/api/7/store/"
                               << "";
        QTest::newRow("with port") << "https://" + kKey + "@127.0.0.1:8443/42"
                                   << "https://127.0.0.1:8443/api/42/store/"
                                   << "";
        QTest::newRow("http") << "http://" + kKey + "@reports.kestrova.gg/7"
                              << ""
                              << "DSN: the address must start with https://";
        QTest::newRow("no key") << "https://reports.kestrova.gg/7"
                                << ""
                                << "DSN: the public key must be 32 hexadecimal digits";
        QTest::newRow("short key") << "https://0123456789abcdef@reports.kestrova.gg/7"
                                   << ""
                                   << "DSN: the public key must be 32 hexadecimal digits";
        QTest::newRow("key not hex") << "https://0123456789abcdef0123456789abcdeg@reports.kestrova.gg/7"
                                     << ""
                                     << "DSN: the public key must be 32 hexadecimal digits";
        QTest::newRow("secret too") << "https://" + kKey + ":s3cr3t@reports.kestrova.gg/7"
                                    << ""
                                    << "DSN: only the public key goes before the host";
        QTest::newRow("no project") << "https://" + kKey + "@reports.kestrova.gg"
                                    << ""
                                    << "DSN: the path must be the project number alone";
        QTest::newRow("project not a number") << "https://" + kKey + "@reports.kestrova.gg/app"
                                              << ""
                                              << "DSN: the path must be the project number alone";
        QTest::newRow("longer path") << "https://" + kKey + "@reports.kestrova.gg/x/7"
                                     << ""
                                     << "DSN: the path must be the project number alone";
        QTest::newRow("query") << "https://" + kKey + "@reports.kestrova.gg/7?x=1"
                               << ""
                               << "DSN: the path must be the project number alone";
        QTest::newRow("not an address") << "reporting"
                                        << ""
                                        << "DSN: not an address with a host";
    }
    void dsnForms() {
        QFETCH(QString, dsn);
        QFETCH(QString, storeUrl);
        QFETCH(QString, error);
        if (!storeUrl.isEmpty()) {
            const Dsn parsed = Dsn::parse(dsn);
            QCOMPARE(parsed.publicKey, kKey);
            QCOMPARE(parsed.storeUrl().toString(), storeUrl);
            return;
        }
        try {
            Dsn::parse(dsn);
            QFAIL("accepted");
        } catch (const DsnError& e) {
            QCOMPARE(QString::fromUtf8(e.what()), error);
        }
        ErrorReporterOptions options;
        options.dsn = dsn;
        QVERIFY_THROWS_EXCEPTION(DsnError, ErrorReporter{options});
    }

    void anEmptyDsnSendsNothing() {
        ErrorReporterOptions options = ErrorReporterOptions::defaults();
        options.dsn = QString();
        ErrorReporter off(options);
        off.install();
        QVERIFY(!off.isEnabled());
        QCOMPARE(off.captureError(QStringLiteral("boom"), QStringLiteral("slot")), QString());
        guarded(QStringLiteral("timer"), [] { throw std::runtime_error("boom"); });
        QCOMPARE(off.reportsInFlight(), 0);  // a report starts on its capture, or never
        QVERIFY(_server->requests().isEmpty());
    }

    void settings() {
        const ErrorReporterOptions defaults = ErrorReporterOptions::defaults();
        QCOMPARE(defaults.release, QStringLiteral("kestrova_app@2.12.20+82"));
        QCOMPARE(defaults.tracesSampleRate, 1.0);
        QCOMPARE(reporter()->tracesSampleRate(), 1.0);
    }

    void oneEventPerError() {
        auto sender = reporter();
        sender->setUser({.id = QStringLiteral("1042"),
                         .username = QStringLiteral("ana.souza"),
                         .email = QStringLiteral("ana.souza@example.com")});
        const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);
        const QString id = sender->captureError(QStringLiteral("Falha ao ler a conta"), QStringLiteral("lobby load"));
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]{32}$")).match(id).hasMatch());

        const QByteArray request = nextRequest();
        QVERIFY(request.startsWith("POST /api/42/store/ HTTP/1.1\r\n"));
        QCOMPARE(headerOf(request, "X-Report-Key"), kKey.toLatin1());
        QCOMPARE(headerOf(request, "Content-Type"), QByteArray("application/json"));
        QVERIFY(headerOf(request, "Authorization").isEmpty());
        Json event = bodyJson(request);
        const QDateTime at =
            QDateTime::fromString(QString::fromStdString(event["timestamp"].get<std::string>()), Qt::ISODateWithMs);
        QVERIFY(at.isValid() && at.timeSpec() == Qt::UTC && at >= before && at <= QDateTime::currentDateTimeUtc());
        event["timestamp"] = "-";
        QCOMPARE(
            dumped(event),
            dumped(Json{
                {"event_id", id.toStdString()},
                {"timestamp", "-"},
                {"platform", "native"},
                {"level", "error"},
                {"logger", "kestrova"},
                {"release", "kestrova_app@2.12.20+82"},
                {"message", "Falha ao ler a conta"},
                {"exception", {{"values", Json::array({{{"type", "lobby load"}, {"value", "Falha ao ler a conta"}}})}}},
                {"user", {{"id", "1042"}, {"username", "ana.souza"}, {"email", "ana.souza@example.com"}}}}));

        sender->clearUser();
        sender->captureError(QStringLiteral("again"), QStringLiteral("slot"));
        QVERIFY(!bodyJson(nextRequest()).contains("user"));
        QTRY_COMPARE(sender->reportsInFlight(), 0);
    }

    void theCatchAllReportsThroughIt() {
        {
            auto sender = reporter();
            sender->install();
            guarded(QStringLiteral("timer tick"), [] { throw std::runtime_error("índice fora do limite"); });
            const Json event = bodyJson(nextRequest());
            QCOMPARE(dumped(event["exception"]["values"][0]),
                     dumped(Json{{"type", "timer tick"}, {"value", "índice fora do limite"}}));
            QTRY_COMPARE(sender->reportsInFlight(), 0);
        }
        // Once it is gone, the catch-all only logs.
        LogCapture log;
        guarded(QStringLiteral("timer tick"), [] { throw std::runtime_error("later"); });
        QVERIFY(log.contains(QStringLiteral("Unhandled error in timer tick: later")));
        // Kept: a report would go out on the gone reporter's own network access, which tells nothing.
        QTest::qWait(200);
        QCOMPARE(_server->requests().size(), 1);
    }

    void secretsStayOut() {
        auto sender = reporter();
        sender->captureError(
            QStringLiteral("login failed: {\"password\": \"hunter2\"} Authorization: Token 9f2c1e7a0b9f2c1e7a0b"),
            QStringLiteral("sign in"));
        const QByteArray body = TlsTestServer::bodyOf(nextRequest());
        QVERIFY(!body.contains("hunter2"));
        QVERIFY(!body.contains("9f2c1e7a0b"));
        QTRY_COMPARE(sender->reportsInFlight(), 0);
    }

    void redaction_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("redacted");
        QTest::newRow("query") << "GET /x?token=abc123&page=2"
                               << "GET /x?token=[redacted]&page=2";
        QTest::newRow("query, last") << "GET /x?page=2&senha=abc123 failed"
                                     << "GET /x?page=2&senha=[redacted] failed";
        QTest::newRow("json") << "{\"senha\":\"segredo\",\"nome\":\"Ana\"}"
                              << "{\"senha\":\"[redacted]\",\"nome\":\"Ana\"}";
        QTest::newRow("json value with blanks") << "{\"password\": \"correct horse battery\", \"id\": 3}"
                                                << "{\"password\": \"[redacted]\", \"id\": 3}";
        QTest::newRow("json value with an escaped quote") << "{\"new_password\":\"a \\\"b\\\" c\",\"id\":3}"
                                                          << "{\"new_password\":\"[redacted]\",\"id\":3}";
        QTest::newRow("json inside a text") << "body: {\\\"Password\\\":\\\"correct horse\\\",\\\"id\\\":3}"
                                            << "body: {\\\"Password\\\":\\\"[redacted]\\\",\\\"id\\\":3}";
        QTest::newRow("personal keys")
            << "{\"full_name\":\"Ana Maria Souza\",\"pix_key\":\"k-1\",\"birthdate\":\"2000-02-29\"}"
            << "{\"full_name\":\"[redacted]\",\"pix_key\":\"[redacted]\",\"birthdate\":\"[redacted]\"}";
        QTest::newRow("header") << "Authorization: Token 0123456789abcdef0123"
                                << "Authorization: [redacted]";
        QTest::newRow("line of text") << "senha: correct horse battery\nnext line"
                                      << "senha: [redacted]\nnext line";
        QTest::newRow("token word") << "Token 0123456789abcdef0123 expired"
                                    << "Token [redacted] expired";
        QTest::newRow("ordinary text") << "token expired for user ana"
                                       << "token expired for user ana";
        QTest::newRow("CPF with punctuation") << "CPF 123.456.789-01 recusado"
                                              << "CPF [redacted] recusado";
        QTest::newRow("CPF bare") << "documento 12345678901 recusado"
                                  << "documento [redacted] recusado";
        QTest::newRow("CPF in a value") << "{\"detail\":\"O CPF 123.456.789-01 já existe\"}"
                                        << "{\"detail\":\"O CPF [redacted] já existe\"}";
        QTest::newRow("e-mail") << "Conta ana.souza+kv@mail.kestrova.com.br não encontrada"
                                << "Conta [redacted] não encontrada";
        QTest::newRow("PIX phone key") << "chave (11) 91234-5678 inválida"
                                       << "chave [redacted] inválida";
        QTest::newRow("PIX phone key, international") << "chave +55 11 91234-5678 inválida"
                                                      << "chave [redacted] inválida";
        QTest::newRow("PIX phone key, plain") << "chave 11 91234-5678 inválida"
                                              << "chave [redacted] inválida";
        QTest::newRow("PIX key by name") << "Chave PIX: ana-pix-0001"
                                         << "Chave PIX: [redacted]";
        QTest::newRow("numbers that are none of these")
            << "HTTP 500 at 1700000000 after 123456789012 bytes, order 42, v2.12.20+82"
            << "HTTP 500 at 1700000000 after 123456789012 bytes, order 42, v2.12.20+82";
    }
    void redaction() {
        QFETCH(QString, text);
        QFETCH(QString, redacted);
        QCOMPARE(redactSecrets(text), redacted);
    }

    void aFailedSendIsLoggedOnce() {
        _server->setReplyStatus(500);
        auto sender = reporter();
        sender->install();
        LogCapture log;
        guarded(QStringLiteral("slot"), [] { throw std::runtime_error("boom"); });
        QVERIFY(!nextRequest().isEmpty());
        QTRY_VERIFY(log.containsText(QStringLiteral("Error report not sent: HTTP 500")));
        // Kept: a retry would come from a timer of its own, on no clock a test can step.
        QTest::qWait(200);
        QCOMPARE(_server->requests().size(), 1);
        QCOMPARE(log.lines().filter(QStringLiteral("Unhandled error")).size(), 1);
    }

    // The report carries its key: a redirect must not hand both to another server.
    void aRedirectElsewhereGetsNothing() {
        TlsTestServer elsewhere;
        elsewhere.useLoopbackCertificate();
        _server->setReplyStatus(307);
        _server->addReplyHeader("Location", elsewhere.baseUrl().toLatin1() + "/api/42/store/");
        auto sender = reporter();
        LogCapture log;
        sender->captureError(QStringLiteral("boom"), QStringLiteral("slot"));
        QVERIFY(!nextRequest().isEmpty());
        QTRY_VERIFY(log.containsText(QStringLiteral("Error report not sent: ")));
        QTRY_COMPARE(sender->reportsInFlight(), 0);
        QVERIFY(elsewhere.requests().isEmpty());
    }

    void anUntrustedServerGetsNothing() {
        ErrorReporterOptions options = ErrorReporterOptions::defaults();
        options.dsn = QStringLiteral("https://%1@127.0.0.1:%2/42").arg(kKey).arg(_server->port());
        ErrorReporter sender(options);  // the system's roots only
        LogCapture log;
        sender.captureError(QStringLiteral("boom"), QStringLiteral("slot"));
        QTRY_VERIFY(log.containsText(QStringLiteral("Error report not sent: ")));
        QVERIFY(_server->requests().isEmpty());
    }

    void aFloodIsCapped() {
        auto sender = reporter();
        LogCapture log;
        for (int i = 0; i < ErrorReporter::kMaxInFlight; ++i)
            QVERIFY(!sender->captureError(QStringLiteral("boom"), QStringLiteral("slot")).isEmpty());
        QCOMPARE(sender->captureError(QStringLiteral("boom"), QStringLiteral("slot")), QString());
        QVERIFY(log.contains(QStringLiteral("Error report dropped: too many reports in flight")));
        QTRY_COMPARE(_server->requests().size(), ErrorReporter::kMaxInFlight);
        QTRY_COMPARE(sender->reportsInFlight(), 0);
    }
};

QTEST_GUILESS_MAIN(ErrorReporterTest)
#include "tst_error_reporter.moc"
