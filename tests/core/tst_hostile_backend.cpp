// The back end's client against a hostile back end over real sockets: redirects to another
// origin, deep nesting, floods and drips end in the client's usual errors, never in a leak or a
// crash.
#include "app_services.h"
#include "repo/api_client_factory.h"
#include "repo/back_end.h"
#include "core/api/custom_api_error.h"
#include "core/app_config.h"
#include "core/services/credential_store.h"
#include "core/services/preferences_store.h"
#include "hostile_server.h"
#include "models/api/account.h"
#include "core/decode_error.h"
#include "repo/account_repo.h"
#include "test_support.h"
#include "wait.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace kestrova;
using namespace kestrova::testing;
using namespace std::chrono_literals;

namespace {

const QString kLogin = QStringLiteral("/api/v1/accounts/login/");
const QString kRegister = QStringLiteral("/api/v1/accounts/");
const QString kVersion = QStringLiteral("/api/v1/minimum_version/");

const QByteArray kAccountReply = R"({"id":5,"email":"ana@kestrova.gg","username":null,"token":"t0k3n"})";

Account credentials() {
    return Account({.email = QStringLiteral("ana@kestrova.gg"),
                    .documentNumber = QStringLiteral("12345678901"),
                    .birthdate = DateTime::fromParts({2000, 2, 29}, true),
                    .password = QStringLiteral("s3nha-forte"),
                    .confirmPassword = QStringLiteral("s3nha-forte")});
}

// One request as a screen makes it: "sign-in", "registration" or "version" (a plain GET).
QCoro::Task<> call(ApiClientFactory& api, QString what) {
    AccountRepository repo(api, nullptr, true);
    if (what == QLatin1String("sign-in"))
        co_await repo.login(credentials());
    else if (what == QLatin1String("registration"))
        co_await repo.createAccount(credentials());
    else
        co_await callBackEnd(api, nullptr, true, getRequest(QStringLiteral("/minimum_version/")));
}

QString pathOf(const QString& what) {
    if (what == QLatin1String("sign-in"))
        return kLogin;
    return what == QLatin1String("registration") ? kRegister : kVersion;
}


}  // namespace

class HostileBackendTest : public QObject {
    Q_OBJECT
private:
    QTemporaryDir _config;
    std::unique_ptr<HostileServer> _home;
    std::unique_ptr<AppServices> _services;

    ApiClientFactory& api() const { return _services->api; }

private Q_SLOTS:
    void init() {
        QFile::remove(_config.path() + QStringLiteral("/kestrova/preferences.json"));
        _services = makeServices(_config.path());
        _home = std::make_unique<HostileServer>();
        AppConfig config = AppConfig::current();
        config.apiBaseUrl = _home->baseUrl();
        AppConfig::override(config);
    }

    void cleanup() {
        _services.reset();
        _home.reset();
    }

    // Whatever a request carries, a redirect to another origin is the reply it is (a failure):
    // the request is never re-sent there and that origin's answer never counts.
    void redirectsElsewhereAreRefused_data() {
        QTest::addColumn<QString>("what");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("withToken");
        QTest::newRow("sign-in, 307") << "sign-in" << 307 << false;
        QTest::newRow("sign-in, 308") << "sign-in" << 308 << false;
        QTest::newRow("registration, 307") << "registration" << 307 << false;
        QTest::newRow("registration, 308") << "registration" << 308 << false;
        QTest::newRow("plain GET, 302") << "version" << 302 << false;
        QTest::newRow("with the token, 307") << "version" << 307 << true;
    }
    void redirectsElsewhereAreRefused() {
        QFETCH(QString, what);
        QFETCH(int, status);
        QFETCH(bool, withToken);
        if (withToken)
            testing::waitFor(_services->credentials->write(QStringLiteral("token"), QStringLiteral("abc123")));
        HostileServer elsewhere;
        elsewhere.on(pathOf(what), HostileReply::json(kAccountReply, 201));
        _home->on(pathOf(what), HostileReply::redirect(elsewhere.url(pathOf(what)), status));

        const CustomApiError error = failureOf(call(api(), what));
        QCOMPARE(error.message, QStringLiteral("Ops, tivemos um erro"));
        QCOMPARE(_home->requests().size(), 1);
        QVERIFY2(elsewhere.requests().isEmpty(), "the request went to another origin");
    }

    // Within the back end's own origin a redirect is followed, with its body for 307 and 308.
    void redirectsAtHomeAreFollowed_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("relative");
        QTest::newRow("307, relative") << 307 << true;
        QTest::newRow("308, absolute") << 308 << false;
    }
    void redirectsAtHomeAreFollowed() {
        QFETCH(int, status);
        QFETCH(bool, relative);
        const QString moved = QStringLiteral("/api/v1/accounts/sign-in/");
        _home->on(kLogin, HostileReply::redirect(relative ? moved : _home->url(moved), status));
        _home->on(moved, HostileReply::json(kAccountReply));

        const Account signedIn = testing::waitFor(AccountRepository(api(), nullptr, true).login(credentials()));
        QCOMPARE(signedIn.token(), std::optional<QString>(QStringLiteral("t0k3n")));
        QCOMPARE(_home->requests().size(), 2);
        QCOMPARE(_home->requests()[1].path(), moved);
        QCOMPARE(_home->requests()[1].method, QByteArray("POST"));
        QCOMPARE(_home->requests()[1].body, _home->requests()[0].body);
    }

    // A reply nested far deeper than any real one is not read as JSON: the request fails as one
    // with an unreadable reply does, and the client goes on.
    void deepNestingIsNotRead_data() {
        QTest::addColumn<QString>("what");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QByteArray objects;
        for (int i = 0; i < 20000; ++i)
            objects += R"({"a":)";
        objects += "1" + QByteArray(20000, '}');
        QTest::newRow("sign-in reply of 20,000 lists") << "sign-in" << 200 << HostileReply::nested(20000).body;
        QTest::newRow("error reply of 20,000 objects") << "version" << 400 << objects;
    }
    void deepNestingIsNotRead() {
        QFETCH(QString, what);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        _home->on(pathOf(what), HostileReply::json(body, status));
        if (status == 200) {
            QVERIFY_THROWS_EXCEPTION(DecodeError, testing::waitFor(call(api(), what)));
        } else {
            const CustomApiError error = failureOf(call(api(), what));
            QCOMPARE(error.message, QStringLiteral("Erro nos dados enviados"));
            QVERIFY(!error.detail && !error.fieldErrors);
        }
        // The same client code still reads an ordinary reply.
        _home->on(kLogin, HostileReply::json(kAccountReply));
        QCOMPARE(testing::waitFor(AccountRepository(api(), nullptr, true).login(credentials())).token(),
                 std::optional<QString>(QStringLiteral("t0k3n")));
    }

    // A reply larger than the back end ever sends is refused while it comes in, not after it
    // has been buffered whole.
    void hugeRepliesAreRefusedEarly_data() {
        QTest::addColumn<int>("framing");
        QTest::newRow("announced length") << int(Framing::Length);
        QTest::newRow("chunks") << int(Framing::Chunked);
        QTest::newRow("until the connection closes") << int(Framing::Close);
    }
    void hugeRepliesAreRefusedEarly() {
        QFETCH(int, framing);
        _home->on(kVersion, HostileReply::flood(256LL * 1024 * 1024, Framing(framing)));

        const CustomApiError error = failureOf(call(api(), QStringLiteral("version")));
        QCOMPARE(error.message, QStringLiteral("Erro desconhecido"));
        // What the server got rid of bounds what the client held: the cap, plus what the
        // sockets between them hold.
        QVERIFY2(_home->bodyBytesSent() < 4 * ApiClientFactory::kMaxBodyBytes,
                 qPrintable(QString::number(_home->bodyBytesSent())));
    }

    void replyAtTheCapIsTaken() {
        HostileReply reply = HostileReply::flood(ApiClientFactory::kMaxBodyBytes, Framing::Chunked);
        reply.contentType = "application/octet-stream";
        _home->on(kVersion, reply);
        auto client = testing::waitFor(api().getClient(ApiClientFactory::backEndUrl()));
        const HttpResponse taken = testing::waitFor(client->get(QStringLiteral("/minimum_version/")));
        QCOMPARE(taken.body.size(), ApiClientFactory::kMaxBodyBytes);
    }

    // Each piece arrives well within the receive time-out, yet the request ends at its deadline.
    void drippingReplyEndsAtTheDeadline_data() {
        QTest::addColumn<int>("framing");
        QTest::newRow("length") << int(Framing::Length);
        QTest::newRow("chunks") << int(Framing::Chunked);
    }
    void drippingReplyEndsAtTheDeadline() {
        QFETCH(int, framing);
        api().setDeadline(500ms);
        // 100 s of body at one byte every 100 ms.
        _home->on(kVersion, HostileReply::drip(QByteArray(1000, ' ') + "{}", 100ms, Framing(framing)));
        const CustomApiError error = failureOf(call(api(), QStringLiteral("version")));
        QCOMPARE(error.message, QStringLiteral("Tempo máximo excedido"));
        QTRY_COMPARE(_home->openConnections(), 0);
    }
};

QTEST_MAIN(HostileBackendTest)
#include "tst_hostile_backend.moc"
