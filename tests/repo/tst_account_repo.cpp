// The account and avatar repositories over real HTTP against the fake back end: the cleaned
// account body, the registration with its identity-session wait, and the replies that mean
// something special.
#include "app_services.h"
#include "repo/api_client_factory.h"
#include "core/api/custom_api_error.h"
#include "core/app_config.h"
#include "core/services/credential_store.h"
#include "core/services/preferences_store.h"
#include "fake_backend.h"
#include "manual_clock.h"
#include "models/api/account.h"
#include "models/api/avatar.h"
#include "models/api/cash_out.h"
#include "core/decode_error.h"
#include "repo/account_repo.h"
#include "repo/avatar_repo.h"
#include "test_support.h"
#include "wait.h"

#include <QTemporaryDir>
#include <QTest>

using namespace kestrova;
using namespace kestrova::testing;
using namespace std::chrono_literals;

namespace {

// POST to this path creates an account; it answers 202 while the identity session is pending and
// 201 once the account is made.
const QString kAccounts = QStringLiteral("/api/v1/accounts/");
// The check asked for repeatedly while registration waits for the identity session.
const QString kCheck = QStringLiteral("/api/v1/accounts/session_verification/");

Json accountReply(std::int64_t id) {
    return {{"id", id}, {"email", "ana@kestrova.gg"}, {"username", nullptr}, {"token", "t0k3n"}};
}

}  // namespace

class AccountRepoTest : public QObject {
    Q_OBJECT
private:
    // The temporary configuration folder lives as long as the test object, so every test's
    // services share it.
    QTemporaryDir _config;
    std::unique_ptr<FakeBackend> _backend;
    std::unique_ptr<ManualClock> _clock;
    std::unique_ptr<AppServices> _services;

    ApiClientFactory& api() const { return _services->api; }

    // Moves the clock once the registration waits on it (its reply may still be on its way).
    void advanceWhenWaiting(std::chrono::milliseconds span) {
        // Waits, through the event loop, until the registration has started exactly one timer on
        // the manual clock. Advancing before that would move time the poll never sees.
        QTRY_COMPARE(_clock->activeTimers(), 1);
        _clock->advance(span);
    }

    // Counts only GET requests to the session check path recorded by the fake back end.
    int checks() const { return int(_backend->requestsTo(QStringLiteral("GET"), kCheck).size()); }
    int posts() const { return int(_backend->requestsTo(QStringLiteral("POST"), kAccounts).size()); }

    // The first POST answers 202, the checks answer `checkStatuses` in turn (the last one again
    // after that), the second POST 201.
    void registrationRoutes(QList<int> checkStatuses) {
        // The counter is held through a shared pointer so that every copy of the route lambda
        // counts the same POSTs.
        auto postCount = std::make_shared<int>(0);
        _backend->on(QStringLiteral("POST"), kAccounts, [postCount](const RecordedRequest&) {
            // The session id holds '+', '/' and a non-ASCII letter so that later checks can see
            // whether it survives query encoding.
            return ++*postCount == 1 ? FakeReply::json({{"provider_session_id", "sess+1/é"}}, 202)
                                     : FakeReply::json(accountReply(77), 201);
        });
        auto checkCount = std::make_shared<int>(0);
        _backend->on(QStringLiteral("GET"), kCheck, [checkStatuses, checkCount](const RecordedRequest&) {
            // With {202, 204, 200}, the first check answers 202, the second 204 and the third 200;
            // with {202}, every check answers 202. qMin clamps the index at the last entry.
            const int status = checkStatuses.at(qMin(int(checkStatuses.size()) - 1, (*checkCount)++));
            // What the identity provider found out about the person comes along.
            Json reply = {{"status", status == 200 ? "APPROVED" : "PENDING"},
                          {"verification", {{"person", {{"givenName", "Ana Lúcia"}, {"idNumber", "98765432100"}}}}}};
            return FakeReply::json(reply, status);
        });
    }

    // A leap-day birthdate and a password with leading, trailing and doubled blanks. Tests use
    // these to see that neither is reshaped before sending.
    Account newAccount() const {
        return Account({.email = QStringLiteral("ana@kestrova.gg"),
                        .documentNumber = QStringLiteral("12345678901"),
                        .birthdate = DateTime::fromParts({2000, 2, 29}, true),
                        .password = QStringLiteral(" minha  senha "),
                        .confirmPassword = QStringLiteral(" minha  senha ")});
    }

private Q_SLOTS:
    // Each test gets fresh services, back end and clock. The poll checks every 2 s and gives up at
    // 10 s of manual time.
    void init() {
        _services = makeServices(_config.path());
        _backend = std::make_unique<FakeBackend>();
        startBackendForApi(*_backend);
        _clock = std::make_unique<ManualClock>();
        // The poll settings are static on AccountRepository, so they outlive any one repository
        // and must be reset in cleanup.
        AccountRepository::setIdentitySessionPoll({.clock = _clock.get(), .interval = 2000ms, .limit = 10000ms});
    }

    void cleanup() {
        // Passing empty settings undoes the test clock before the clock object itself is
        // destroyed.
        AccountRepository::setIdentitySessionPoll({});
        _services.reset();
        _backend.reset();
    }

    // The first name is trimmed and inner runs of blanks are folded to one space, and a name of
    // blanks alone is sent as null. The password is never changed, but an empty one goes as null.
    void bodyCleaning_data() {
        QTest::addColumn<QString>("firstName");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("sentFirstName");  // as JSON text
        QTest::addColumn<QString>("sentPassword");
        QTest::newRow("trimmed and folded") << QStringLiteral("  Ana \t Maria\n") << QStringLiteral("abc123")
                                            << QStringLiteral("\"Ana Maria\"") << QStringLiteral("\"abc123\"");
        QTest::newRow("only blanks") << QStringLiteral("   ") << QStringLiteral("abc123") << QStringLiteral("null")
                                     << QStringLiteral("\"abc123\"");
        // A password is sent exactly as typed, blanks and all.
        QTest::newRow("password with blanks") << QStringLiteral("Ana") << QStringLiteral(" a  b ")
                                              << QStringLiteral("\"Ana\"") << QStringLiteral("\" a  b \"");
        QTest::newRow("password of blanks")
            << QStringLiteral("Ana") << QStringLiteral("   ") << QStringLiteral("\"Ana\"") << QStringLiteral("\"   \"");
        QTest::newRow("empty password") << QStringLiteral("Ana") << QString() << QStringLiteral("\"Ana\"")
                                        << QStringLiteral("null");
    }
    void bodyCleaning() {
        QFETCH(QString, firstName);
        QFETCH(QString, password);
        QFETCH(QString, sentFirstName);
        QFETCH(QString, sentPassword);
        _backend->onJson(QStringLiteral("POST"), QStringLiteral("/api/v1/accounts/login/"), accountReply(5));
        AccountRepository repo(api(), nullptr, true);
        const Account signedIn = testing::waitFor(repo.login(
            Account({.email = QStringLiteral(" Ana@Kestrova.gg "), .firstName = firstName, .password = password})));
        QCOMPARE(signedIn.token(), std::optional<QString>(QStringLiteral("t0k3n")));

        // Every key of the account in its order, the ones not set as null.
        Json expected = Account().toJson();
        expected["email"] = "Ana@Kestrova.gg";
        expected["first_name"] = *parseJson(sentFirstName);
        expected["password"] = *parseJson(sentPassword);
        // Guards the key count, so a field added to Account shows up here as well as in the body
        // comparison.
        QCOMPARE(expected.size(), std::size_t(33));
        // Comparing dumped text also fixes the key order of the body, not just its values.
        QCOMPARE(testing::dumped(_backend->requests().last().json()), testing::dumped(expected));
    }

    // A 201 on the first POST finishes registration with no polling at all.
    void registrationAnsweredAtOnce() {
        _backend->onJson(QStringLiteral("POST"), kAccounts, accountReply(9), 201);
        AccountRepository repo(api(), nullptr, true);
        const Account created = testing::waitFor(repo.createAccount(newAccount()));
        QCOMPARE(created.id(), std::optional<std::int64_t>(9));
        QCOMPARE(posts(), 1);
        QCOMPARE(checks(), 0);
        const Json body = _backend->requests().last().json();
        // The birthdate goes as a date alone, and the leap day survives.
        QCOMPARE(testing::dumped(body["birthdate"]), QStringLiteral("\"2000-02-29\""));
        QCOMPARE(testing::dumped(body["password"]), QStringLiteral("\" minha  senha \""));
    }

    // Flow traced: POST gives 202, then three checks 2 s apart answer 202, 204 and 200, and a
    // second POST gives 201 with account 77.
    void registrationWaitsForTheIdentitySession() {
        registrationRoutes({202, 204, 200});
        QWidget page;
        AccountRepository repo(api(), &page, true);
        LogCapture log;
        auto task = repo.createAccount(newAccount());
        // At 1999 ms the first check is not yet due, so nothing may be sent or in flight.
        advanceWhenWaiting(1999ms);
        QCOMPARE(requestsUnderWay(QStringLiteral("session_verification")), 0);
        QCOMPARE(checks(), 0);  // not before 2 s
        for (int expected = 1; expected <= 3; ++expected) {
            // The extra 1 ms completes each 2000 ms interval and triggers the next check.
            _clock->advance(1ms);
            QTRY_COMPARE(checks(), expected);
            // After the third check answers 200, no timer is started, so there is nothing more to
            // wait for.
            if (expected < 3)
                advanceWhenWaiting(1999ms);
        }
        QTRY_COMPARE(posts(), 2);
        const Account created = testing::waitFor(std::move(task));
        QCOMPARE(created.id(), std::optional<std::int64_t>(77));
        QCOMPARE(checks(), 3);
        // The session id travels whole, encoded.
        const RecordedRequest check = _backend->requestsTo(QStringLiteral("GET"), kCheck).first();
        QCOMPARE(check.query.queryItemValue(QStringLiteral("provider_session_id"), QUrl::FullyDecoded),
                 QStringLiteral("sess+1/é"));
        // The second POST carries the same account.
        QCOMPARE(testing::dumped(_backend->requestsTo(QStringLiteral("POST"), kAccounts).at(1).json()),
                 testing::dumped(_backend->requestsTo(QStringLiteral("POST"), kAccounts).at(0).json()));
        // The session id from the first reply is logged only in redacted form.
        QVERIFY(log.contains(QStringLiteral("Primeira chamada:\n{\"provider_session_id\":\"[redacted]\"}")));
        // Each check is logged by its status alone (a 204 has no body to take one from).
        QCOMPARE(log.lines().filter(QStringLiteral("Chamada de checagem:")),
                 QStringList({QStringLiteral("Chamada de checagem:\n{\"status\":\"PENDING\"}"),
                              QStringLiteral("Chamada de checagem:\n{}"),
                              QStringLiteral("Chamada de checagem:\n{\"status\":\"APPROVED\"}")}));
        // The second POST is logged too, but its text is not fixed here.
        QVERIFY(log.containsText(QStringLiteral("Segunda chamada:")));
        // Nothing personal or secret reaches the console.
        for (const QString& secret : {QStringLiteral("sess+1"), QStringLiteral("t0k3n"), QStringLiteral("ana@kestrova"),
                                      QStringLiteral("2000-02-29"), QStringLiteral("12345678901"),
                                      QStringLiteral("Lúcia"), QStringLiteral("98765432100")})
            QVERIFY2(!log.containsText(secret), qPrintable(secret));
    }

    // Every check stays pending. At 2 s per check and a 10 s limit, the fifth check is the last
    // before the registration fails.
    void registrationGivesUpAfterItsLimit() {
        registrationRoutes({202});
        testing::RecordingErrorPresenter presenter;
        QWidget page;
        AccountRepository repo(api(), &page, true);
        auto task = repo.createAccount(newAccount());
        for (int expected = 1; expected <= 5; ++expected) {
            advanceWhenWaiting(2000ms);
            QTRY_COMPARE(checks(), expected);
        }
        const CustomApiError error = failureOf(std::move(task));
        QCOMPARE(error.message, QString::fromUtf8(AccountRepository::kIdentityTimeoutMessage));
        // The player is told on the page, as a failure of this side.
        QCOMPARE(presenter.presented.size(), 1);
        // The error is shown against the page given to the repository.
        QCOMPARE(presenter.presented.first().context.data(), &page);
        QCOMPARE(presenter.presented.first().text, error.message);
        // The error is raised on this side, not read from an HTTP reply, so it is not marked as a
        // request failure.
        QVERIFY(!presenter.presented.first().requestFailure);
        QCOMPARE(checks(), 5);
        QCOMPARE(posts(), 1);
        // No timer is left running once the registration has failed.
        QCOMPARE(_clock->activeTimers(), 0);
    }

    // Destroying the page while a check is scheduled cancels the registration. Advancing the clock
    // afterwards sends no further check.
    void registrationStopsWhenItsPageGoes() {
        registrationRoutes({202});
        auto page = std::make_unique<QWidget>();
        AccountRepository repo(api(), page.get(), true);
        auto task = repo.createAccount(newAccount());
        advanceWhenWaiting(2000ms);
        QTRY_COMPARE(checks(), 1);
        // Makes sure the next check is already armed when the page goes, so the cancellation
        // happens mid-wait.
        QTRY_COMPARE(_clock->activeTimers(), 1);
        page.reset();
        _clock->advance(2000ms);
        const CustomApiError error = failureOf(std::move(task));
        QCOMPARE(error.message, QStringLiteral("Requisição cancelada"));
        QCOMPARE(checks(), 1);
        QCOMPARE(posts(), 1);
    }

    // The second check answers 404. Registration fails with the not-found message and the second
    // POST is never sent.
    void registrationCheckRefused() {
        registrationRoutes({202, 404});
        AccountRepository repo(api(), nullptr, true);
        auto task = repo.createAccount(newAccount());
        advanceWhenWaiting(2000ms);
        QTRY_COMPARE(checks(), 1);
        advanceWhenWaiting(2000ms);
        QCOMPARE(failureOf(std::move(task)).message, QStringLiteral("Não encontrado"));
        QCOMPARE(posts(), 1);
    }

    // A numeric session id cannot be decoded, so the task throws DecodeError before any check is
    // scheduled.
    void registrationWithoutSessionId() {
        _backend->onJson(QStringLiteral("POST"), kAccounts, {{"provider_session_id", 5}}, 202);
        AccountRepository repo(api(), nullptr, true);
        QVERIFY_THROWS_EXCEPTION(DecodeError, testing::waitFor(repo.createAccount(newAccount())));
        QCOMPARE(checks(), 0);
    }

    // The status reply may say who the person is: only its status reaches the console.
    void kycStatusIsLoggedByItsStatusOnly() {
        const Json reply = {{"status", "DECLINED"},
                            {"failure_reason", "Documento de Ana Souza, CPF 123.456.789-01, ilegível"},
                            {"person", {{"Email", "ana@kestrova.gg"}}}};
        _backend->onJson(QStringLiteral("GET"), QStringLiteral("/api/v1/accounts/4/kyc_status/"), reply);
        AccountRepository repo(api(), nullptr, true);
        LogCapture log;
        const Json result = testing::waitFor(repo.getKycStatus(4));
        // The caller still receives the full reply; only the log is reduced.
        QCOMPARE(testing::dumped(result), testing::dumped(reply));
        QVERIFY(log.contains(QStringLiteral("{\"status\":\"DECLINED\"}")));
        for (const QString& secret : {QStringLiteral("Souza"), QStringLiteral("123.456"), QStringLiteral("ana@")})
            QVERIFY2(!log.containsText(secret), qPrintable(secret));
    }

    // A 400 whose detail is exactly the incomplete-profile text becomes a normal result. Any other
    // detail, or that same text wrapped in a list, stays the generic 400 error.
    void kycStart_data() {
        QTest::addColumn<QString>("body");
        QTest::addColumn<bool>("refusedForProfile");
        const QString incomplete = QString::fromUtf8(AccountRepository::kIncompleteProfileDetail);
        QTest::newRow("incomplete profile") << QStringLiteral("{\"detail\": \"%1\"}").arg(incomplete) << true;
        QTest::newRow("another detail") << QStringLiteral("{\"detail\": \"CPF inválido.\"}") << false;
        QTest::newRow("detail in a list") << QStringLiteral("{\"detail\": [\"%1\"]}").arg(incomplete) << false;
    }
    void kycStart() {
        QFETCH(QString, body);
        QFETCH(bool, refusedForProfile);
        _backend->onJson(QStringLiteral("POST"), QStringLiteral("/api/v1/accounts/4/kyc_start/"), *parseJson(body),
                         400);
        AccountRepository repo(api(), nullptr, true);
        if (refusedForProfile) {
            const Json result = testing::waitFor(repo.startKycVerification(4));
            const Json expected = {{"requires_profile_update", true},
                                   {"message", AccountRepository::kIncompleteProfileDetail}};
            QCOMPARE(testing::dumped(result), testing::dumped(expected));
        } else {
            QCOMPARE(failureOf(repo.startKycVerification(4)).message, QStringLiteral("Erro nos dados enviados"));
        }
    }

    // The username is trimmed and inner blanks are folded. '+' and '&' survive query encoding, and
    // blanks alone or no username at all send an empty value.
    void usernameCheck_data() {
        QTest::addColumn<bool>("given");
        QTest::addColumn<QString>("username");
        QTest::addColumn<QString>("sent");
        QTest::newRow("cleaned") << true << QStringLiteral("  a+b  c&d ") << QStringLiteral("a+b c&d");
        QTest::newRow("blanks") << true << QStringLiteral("   ") << QString();
        QTest::newRow("none") << false << QString() << QString();
    }
    void usernameCheck() {
        QFETCH(bool, given);
        QFETCH(QString, username);
        QFETCH(QString, sent);
        _backend->onJson(QStringLiteral("GET"), QStringLiteral("/api/v1/accounts/validate_username/"),
                         {{"is_available", true}});
        AccountRepository repo(api(), nullptr, true);
        QVERIFY(testing::waitFor(repo.validateUsername(given ? std::optional<QString>(username) : std::nullopt)));
        const RecordedRequest request = _backend->requests().last();
        // The username key is required in every row, even when the value sent is empty.
        QVERIFY(request.query.hasQueryItem(QStringLiteral("username")));
        QCOMPARE(request.query.queryItemValue(QStringLiteral("username"), QUrl::FullyDecoded), sent);
    }

    void oddReplies() {
        AccountRepository repo(api(), nullptr, true);
        _backend->onJson(QStringLiteral("GET"), QStringLiteral("/api/v1/accounts/validate_username/"), Json::object());
        // A reply missing the availability key ends in std::out_of_range; one with an unrelated
        // key ends in DecodeError.
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, testing::waitFor(repo.validateUsername(QStringLiteral("ana"))));
        _backend->onJson(QStringLiteral("GET"), QStringLiteral("/api/v1/accounts/validate_username/"), {{"ok", "yes"}});
        QVERIFY_THROWS_EXCEPTION(DecodeError, testing::waitFor(repo.validateUsername(QStringLiteral("ana"))));
        _backend->onJson(QStringLiteral("GET"), QStringLiteral("/api/v1/accounts/3/is_in_game/"), Json::object());
        QVERIFY_THROWS_EXCEPTION(DecodeError, testing::waitFor(repo.isInGame(3)));
        _backend->on(QStringLiteral("GET"), QStringLiteral("/api/v1/accounts/3/pix_transfer_data/"),
                     [](const RecordedRequest&) { return FakeReply::text(QByteArray(), 204); });
        // A 204 with no body gives a default-constructed CashOut.
        QVERIFY(testing::waitFor(repo.getLastTransferData(3)) == CashOut());
        _backend->on(QStringLiteral("GET"), QStringLiteral("/api/v1/accounts/3/last_counter_strike_match_id/"),
                     [](const RecordedRequest&) { return FakeReply::text(QByteArray(), 204); });
        // For the match id, an empty 204 resolves to the number 204.
        QCOMPARE(testing::waitFor(repo.getLastCounterStrikeMatchId(3)), std::optional<int>(204));
        _backend->onJson(QStringLiteral("GET"), QStringLiteral("/api/v1/accounts/3/last_counter_strike_match_id/"),
                         {{"detail", "Não encontrado."}}, 404);
        QCOMPARE(failureOf(repo.getLastCounterStrikeMatchId(3)).message, QStringLiteral("Não encontrado"));
    }

    void accountWritesCarryNoToken() {
        _backend->onJson(QStringLiteral("PATCH"), QStringLiteral("/api/v1/accounts/5/"), accountReply(5));
        AccountRepository repo(api(), nullptr, true);
        // An account as a reply gave it, with its session in it.
        const Account read = Account::fromJson(accountReply(5));
        QVERIFY(read.token());
        testing::waitFor(repo.updateAccount(read));
        const Json body = _backend->requests().last().json();
        // The update sends all 33 account keys, not only the changed ones.
        QCOMPARE(body.size(), std::size_t(33));
        QVERIFY(body["token"].is_null());
    }

    void deactivationSendsThePasswordAsTyped() {
        _backend->onJson(QStringLiteral("PATCH"), QStringLiteral("/api/v1/accounts/8/deactivate/"), Json::object());
        AccountRepository repo(api(), nullptr, true);
        testing::waitFor(repo.deactivateAccount(Account({.id = 8, .password = QStringLiteral(" se nha ")})));
        // Deactivation sends only the password, exactly as typed with its blanks.
        QCOMPARE(testing::dumped(_backend->requests().last().json()), QStringLiteral("{\"password\":\" se nha \"}"));
    }

    void avatarsInReplyOrder() {
        AvatarRepository repo(api(), nullptr);
        _backend->onJson(QStringLiteral("GET"), QStringLiteral("/api/v1/avatars/"), Json::array());
        // An empty array gives an empty list, not an error.
        QVERIFY(testing::waitFor(repo.getAvatars()).empty());
        _backend->onJson(QStringLiteral("GET"), QStringLiteral("/api/v1/avatars/"),
                         Json::array({{{"id", 2}, {"image", "b"}}, {{"id", 1}, {"image", "a"}}}));
        const std::vector<Avatar> avatars = testing::waitFor(repo.getAvatars());
        QCOMPARE(avatars.size(), std::size_t(2));
        // Avatars keep the order of the reply; they are not sorted by id.
        QCOMPARE(avatars[0].id(), std::optional<std::int64_t>(2));
        QCOMPARE(avatars[1].id(), std::optional<std::int64_t>(1));
    }
};

// QTEST_MAIN creates a full application, since these tests create QWidget pages.
QTEST_MAIN(AccountRepoTest)
#include "tst_account_repo.moc"
