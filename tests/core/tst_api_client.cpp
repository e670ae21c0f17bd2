// The back-end HTTP client over real HTTP against the fake back end: headers, error texts,
// time-outs, the 401 path and the pinned root of the game client's local API.
#include "app_services.h"
#include "backstop.h"
#include "repo/api_client_factory.h"
#include "repo/back_end.h"
#include "core/api/custom_api_error.h"
#include "core/api/path.h"
#include "core/app_config.h"
#include "core/services/credential_store.h"
#include "core/services/local_storage_service.h"
#include "session/session_manager_service.h"
#include "core/services/web_socket_manager.h"
#include "core/worker.h"
#include "fake_backend.h"
#include "fake_live_client.h"
#include "models/lol_game_data.h"
#include "repo/config_repo.h"
#include "repo/feature_flag_repo.h"
#include "repo/league_client_api_repo.h"
#include "test_support.h"
#include "tls_test_server.h"
#include "wait.h"
#include "widgets/feedback/snack_bar.h"

#include <QFile>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

using namespace kestrova;
using namespace kestrova::testing;
using namespace std::chrono_literals;

namespace {

// A keyring that fails to delete, as a locked or gone system keyring does.
class UndeletableCredentialStore : public InMemoryCredentialStore {
public:
    // The co_return makes this body a coroutine, so the throw is caught into the returned task and
    // reaches whoever awaits the delete, as a failing keyring would, instead of escaping at the
    // call itself.
    QCoro::Task<> remove(QString) override {
        throw CredentialStoreError("Credential store delete failed: the keyring is locked");
        co_return;
    }
};

// Reads a PEM file from the source tree's tests/support/tls folder and returns every certificate
// in it; a file that cannot be opened gives no bytes and so an empty list.
QList<QSslCertificate> certificate(const QString& name) {
    QFile file(sourceDir() + QStringLiteral("/tests/support/tls/") + name);
    file.open(QIODevice::ReadOnly);
    return QSslCertificate::fromData(file.readAll(), QSsl::Pem);
}

}  // namespace

// Each test gets fresh services over an empty preferences file, an in-memory keyring and a new
// fake back end, and the app config is pointed at that back end before the test body runs.
class ApiClientTest : public QObject {
    Q_OBJECT
private:
    // A signed-in session whose version read is under way; the back end's 401 waits for the stream.
    std::pair<std::shared_ptr<FakeStream>, QCoro::Task<HttpResponse>> heldRefusal() {
        // Marks the player signed in, with a stored user and the token abc123, so that a 401 on
        // this request has a session to end.
        storage().setValue(QStringLiteral("current_user"), QStringLiteral(R"({"id":1})"));
        testing::waitFor(_credentials->write(QStringLiteral("token"), QStringLiteral("abc123")));
        auto body = std::make_shared<FakeStream>();
        // Replaces the default version route for this test only: the reply's status is 401, but
        // its body stays open until the test writes and closes the stream, so the request is held
        // under way.
        _backend->on(QStringLiteral("GET"), QStringLiteral("/api/v1/minimum_version/"),
                     [body](const RecordedRequest&) { return FakeReply::streamed(body, 401, "application/json"); });
        // The returned task has already sent its request; callers wait until the back end has
        // recorded it before they change the session or drop the services, and only then release
        // the body.
        return {body, ConfigRepository(api(), nullptr).getAppVersion()};
    }

    // Holds the preferences file of every test; init deletes that file first, so no stored user or
    // token survives from one test into the next.
    QTemporaryDir _config;
    // Rebuilt in init and destroyed in cleanup, so each test gets its own port and its own list of
    // recorded requests.
    std::unique_ptr<FakeBackend> _backend;
    std::unique_ptr<AppServices> _services;
    // Points at the keyring held inside _services, so it is valid only while that services object
    // lives; it is set again after every rebuild in init.
    InMemoryCredentialStore* _credentials = nullptr;

    // The client factory of the current services; every repository under test builds its requests
    // through it.
    ApiClientFactory& api() const { return _services->api; }
    // A new service wraps the same preferences store on each call, so values written through one
    // call are read back through the next.
    LocalStorageService storage() const { return LocalStorageService(_services->preferences); }

    // Overrides the process-wide config so that the back-end URL is this test's fake server; init
    // calls it every time because each fake back end has its own port.
    void useBackend() {
        AppConfig config = AppConfig::current();
        config.apiBaseUrl = _backend->baseUrl();
        AppConfig::override(config);
    }

private Q_SLOTS:
    // The old file is removed before the services are made, so they start from empty preferences
    // rather than loading what a previous test left.
    void init() {
        QFile::remove(_config.path() + QStringLiteral("/kestrova/preferences.json"));
        _services = makeServices(_config.path());
        _credentials = &credentialsOf(*_services);
        _backend = std::make_unique<FakeBackend>();
        // The default reply for the version read, which most tests use only as a request that
        // succeeds; build_number 82 is what headersWithAStoredToken checks for.
        _backend->onJson(QStringLiteral("GET"), QStringLiteral("/api/v1/minimum_version/"),
                         {{"build_number", 82}, {"latest_version_name", "2.12.20"}, {"latest_build_url", nullptr}});
        // Started before its URL is copied into the config by useBackend.
        _backend->start();
        useBackend();
    }

    // The services go first, then the fake back end they were talking to.
    void cleanup() {
        _services.reset();
        _backend.reset();
    }

    // No token has been written, so the request must carry the JSON content type and accept header
    // and no Authorization header at all.
    void headersWithoutAToken() {
        testing::waitFor(ConfigRepository(api(), nullptr).getAppVersion());
        const RecordedRequest request = _backend->requests().last();
        QCOMPARE(request.path, QStringLiteral("/api/v1/minimum_version/"));
        QCOMPARE(request.header("Content-Type"), QByteArray("application/json"));
        QCOMPARE(request.header("Accept"), QByteArray("application/json"));
        QVERIFY(!request.hasHeader("Authorization"));
    }

    // A stored token is sent as "Token abc123", and the reply's JSON is decoded, so build_number
    // reads back as 82.
    void headersWithAStoredToken() {
        testing::waitFor(_credentials->write(QStringLiteral("token"), QStringLiteral("abc123")));
        const HttpResponse reply = testing::waitFor(ConfigRepository(api(), nullptr).getAppVersion());
        QCOMPARE(reply.data["build_number"].get<int>(), 82);
        QCOMPARE(_backend->requests().last().header("Authorization"), QByteArray("Token abc123"));

        // A request that opts out goes without it.
        HttpRequest request = getRequest(QStringLiteral("/minimum_version/"));
        // This option makes the client skip the token even though one is stored; the null context
        // and false leave error display off.
        request.options.insert(QStringLiteral("withNoToken"));
        testing::waitFor(callBackEnd(api(), nullptr, false, request));
        QVERIFY(!_backend->requests().last().hasHeader("Authorization"));
    }

    // A client built for another origin never gets the token, even with one stored.
    void theTokenGoesOnlyToTheBackEnd() {
        testing::waitFor(_credentials->write(QStringLiteral("token"), QStringLiteral("abc123")));
        FakeBackend elsewhere;
        elsewhere.onJson(QStringLiteral("GET"), QStringLiteral("/x/"), Json::object());
        elsewhere.start();
        auto client = testing::waitFor(api().getClient(elsewhere.baseUrl()));
        testing::waitFor(client->get(QStringLiteral("/x/")));
        QVERIFY(!elsewhere.requests().last().hasHeader("Authorization"));
    }

    // A request to the back end follows a redirect only within the back end's origin, with or
    // without the token.
    void redirectsKeepTheTokenAtHome_data() {
        // A row's hop decides where the back end's /moved/ route sends the client: its own
        // landing, another server's landing, or its own /hop/, which in turn sends it to the other
        // server.
        QTest::addColumn<bool>("withToken");
        QTest::addColumn<QString>("firstHop");  // "home": /api/v1/hop/ on the back end, then elsewhere
        QTest::addColumn<bool>("followed");
        // Only the two same-origin rows are followed; every row that reaches the other port,
        // directly or after a first hop at home, fails, with or without a token.
        QTest::newRow("token, same origin") << true << "home" << true;
        QTest::newRow("token, another port") << true << "elsewhere" << false;
        QTest::newRow("token, same origin then another port") << true << "home then elsewhere" << false;
        QTest::newRow("no token, another port") << false << "elsewhere" << false;
        QTest::newRow("no token, same origin") << false << "home" << true;
    }

    // Checks that a redirect is followed only while it stays at the back end's origin, and that
    // the token never reaches another origin on the way.
    void redirectsKeepTheTokenAtHome() {
        QFETCH(bool, withToken);
        QFETCH(QString, firstHop);
        QFETCH(bool, followed);
        if (withToken)
            testing::waitFor(_credentials->write(QStringLiteral("token"), QStringLiteral("abc123")));
        // A second fake server on its own port stands for another origin; it answers its landing
        // with where "elsewhere", so a followed hop there would show in the reply.
        FakeBackend elsewhere;
        elsewhere.onJson(QStringLiteral("GET"), QStringLiteral("/api/v1/landing/"), {{"where", "elsewhere"}});
        elsewhere.start();
        _backend->onJson(QStringLiteral("GET"), QStringLiteral("/api/v1/landing/"), {{"where", "home"}});
        // Builds a route handler that answers 302 with the given Location and an empty body.
        const auto redirectTo = [](const QString& location) {
            return [location](const RecordedRequest&) {
                FakeReply reply = FakeReply::text("", 302);
                reply.extraHeaders.append({"Location", location.toUtf8()});
                return reply;
            };
        };
        // For the "home then elsewhere" row this target goes unused, since /moved/ then redirects
        // to /hop/ instead.
        const QString target = firstHop == QLatin1String("home") ? _backend->apiUrl() : elsewhere.apiUrl();
        _backend->on(QStringLiteral("GET"), QStringLiteral("/api/v1/moved/"),
                     firstHop == QLatin1String("home then elsewhere")
                         ? redirectTo(QStringLiteral("/api/v1/hop/"))
                         : redirectTo(target + QStringLiteral("/landing/")));
        _backend->on(QStringLiteral("GET"), QStringLiteral("/api/v1/hop/"),
                     redirectTo(elsewhere.apiUrl() + QStringLiteral("/landing/")));

        // The only followed rows have the home hop, so in practice the reply read here always says
        // "home".
        if (followed) {
            const HttpResponse reply =
                testing::waitFor(callBackEnd(api(), nullptr, false, getRequest(QStringLiteral("/moved/"))));
            QCOMPARE(QString::fromStdString(reply.data["where"].get<std::string>()),
                     firstHop == QLatin1String("home") ? QStringLiteral("home") : QStringLiteral("elsewhere"));
        } else {
            // The redirect itself is the reply: a bad status.
            auto client = testing::waitFor(api().getClient(ApiClientFactory::backEndUrl()));
            // A redirect that is not followed comes back as a bad response carrying the 302
            // itself, and turns into the generic error text.
            try {
                testing::waitFor(client->get(QStringLiteral("/moved/")));
                QFAIL("a redirect to another origin must not be followed");
            } catch (const TransportError& error) {
                QCOMPARE(error.kind(), TransportErrorKind::BadResponse);
                QCOMPARE(error.response()->status, 302);
                QCOMPARE(toCustomApiError(error).message, QStringLiteral("Ops, tivemos um erro"));
            }
        }
        // The first request to /moved/ carries the token exactly when one is stored, whatever the
        // redirect does afterwards.
        QCOMPARE(_backend->requestsTo(QStringLiteral("GET"), QStringLiteral("/api/v1/moved/"))
                     .last()
                     .hasHeader("Authorization"),
                 withToken);
        // Covers every request the other origin received, whichever row is running.
        for (const RecordedRequest& request : elsewhere.requests())
            QVERIFY2(!request.hasHeader("Authorization"), "the token went to another origin");
        // Traced through each row, this always expects the other origin to have received nothing:
        // rows not followed stop at the 302, and the followed ones stay home.
        QCOMPARE(elsewhere.requests().isEmpty(), !followed || firstHop == QLatin1String("home"));
        // A followed same-origin hop keeps the token: the home landing gets "Token abc123" when
        // one is stored and no header when none is.
        if (firstHop == QLatin1String("home"))
            QCOMPARE(_backend->requestsTo(QStringLiteral("GET"), QStringLiteral("/api/v1/landing/"))
                         .last()
                         .header("Authorization"),
                     withToken ? QByteArray("Token abc123") : QByteArray());
    }

    // A fieldErrors cell of "-" means the error has no field map at all; an empty cell means an
    // empty text, or that the row is judged by its detail instead.
    void statusTexts_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<QString>("fieldErrors");
        const QByteArray json = "application/json";
        // The field map keeps the order of the body, takes only the first message of a list, shows
        // the number 5 as "5", and drops the key whose list is empty.
        QTest::newRow("400 with field errors")
            << 400 << QByteArray(R"({"email":["Primeiro erro","Segundo"],"cpf":"CPF inválido","age":5,"none":[]})")
            << json << "Erro nos dados enviados"
            << ""
            << "email=Primeiro erro;cpf=CPF inválido;age=5;";
        QTest::newRow("401") << 401 << QByteArray(R"({"detail":"Token inválido."})") << json << "Não autorizado"
                             << "Token inválido."
                             << "";
        QTest::newRow("403 detail") << 403 << QByteArray(R"({"detail":"Sem acesso"})") << json
                                    << "Você não tem permissão para esta ação"
                                    << "Sem acesso"
                                    << "";
        // A detail given as a list yields its first element.
        QTest::newRow("404 detail list") << 404 << QByteArray(R"({"detail":["Primeiro","Outro"]})") << json
                                         << "Não encontrado"
                                         << "Primeiro"
                                         << "";
        QTest::newRow("422") << 422 << QByteArray("{}") << json
                             << "Sua solicitação não pôde ser processada. Por favor, entre em contato com o suporte."
                             << ""
                             << "";
        // A body that is not a JSON object, whether HTML or a list, leaves the status's own
        // message with no detail and no field map.
        QTest::newRow("502 html") << 502 << QByteArray("<html>Bad gateway</html>") << QByteArray("text/html")
                                  << "Ops, tivemos um erro"
                                  << ""
                                  << "-";
        QTest::newRow("500 list body") << 500 << QByteArray(R"(["x"])") << json << "Ops, tivemos um erro"
                                       << ""
                                       << "-";
    }

    // Rebuilds the field map as name=text; pairs, or "-" when there is none, and then compares it
    // with the row's expectation.
    void statusTexts() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, contentType);
        QFETCH(QString, message);
        QFETCH(QString, detail);
        QFETCH(QString, fieldErrors);
        _backend->on(QStringLiteral("GET"), QStringLiteral("/api/v1/minimum_version/"),
                     [=](const RecordedRequest&) { return FakeReply::text(body, status, contentType); });
        const CustomApiError error = failureOf(ConfigRepository(api(), nullptr).getAppVersion());
        QCOMPARE(error.message, message);
        QCOMPARE(error.detail.value_or(QString()), detail);
        QString fields = error.fieldErrors ? QString() : QStringLiteral("-");
        if (error.fieldErrors)
            for (const auto& [name, text] : *error.fieldErrors)
                fields += name + QLatin1Char('=') + text + QLatin1Char(';');
        // A row that expects a detail and gets no field map compares as empty, so the 401, 403 and
        // 404 rows need not write "-".
        if (fields == QLatin1String("-") && !detail.isEmpty())
            fields.clear();
        // For the 422 row, whose body is {}, an empty text is expected; an empty field map is what
        // renders as that empty text here.
        QCOMPARE(fields, fieldErrors.isEmpty() && error.detail ? QString() : fieldErrors);
        // The exception's own text is the status message, not its detail.
        QCOMPARE(QString::fromUtf8(error.what()), message);
    }

    void errorTextInASnackBarOnTheScreen_data() {
        QTest::addColumn<bool>("withInterceptors");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("shown");
        QTest::newRow("detail") << true << QByteArray(R"({"detail":"Sem acesso"})") << "Sem acesso";
        QTest::newRow("no detail: the message")
            << true << QByteArray(R"({"email":["x"]})") << "Você não tem permissão para esta ação";
        QTest::newRow("errors not shown") << false << QByteArray(R"({"detail":"Sem acesso"})") << "";
    }

    // The failure is raised for a child widget, and the snack bar is looked for on the top-level
    // window it belongs to; the window is shown first so that the snack bar has somewhere to
    // appear.
    void errorTextInASnackBarOnTheScreen() {
        QFETCH(bool, withInterceptors);
        QFETCH(QByteArray, body);
        QFETCH(QString, shown);
        QWidget window;
        auto* screen = new QWidget(&window);
        window.resize(800, 600);
        window.show();
        _backend->on(QStringLiteral("GET"), QStringLiteral("/api/v1/x/"),
                     [=](const RecordedRequest&) { return FakeReply::text(body, 403, "application/json"); });
        const CustomApiError error =
            failureOf(callBackEnd(api(), screen, withInterceptors, getRequest(QStringLiteral("/x/"))));
        QCOMPARE(error.message, QStringLiteral("Você não tem permissão para esta ação"));
        SnackBarMessenger* messenger = SnackBarMessenger::of(&window, false);
        // With display turned off no messenger exists on the window at all, which is what a null
        // lookup shows.
        if (shown.isEmpty()) {
            QVERIFY(messenger == nullptr);
            return;
        }
        // Shows the detail when the body has one, and otherwise the status message, as the second
        // row's field-error body shows: red background, white text.
        QVERIFY(messenger != nullptr && messenger->current() != nullptr);
        QCOMPARE(messenger->current()->text, shown);
        QCOMPARE(messenger->current()->background, QColor(0xCA, 0x1B, 0x45));
        QCOMPARE(messenger->current()->textColor, QColor(Qt::white));
        // The theme's medium body text, smaller than other snack bars.
        QCOMPARE(SnackBarMessenger::fontOf(*messenger->current()).pixelSize(), 14);
    }

    // Below the UI a failure is only handed over, for whatever object the caller named: the
    // presenter decides how it shows.
    void failuresGoToTheErrorPresenter_data() {
        // A context that is deleted while the request is under way leaves nothing to present, just
        // as turning display off does.
        QTest::addColumn<bool>("withInterceptors");
        QTest::addColumn<bool>("contextGone");
        QTest::addColumn<QStringList>("presented");
        QTest::newRow("handed over") << true << false << QStringList{QStringLiteral("Sem acesso")};
        QTest::newRow("errors not shown") << false << false << QStringList();
        QTest::newRow("the asker has gone") << true << true << QStringList();
    }

    // Checks that a failure is handed to the error presenter for the object that asked, and only
    // while that object is still alive.
    void failuresGoToTheErrorPresenter() {
        QFETCH(bool, withInterceptors);
        QFETCH(bool, contextGone);
        QFETCH(QStringList, presented);
        testing::RecordingErrorPresenter presenter;
        auto context = std::make_unique<QObject>();
        // The handler runs while the request is awaited, so deleting the context here removes the
        // asker before the reply arrives.
        _backend->on(QStringLiteral("GET"), QStringLiteral("/api/v1/x/"), [&](const RecordedRequest&) {
            if (contextGone)
                context.reset();
            return FakeReply::text(R"({"detail":"Sem acesso"})", 403, "application/json");
        });
        // A guarded pointer that turns null once the context is deleted; every presented entry
        // must name this same asker and be marked as a request failure.
        const QPointer<QObject> asker = context.get();
        failureOf(callBackEnd(api(), asker, withInterceptors, getRequest(QStringLiteral("/x/"))));
        QStringList texts;
        for (const auto& each : presenter.presented) {
            QCOMPARE(each.context, asker);
            QVERIFY(each.requestFailure);
            texts.append(each.text);
        }
        QCOMPARE(texts, presented);
    }

    // A value becomes one path segment: slash, space, ?, = and # are percent-encoded, a bare ".."
    // is refused outright, and "../.." survives only as the single segment "..%2F..".
    void pathValuesStayOneSegment() {
        QCOMPARE(pathSegment(QStringLiteral("a/b c?x=1#y")), QStringLiteral("a%2Fb%20c%3Fx%3D1%23y"));
        QCOMPARE(pathSegment(QStringLiteral("../..")), QStringLiteral("..%2F.."));
        QCOMPARE(pathSegment(qint64(42)), QStringLiteral("42"));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, pathSegment(QStringLiteral("..")));
    }

    // Each time-out is short only where its event never comes, so a slow machine cannot make the
    // other one fire first. A peer that took the request and thinks long is late, not unreachable,
    // and a request left without an answer may have been carried out.
    void timeOuts_data() {
        // With shortConnect set, the connect time-out is 300 ms and the receive time-out is the
        // backstop; otherwise the two are swapped, so each row lets only one time-out fire early.
        QTest::addColumn<QString>("peer");
        QTest::addColumn<QByteArray>("method");  // a POST carries a body
        QTest::addColumn<bool>("reused");        // on a connection already open
        QTest::addColumn<bool>("shortConnect");
        QTest::addColumn<QString>("message");  // empty: the answer was taken
        QTest::addColumn<bool>("unanswered");
        const QByteArray post = "POST";
        const QByteArray bodiless = "POST without a body";
        const QString connectTimeOut = QStringLiteral("Tempo máximo de conexão excedido");
        const QString receiveTimeOut = QStringLiteral("Tempo máximo excedido");
        // The listener never completes TLS, so the connect time-out fires and the request counts
        // as never sent, which is why unanswered is false.
        QTest::newRow("TLS never set up") << "silent tls" << post << false << true << connectTimeOut << false;
        // A 900 ms late reply outlasts the 300 ms connect time-out yet is taken, since the request
        // has already gone out.
        QTest::newRow("late, POST") << "late" << post << false << true << QString() << false;
        QTest::newRow("late, GET") << "late" << QByteArray("GET") << true << true << QString() << false;
        QTest::newRow("late, POST without a body") << "late" << bodiless << true << true << QString() << false;
        // Qt does not tell whether a request without a body went out on a new plain connection.
        QTest::newRow("late, POST without a body, new connection")
            << "late" << bodiless << false << true << connectTimeOut << true;
        // The stalled routes hold the reply before or after its headers, so only the short receive
        // time-out can end them; the request may have been carried out, so it is unanswered.
        QTest::newRow("no answer") << "before headers" << post << false << false << receiveTimeOut << true;
        QTest::newRow("no answer, GET") << "before headers" << QByteArray("GET") << true << false << receiveTimeOut
                                        << true;
        QTest::newRow("body stops") << "after headers" << post << false << false << receiveTimeOut << true;
        QTest::newRow("connection dropped") << "drops" << post << false << false << "Erro de conexão" << true;
        // A closed port refuses at once: a connection error, and nothing can have been carried
        // out.
        QTest::newRow("nobody listening") << "nobody" << post << false << true << "Erro de conexão" << false;
    }

    // Runs the request against the peer its row names and checks either the answer or the error
    // text and the unanswered flag.
    void timeOuts() {
        QFETCH(QString, peer);
        QFETCH(QByteArray, method);
        QFETCH(bool, reused);
        QFETCH(bool, shortConnect);
        QFETCH(QString, message);
        QFETCH(bool, unanswered);
        // The HTTP verb is the method text up to its first space, so "POST without a body" is sent
        // as a plain POST.
        const QString verb =
            QString::fromLatin1(method.left(method.indexOf(' ') < 0 ? method.size() : method.indexOf(' ')));
        _backend->on(verb, QStringLiteral("/api/v1/before/"),
                     [](const RecordedRequest&) { return FakeReply::stalled(FakeReply::Stall::BeforeHeaders); });
        _backend->on(verb, QStringLiteral("/api/v1/after/"),
                     [](const RecordedRequest&) { return FakeReply::stalled(FakeReply::Stall::AfterHeaders); });
        // 900 ms is three times the short 300 ms limit, so a connect time-out that still counted
        // once the request was sent would end this reply.
        _backend->on(verb, QStringLiteral("/api/v1/late/"), [](const RecordedRequest&) {
            FakeReply reply = FakeReply::json({{"ok", true}});
            reply.delay = 900ms;
            return reply;
        });
        // Takes the connection and never speaks: TLS is never set up, no request goes.
        QTcpServer silent;
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        // Takes the request and drops the connection without a word.
        QTcpServer dropping;
        QVERIFY(dropping.listen(QHostAddress::LocalHost));
        connect(&dropping, &QTcpServer::newConnection, &dropping, [&dropping] {
            QTcpSocket* socket = dropping.nextPendingConnection();
            auto seen = std::make_shared<QByteArray>();
            connect(socket, &QTcpSocket::readyRead, socket, [socket, seen] {
                *seen += socket->readAll();
                if (seen->contains("\r\n\r\n{"))
                    socket->abort();
            });
        });
        QString url = _backend->apiUrl();
        // The peer name with spaces turned into dashes gives the route, for example "late" gives
        // /late/; the two stalled peers use /before/ and /after/ instead.
        QString path =
            QStringLiteral("/") + QString(peer).replace(QLatin1Char(' '), QLatin1Char('-')) + QLatin1Char('/');
        if (peer == QLatin1String("before headers") || peer == QLatin1String("after headers"))
            path = peer.startsWith(QLatin1String("before")) ? QStringLiteral("/before/") : QStringLiteral("/after/");
        // Three peers replace the back end's address: the silent server over https, the dropping
        // server, and a port where nothing listens.
        if (peer == QLatin1String("silent tls"))
            url = QStringLiteral("https://127.0.0.1:%1").arg(silent.serverPort());
        else if (peer == QLatin1String("drops"))
            url = QStringLiteral("http://127.0.0.1:%1").arg(dropping.serverPort());
        else if (peer == QLatin1String("nobody"))
            url = QStringLiteral("http://127.0.0.1:%1").arg(portOutsideTheAnyPortRange());

        HttpClient client(url);
        // A first GET opens a connection, so the timed request then goes out on one that is
        // already open.
        if (reused)
            testing::waitFor(client.get(QStringLiteral("/minimum_version/")));
        if (shortConnect)
            client.setTimeouts(300ms, std::chrono::milliseconds(kBackstopMs));
        else
            client.setTimeouts(std::chrono::milliseconds(kBackstopMs), 300ms);
        try {
            HttpRequest request;
            request.method = verb.toLatin1();
            request.path = path;
            // A body goes only with the exact method "POST"; the bodiless rows send the same verb
            // with no body.
            if (method == "POST")
                request.body = Json{{"buy", 1}};
            const HttpResponse reply = testing::waitFor(client.send(std::move(request)));
            QVERIFY2(message.isEmpty(), "answered where it should have failed");
            QCOMPARE(reply.data["ok"].get<bool>(), true);
        } catch (const TransportError& error) {
            // Every failure is judged by its user-facing text and its unanswered flag, not by the
            // transport error's kind.
            const CustomApiError failure = toCustomApiError(error);
            QCOMPARE(failure.message, message);
            QCOMPARE(failure.unanswered, unanswered);
        }
    }

    // Only a request to the back end looks the token up, and the keyring is read once however
    // many follow; the live client, the push server and the asset store never reach it.
    void theKeychainIsReadOnlyForTheBackEnd_data() {
        QTest::addColumn<QString>("where");
        QTest::addColumn<int>("reads");
        // The keyring is read once for two requests to the back end, and not at all for the other
        // destinations.
        QTest::newRow("back end") << "back end" << 1;
        QTest::newRow("live client") << "live client" << 0;
        QTest::newRow("push server") << "push server" << 0;
        QTest::newRow("asset store") << "asset store" << 0;
    }

    // Stores a token, then makes two requests to the row's destination and counts how often the
    // keyring was read.
    void theKeychainIsReadOnlyForTheBackEnd() {
        QFETCH(QString, where);
        QFETCH(int, reads);
        testing::waitFor(_credentials->write(QStringLiteral("token"), QStringLiteral("abc123")));
        FakeBackend elsewhere;
        elsewhere.onJson(QStringLiteral("GET"), QStringLiteral("/x/"), Json::object());
        elsewhere.start();
        // The push and asset addresses are pointed at the other server for this test only; the
        // scope guard puts the old config back however the test ends.
        const AppConfig before = AppConfig::current();
        const auto restore = qScopeGuard([&before] { AppConfig::override(before); });
        AppConfig config = before;
        config.pushUrl = elsewhere.baseUrl();
        config.assetsUrl = elsewhere.baseUrl();
        AppConfig::override(config);
        QString baseUrl = elsewhere.baseUrl();
        // The push and asset rows both use the other server's URL, which the config now names as
        // both of those servers; the live-client row uses the fixed local game-client port.
        if (where == QLatin1String("back end"))
            baseUrl = ApiClientFactory::backEndUrl();
        else if (where == QLatin1String("live client"))
            baseUrl = QStringLiteral("https://127.0.0.1:2999");

        for (int i = 0; i < 2; ++i) {
            auto client = testing::waitFor(api().getClient(baseUrl, nullptr, false));
            try {
                testing::waitFor(client->get(QStringLiteral("/x/")));
            } catch (const TransportError&) {
                // No game running, or a path the back end does not know: the request was made.
            }
        }
        QCOMPARE(_credentials->reads(), reads);
        if (reads > 0)
            QCOMPARE(_backend->requests().last().header("Authorization"), QByteArray("Token abc123"));
        for (const RecordedRequest& request : elsewhere.requests())
            QVERIFY(!request.hasHeader("Authorization"));
    }

    // A port where nothing listens yields the connection error text.
    void nothingListening() {
        const int port = portOutsideTheAnyPortRange();
        AppConfig config = AppConfig::current();
        config.apiBaseUrl = QStringLiteral("http://127.0.0.1:%1").arg(port);
        AppConfig::override(config);
        QCOMPARE(failureOf(ConfigRepository(api(), nullptr).getAppVersion()).message,
                 QStringLiteral("Erro de conexão"));
    }

    // Checks that a 401 on the back end signs the player out, logs it and disconnects the
    // real-time link, while settings that are not part of the session stay.
    void unauthorizedEndsTheSession() {
        storage().setValue(QStringLiteral("current_user"), QStringLiteral(R"({"id":1})"));
        storage().setValue(QStringLiteral("isDevMode"), true);
        storage().setValue(QStringLiteral("hasShownTour"), true);
        testing::waitFor(_credentials->write(QStringLiteral("token"), QStringLiteral("abc123")));
        _backend->onJson(QStringLiteral("GET"), QStringLiteral("/api/v1/minimum_version/"),
                         {{"detail", "Token inválido."}}, 401);

        LogCapture log;
        const CustomApiError error = failureOf(ConfigRepository(api(), nullptr).getAppVersion());
        QCOMPARE(error.message, QStringLiteral("Não autorizado"));
        QVERIFY(log.contains(QStringLiteral("go to login, modafoca")));
        QVERIFY(log.contains(QStringLiteral("WebSocket manually disconnected")));
        // The stored user and the token are both gone, while the developer-mode and tour flags
        // survive the sign-out.
        QVERIFY(!storage().contains(QStringLiteral("current_user")));
        QVERIFY(!testing::waitFor(_services->session.getToken()).has_value());
        QVERIFY(storage().getValue<bool>(QStringLiteral("isDevMode")));
        QVERIFY(storage().getValue<bool>(QStringLiteral("hasShownTour")));
    }

    // A keyring that fails while the session ends must not hide the 401 from the caller, nor
    // keep the real-time link running.
    void unauthorizedWithAFailingCredentialStore() {
        // Services are rebuilt over the same preferences file but with a keyring whose delete
        // always throws.
        AppServices::Options options;
        options.preferencesFile = _services->preferences.filePath();
        options.credentials = std::make_unique<UndeletableCredentialStore>();
        _services = std::make_unique<AppServices>(std::move(options));
        // Written through the new services' own keyring, since the store held before belonged to
        // the services just replaced.
        testing::waitFor(_services->credentials->write(QStringLiteral("token"), QStringLiteral("abc123")));
        storage().setValue(QStringLiteral("current_user"), QStringLiteral(R"({"id":1})"));
        _backend->onJson(QStringLiteral("GET"), QStringLiteral("/api/v1/minimum_version/"),
                         {{"detail", "Token inválido."}}, 401);

        LogCapture log;
        // The caller still receives the 401 as a bad response, with its message and detail, even
        // though the keyring failed during sign-out.
        auto client = testing::waitFor(api().getClient(ApiClientFactory::backEndUrl()));
        try {
            testing::waitFor(client->get(QStringLiteral("/minimum_version/")));
            QFAIL("a 401 must fail");
        } catch (const TransportError& error) {
            QCOMPARE(error.kind(), TransportErrorKind::BadResponse);
            QCOMPARE(error.response()->status, 401);
            const CustomApiError apiError = toCustomApiError(error);
            QCOMPARE(apiError.message, QStringLiteral("Não autorizado"));
            QCOMPARE(apiError.detail.value_or(QString()), QStringLiteral("Token inválido."));
        }
        QCOMPARE(_backend->requests().last().header("Authorization"), QByteArray("Token abc123"));
        QVERIFY(log.contains(QStringLiteral("WebSocket manually disconnected")));
        // The keyring's failure is logged with its text, the link is still disconnected, and the
        // stored user is removed despite the delete having thrown.
        QVERIFY(log.containsText(QStringLiteral("Logout after a 401 failed: Credential store delete failed")));
        QVERIFY(!storage().contains(QStringLiteral("current_user")));
    }

    // Services that go while a request is under way: its 401 then ends nothing of theirs, and
    // the caller still gets its failure.
    void aReplyAfterTheServicesWentTouchesNothing() {
        // Waits until the back end holds the request, then destroys the services before releasing
        // the 401 body.
        auto [body, request] = heldRefusal();
        QTRY_COMPARE(_backend->requests().size(), 1);
        const QString preferences = _services->preferences.filePath();
        _services.reset();
        LogCapture log;
        body->write(R"({"detail":"Token inválido."})");
        body->close();
        // The awaiting caller still gets the 401 failure with no services left, and no sign-out is
        // logged.
        QCOMPARE(failureOf(std::move(request)).message, QStringLiteral("Não autorizado"));
        QVERIFY(!log.contains(QStringLiteral("go to login, modafoca")));
        // A new store opened on the same file still holds the user, so the late 401 wrote nothing
        // to the preferences.
        PreferencesStore kept(preferences);
        QVERIFY(LocalStorageService(kept).contains(QStringLiteral("current_user")));
    }

    // A refusal that comes back after the player signed in again, to a request of the session
    // before: the new session stays.
    void aLateRefusalOfAnEndedSessionEndsNothing() {
        // The player signs in again as a new account with its own token while the old session's
        // request is held.
        auto [body, request] = heldRefusal();
        QTRY_COMPARE(_backend->requests().size(), 1);
        testing::waitFor(
            _services->session.setUser(Account::fromJson({{"id", 2}, {"username", "next"}, {"token", "def456"}})));
        LogCapture log;
        body->write(R"({"detail":"Token inválido."})");
        body->close();
        // The refusal belongs to the earlier session: the new user stays stored and the token read
        // back is still def456.
        QCOMPARE(failureOf(std::move(request)).message, QStringLiteral("Não autorizado"));
        QVERIFY(!log.contains(QStringLiteral("go to login, modafoca")));
        QVERIFY(storage().contains(QStringLiteral("current_user")));
        QCOMPARE(testing::waitFor(_services->session.getToken()), std::optional<QString>(QStringLiteral("def456")));
    }

    // A flag is active only when its name matches and its is_active is the JSON boolean true; the
    // text "true" does not count.
    void featureFlags_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("active");
        QTest::newRow("active")
            << 200
            << QByteArray(R"({"results":[{"name":"x","is_active":false},{"name":"extra-missions","is_active":true}]})")
            << true;
        QTest::newRow("inactive") << 200 << QByteArray(R"({"results":[{"name":"extra-missions","is_active":false}]})")
                                  << false;
        QTest::newRow("text true") << 200 << QByteArray(R"({"results":[{"name":"extra-missions","is_active":"true"}]})")
                                   << false;
        // With two entries of the same name, the first one found decides.
        QTest::newRow("first entry decides")
            << 200
            << QByteArray(
                   R"({"results":[{"name":"extra-missions","is_active":false},{"name":"extra-missions","is_active":true}]})")
            << false;
        QTest::newRow("absent") << 200 << QByteArray(R"({"results":[]})") << false;
        QTest::newRow("no results") << 200 << QByteArray("{}") << false;
        QTest::newRow("server error") << 500 << QByteArray("{}") << false;
    }

    // Every non-200 reply reads as inactive and is logged, and a 200 reply never is.
    void featureFlags() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, active);
        _backend->on(QStringLiteral("GET"), QStringLiteral("/api/v1/feature-flags/"),
                     [=](const RecordedRequest&) { return FakeReply::text(body, status, "application/json"); });
        LogCapture log;
        QCOMPARE(testing::waitFor(FeatureFlagRepository(api(), nullptr).isFeatureActive()), active);
        QCOMPARE(log.containsText(QStringLiteral("Erro ao buscar feature flags: ")), status != 200);
    }

    // A token left in the preferences by older versions is returned, moved into the keyring, and
    // removed from the preferences on the first read.
    void legacyTokenMovesIntoTheCredentialStore() {
        storage().setValue(QStringLiteral("token"), QStringLiteral("legacy"));
        QCOMPARE(testing::waitFor(_services->session.getToken()), std::optional<QString>(QStringLiteral("legacy")));
        QVERIFY(!storage().contains(QStringLiteral("token")));
        QCOMPARE(_credentials->entries().at(QStringLiteral("token")), QStringLiteral("legacy"));
    }

    // An old preference that holds no token is dropped without a word of its content and
    // leaves the stored token, and so the session, as it was.
    void legacyTokenThatIsNoToken_data() {
        // Each value is stored as its parsed JSON, so the preference holds a number, null, a list
        // or an object rather than text.
        QTest::addColumn<QByteArray>("legacy");  // as JSON
        QTest::newRow("empty text") << QByteArray(R"("")");
        QTest::newRow("number") << QByteArray("918273645");
        QTest::newRow("null") << QByteArray("null");
        QTest::newRow("list") << QByteArray(R"(["918273645"])");
        QTest::newRow("object") << QByteArray(R"({"token":"918273645"})");
    }

    // Alongside a real stored token, a non-text legacy value is removed from the preferences and
    // logged without its content, and the stored token is still returned.
    void legacyTokenThatIsNoToken() {
        QFETCH(QByteArray, legacy);
        testing::waitFor(_credentials->write(QStringLiteral("token"), QStringLiteral("abc123")));
        _services->preferences.setValue(QStringLiteral("token"), *parseJson(legacy));

        LogCapture log;
        QCOMPARE(testing::waitFor(_services->session.getToken()), std::optional<QString>(QStringLiteral("abc123")));
        QVERIFY(!storage().contains(QStringLiteral("token")));
        QVERIFY(log.containsText(QStringLiteral("Old token preference dropped")));
        QVERIFY(!log.containsText(QStringLiteral("918273645")));
        // The session goes on: the back end still gets the token, and so on every later read.
        testing::waitFor(ConfigRepository(api(), nullptr).getAppVersion());
        testing::waitFor(ConfigRepository(api(), nullptr).getAppVersion());
        QCOMPARE(_backend->requests().size(), 2);
        for (const RecordedRequest& request : _backend->requests())
            QCOMPARE(request.header("Authorization"), QByteArray("Token abc123"));
    }

    // The program's own pin, read at its first use.
    void shippedRootForTheGameClient() {
        // Reading the trust for the first time loads the program's own root: one non-null
        // certificate for the local game-client address.
        const ApiClientFactory::LiveClientTrust& trust = api().liveClientTrust();
        QCOMPARE(trust.baseUrl, QStringLiteral("https://127.0.0.1:2999"));
        QCOMPARE(trust.roots.size(), 1);
        QVERIFY(!trust.roots.first().isNull());
    }

    // Checks that a pinned root is trusted only for its own address, and that no token is ever
    // sent to the game client.
    void pinnedRootForTheGameClient() {
        testing::waitFor(_credentials->write(QStringLiteral("token"), QStringLiteral("abc123")));
        TlsTestServer server(R"({"gameData":{}})");
        // Trusted: its chain ends at the pinned root; only the name ("rclient") differs.
        api().setLiveClientTrust({server.baseUrl(), certificate(QStringLiteral("test_root.pem"))});
        auto client = testing::waitFor(api().getClient(server.baseUrl(), nullptr, false));
        const HttpResponse reply = testing::waitFor(client->get(QStringLiteral("/liveclientdata/allgamedata")));
        QCOMPARE(reply.status, 200);
        // A token is stored, yet the game-client request carries no Authorization header in any
        // case.
        QVERIFY(!server.requests().last().toLower().contains("authorization"));

        // Another root pinned: an equal server is refused. (A server of its own, since connections
        // to one address are pooled with the trust they were opened with.)
        TlsTestServer second;
        // The refused row needs its own server because a connection pool keeps the trust it was
        // opened with.
        api().setLiveClientTrust({second.baseUrl(), certificate(QStringLiteral("other_root.pem"))});
        auto refused = testing::waitFor(api().getClient(second.baseUrl(), nullptr, false));
        try {
            testing::waitFor(refused->get(QStringLiteral("/liveclientdata/allgamedata")));
            QFAIL("an untrusted certificate must fail");
        } catch (const TransportError& error) {
            QCOMPARE(toCustomApiError(error).message, QStringLiteral("Certificado inválido"));
        }

        // Any other address keeps the system's trust: the test root means nothing there.
        api().setLiveClientTrust(
            {QStringLiteral("https://127.0.0.1:2999"), certificate(QStringLiteral("test_root.pem"))});
        // This server is not at the pinned address, so the system's trust applies and its
        // test-signed certificate is refused.
        TlsTestServer third;
        auto other = testing::waitFor(api().getClient(third.baseUrl(), nullptr, false));
        QVERIFY_THROWS_EXCEPTION(TransportError, testing::waitFor(other->get(QStringLiteral("/x"))));
    }

    // The development back end's stand-in for the game client makes a new root each time it
    // starts and writes it over the same file, on the same port: the client follows the file,
    // even with a connection still open from before.
    void theStandInsRootIsFollowedAcrossItsRestarts() {
        QTemporaryDir dir;
        const QString rootFile = dir.filePath(QStringLiteral("root.pem"));
        const auto writeRoot = [&rootFile](const QSslCertificate& root) {
            QFile file(rootFile);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(root.toPem());
        };
        const Json document =
            FakeLiveClient::currentFixture(QStringLiteral("mingwei-1121-practicetool-early-140s.json"));
        auto first = std::make_unique<FakeLiveClient>(document);
        const quint16 port = first->server().port();
        writeRoot(first->root());
        // The client rereads this file for the given address, so a new root written there is
        // trusted from then on.
        api().followLiveClientRoot(first->baseUrl(), rootFile);
        LeagueClientApiRepository game(api(), nullptr);
        testing::waitFor(game.getAccount());
        QCOMPARE(first->reads(), 1);

        // The first server goes and a second starts on the same port with a new root.
        first.reset();
        FakeLiveClient second(document, nullptr, port);
        QCOMPARE(second.server().port(), port);
        writeRoot(second.root());
        testing::waitFor(game.getAccount());
        QCOMPARE(second.reads(), 1);
        // A file half written keeps the root it had.
        QFile(rootFile).resize(10);
        testing::waitFor(game.getAccount());
        QCOMPARE(second.reads(), 2);
    }

    // A client with a body cap refuses a larger reply, whether or not the reply says its length.
    void bodyCap_data() {
        // A cap of 4096 accepts exactly 4096 bytes; one byte more is refused whether the reply
        // states its length or only ends when the connection closes.
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("chunked");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("at the cap") << 4096 << false << true;
        QTest::newRow("over, length given") << 4097 << false << false;
        QTest::newRow("over, no length") << 200000 << true << false;
    }
    void bodyCap() {
        QFETCH(int, size);
        QFETCH(bool, chunked);
        QFETCH(bool, accepted);
        // Port 0 lets the system choose a free port.
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost, 0));
        // A bare server: QHttpServer always sends the length.
        connect(&server, &QTcpServer::newConnection, &server, [&server, size, chunked] {
            QTcpSocket* socket = server.nextPendingConnection();
            connect(socket, &QTcpSocket::readyRead, socket, [socket, size, chunked] {
                socket->readAll();
                // A hand-written reply; without a Content-Length header the body ends only when
                // the connection is closed.
                QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nConnection: close\r\n";
                if (!chunked)
                    head += "Content-Length: " + QByteArray::number(size) + "\r\n";
                socket->write(head + "\r\n" + QByteArray(size, 'x'));
                socket->disconnectFromHost();
            });
        });
        HttpClient client(QStringLiteral("http://127.0.0.1:%1").arg(server.serverPort()));
        client.setMaxBodyBytes(4096);
        HttpRequest request;
        request.path = QStringLiteral("/file");
        request.setHeader("Accept", "application/octet-stream");
        try {
            const HttpResponse reply = testing::waitFor(client.send(request));
            QVERIFY(accepted);
            QCOMPARE(reply.body.size(), size);
        } catch (const TransportError& error) {
            // A refusal names the cap in its description.
            QVERIFY2(!accepted, qPrintable(error.description()));
            QVERIFY(error.description().contains(QStringLiteral("larger than 4096")));
        }
    }

    // A body large enough to be read on a worker makes the same reply a small one makes.
    void largeRepliesReadAsSmallOnes_data() {
        // A body cut short is no JSON, and JSON bytes labeled as text are not decoded either; in
        // every row the raw bytes come back unchanged.
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<bool>("broken");  // cut short, so it is no JSON
        QTest::addColumn<bool>("isJson");
        QTest::newRow("JSON") << QByteArray("application/json") << false << true;
        QTest::newRow("JSON cut short") << QByteArray("application/json") << true << false;
        QTest::newRow("JSON bytes declared as text") << QByteArray("text/plain") << false << false;
    }
    void largeRepliesReadAsSmallOnes() {
        QFETCH(QByteArray, contentType);
        QFETCH(bool, broken);
        QFETCH(bool, isJson);
        Json rows = Json::array();
        // Rows of about 220 bytes each are added until the dump is 1000 bytes past the worker
        // threshold, so every row's body is parsed on the worker.
        for (int i = 0; rows.dump().size() < std::size_t(kParseOnWorkerBytes) + 1000; ++i)
            rows.push_back({{"linha", i}, {"texto", std::string(200, 'a')}});
        QByteArray body = QByteArray::fromStdString(rows.dump());
        // Drops the closing bracket, leaving the JSON unfinished.
        if (broken)
            body.chop(1);
        _backend->on(QStringLiteral("GET"), QStringLiteral("/big"),
                     [body, contentType](const RecordedRequest&) { return FakeReply::text(body, 200, contentType); });
        HttpClient client(_backend->baseUrl());
        const HttpResponse reply = testing::waitFor(client.get(QStringLiteral("/big")));
        QCOMPARE(reply.body, body);
        QCOMPARE(reply.isJson, isJson);
        if (isJson)
            QVERIFY(reply.data == rows);
    }

    // An Accept header the request sets itself reaches the server in place of the client's default
    // application/json.
    void askedTypeIsKept() {
        _backend->on(QStringLiteral("GET"), QStringLiteral("/raw"),
                     [](const RecordedRequest&) { return FakeReply::text("bytes", 200, "application/octet-stream"); });
        HttpClient client(_backend->baseUrl());
        HttpRequest request;
        request.path = QStringLiteral("/raw");
        request.setHeader("Accept", "application/octet-stream");
        testing::waitFor(client.send(request));
        QCOMPARE(_backend->requests().last().header("Accept"), QByteArray("application/octet-stream"));
    }
};

// Builds the application the widget tests need and runs each private slot, with init before and
// cleanup after every one.
QTEST_MAIN(ApiClientTest)
#include "tst_api_client.moc"
