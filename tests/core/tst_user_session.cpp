// The signed-in player's session object: when it exists, what it holds, and that a reply for an
// ended session reaches nobody. Over the demo back end (real HTTP).
#include "app_services.h"
#include "core/api/custom_api_error.h"
#include "core/services/local_storage_service.h"
#include "demo_world.h"
#include "fake_backend.h"
#include "services/ntfy_service.h"
#include "session/user_session.h"
#include "wait.h"
#include "world_test.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <vector>

using namespace kestrova;
using namespace kestrova::testing;

// Each test gets a fresh demo world, started in init and stopped in cleanup, and talks real HTTP
// to the fake back end.
class UserSessionTest : public WorldTest {
    Q_OBJECT

    SessionManagerService& session() const { return _world.services().session; }
    qint64 demoId() const { return _world.demo().account["id"].get<qint64>(); }
    // The account's path on the back end; an id of 7 gives /api/v1/accounts/7/, and replies are
    // faked on this path.
    QString accountPath() const { return QStringLiteral("/api/v1/accounts/") + QString::number(demoId()) + QStringLiteral("/"); }
    // The demo account with top-level keys replaced; for example {"coin_amount": 4321} changes
    // only the coins.
    Json demoWith(const Json& changes) const {
        Json account = _world.demo().account;
        account.update(changes);
        return account;
    }
    // What the preferences hold under current_user, parsed, to see what a session change
    // persisted.
    Json storedCopy() const {
        return Json::parse(LocalStorageService(services().preferences)
                               .getValue<QString>(QStringLiteral("current_user"))
                               .toStdString());
    }

private Q_SLOTS:
    void init() { _world.start(); }
    void cleanup() { _world.stop(); }

    void nobodySignedInHasNone() {
        // Before any sign-in there is no UserSession and the header shows no account.
        QVERIFY(services().user() == nullptr);
        QVERIFY(!services().header.account());
    }

    void begins_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("sign-in") << QStringLiteral("sign-in");
        QTest::newRow("stored by an earlier run") << QStringLiteral("stored");
        QTest::newRow("found by the route guard") << QStringLiteral("guard");
    }
    void begins() {
        QFETCH(QString, how);
        // Each way in must emit userChanged exactly once, counted across the whole row.
        QSignalSpy began(&session(), &SessionManagerService::userChanged);
        if (how == QLatin1String("sign-in")) {
            // The sign-in reply carries the token; setUser must keep it out of the session's
            // account.
            Json reply = _world.demo().account;
            reply["token"] = _world.demo().token.toStdString();
            testing::waitFor(session().setUser(Account::fromJson(reply)));
            QCOMPARE(began.count(), 1);
            QCOMPARE(testing::waitFor(session().getToken()), std::optional<QString>(_world.demo().token));
        } else {
            // signIn leaves an account stored as an earlier run would; in the guard row,
            // navigating to a guarded route is what must create the session.
            _world.signIn();
            if (how == QLatin1String("guard")) {
                testing::waitFor(_world.router().navigate(QStringLiteral("/inbox-route")));
                QCOMPARE(began.count(), 1);
            }
        }
        UserSession* user = services().user();
        QVERIFY(user != nullptr);
        QCOMPARE(user->account().id(), std::optional<std::int64_t>(demoId()));
        // The session's account never holds the token, whichever way the session began.
        QVERIFY(!user->account().token());
        QCOMPARE(began.count(), 1);
        // The header shows the same account the session holds.
        QCOMPARE(services().header.account(), std::optional<Account>(user->account()));
        // The stored copy keeps its format and never the token.
        QCOMPARE(storedCopy()["id"].get<qint64>(), demoId());
        QVERIFY(storedCopy()["token"].is_null());
    }

    void endsWithTheSession_data() {
        QTest::addColumn<QString>("cause");
        QTest::newRow("sign-out") << QStringLiteral("sign-out");
        QTest::newRow("refused request") << QStringLiteral("401");
        QTest::newRow("guard finds no token") << QStringLiteral("no token");
    }
    void endsWithTheSession() {
        QFETCH(QString, cause);
        _world.signIn();
        // A QPointer, so the checks can see that the UserSession object itself is deleted when the
        // session ends.
        const QPointer<UserSession> user = services().user();
        QVERIFY(user);
        QVERIFY(services().header.account());
        // Push listening is started so the test can show it stops with the session.
        user->listenForPush();
        QVERIFY(services().ntfy.isListening());
        QSignalSpy ended(&session(), &SessionManagerService::sessionEnded);
        QSignalSpy header(&services().header, &HeaderProvider::changed);
        if (cause == QLatin1String("sign-out")) {
            testing::waitFor(session().logout());
        } else if (cause == QLatin1String("401")) {
            // A 401 on the account read makes refresh fail with CustomApiError, and the refused
            // token ends the session.
            _world.backend().onJson(QStringLiteral("GET"), accountPath(), {{"detail", "Token inválido."}}, 401);
            QVERIFY_THROWS_EXCEPTION(CustomApiError, testing::waitFor(user->refresh()));
        } else {
            // The token is removed behind the session's back, and the guard finding none on
            // navigation ends the session.
            testing::waitFor(services().credentials->remove(QStringLiteral("token")));
            testing::waitFor(_world.router().navigate(QStringLiteral("/inbox-route")));
        }
        // The same teardown for every cause: object deleted, push stopped, one sessionEnded, one
        // header change, stored copy gone.
        QVERIFY(!user);
        QVERIFY(!services().ntfy.isListening());
        QCOMPARE(ended.count(), 1);
        QVERIFY(services().user() == nullptr);
        QVERIFY(!services().header.account());
        QCOMPARE(header.count(), 1);
        QVERIFY(!LocalStorageService(services().preferences).contains(QStringLiteral("current_user")));
    }

    // The account as the back end has it now, kept, stored and shown; notified once per change.
    void refreshKeepsWhatTheBackEndSays() {
        _world.signIn();
        UserSession* user = services().user();
        QSignalSpy changed(user, &UserSession::changed);
        QSignalSpy header(&services().header, &HeaderProvider::changed);
        // From here the back end answers the account read with 4321 coins.
        _world.backend().onJson(QStringLiteral("GET"), accountPath(), demoWith({{"coin_amount", 4321}}));

        const Account fresh = testing::waitFor(user->refresh());
        QCOMPARE(fresh.coinAmount(), std::optional<std::int64_t>(4321));
        QCOMPARE(user->account().coinAmount(), std::optional<std::int64_t>(4321));
        QCOMPARE(storedCopy()["coin_amount"].get<qint64>(), 4321);
        QCOMPARE(services().header.account()->coinAmount(), std::optional<std::int64_t>(4321));
        // Exactly one GET: refresh neither reads twice nor retries.
        QCOMPARE(_world.backend().requestsTo(QStringLiteral("GET"), accountPath()).size(), 1);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(header.count(), 1);

        // The same account again changes nothing; another one notifies once more.
        testing::waitFor(user->refresh());
        // The second refresh got the same 4321 account, and setting it again emits nothing either.
        user->setAccount(fresh);
        QCOMPARE(changed.count(), 1);
        // A different account emits changed and a header change again and is written to the stored
        // copy.
        user->setAccount(Account::fromJson(demoWith({{"coin_amount", 1}})));
        QCOMPARE(changed.count(), 2);
        QCOMPARE(header.count(), 2);
        QCOMPARE(storedCopy()["coin_amount"].get<qint64>(), 1);
    }

    // Replies in the wrong order: a read overtaken by a later read, or by an account a payment's
    // reply brought, is not kept; the caller gets the newer account.
    void anOvertakenRefreshIsNotKept_data() {
        QTest::addColumn<bool>("byAnotherRead");
        QTest::newRow("a later read") << true;
        QTest::newRow("an account kept meanwhile") << false;
    }
    void anOvertakenRefreshIsNotKept() {
        QFETCH(bool, byAnotherRead);
        _world.signIn();
        UserSession* user = services().user();
        // The first read's reply is streamed from this held stream, so its body arrives only when
        // the test writes it.
        auto held = std::make_shared<FakeStream>();
        const QByteArray old = QByteArray::fromStdString(demoWith({{"coin_amount", 1}}).dump());
        int reads = 0;
        // The first request gets the held stream carrying 1 coin; each later request is answered
        // at once with 2 coins.
        _world.backend().on(QStringLiteral("GET"), accountPath(), [&](const RecordedRequest&) {
            if (++reads == 1)
                return FakeReply::streamed(held, 200, "application/json", old.size());
            return FakeReply::json(demoWith({{"coin_amount", 2}}));
        });
        QCoro::Task<Account> first = user->refresh();
        // Waits up to 30 seconds for the first request to reach the back end, so it is in flight
        // before the newer account arrives.
        QTRY_COMPARE_WITH_TIMEOUT(reads, 1, 30000);
        if (byAnotherRead)
            QCOMPARE(testing::waitFor(user->refresh()).coinAmount(), std::optional<std::int64_t>(2));
        else
            user->setAccount(Account::fromJson(demoWith({{"coin_amount", 2}})));
        // The old body arrives only now, after the session has taken 2 coins.
        held->write(old);
        // The overtaken read returns the newer account (2) instead of its own 1, so nothing goes
        // back to the older value.
        QCOMPARE(testing::waitFor(std::move(first)).coinAmount(), std::optional<std::int64_t>(2));
        QCOMPARE(user->account().coinAmount(), std::optional<std::int64_t>(2));
        QCOMPARE(storedCopy()["coin_amount"].get<qint64>(), 2);
        QCOMPARE(services().header.account()->coinAmount(), std::optional<std::int64_t>(2));
    }

    // The other way round: an earlier read that answers first is kept until the later one answers,
    // so a page that asked first shows the account as it stood, and the session follows the later.
    void readsAnsweringInTurnAreEachKept() {
        _world.signIn();
        UserSession* user = services().user();
        // Two held replies, one per read, released by the test in the order the reads were made.
        const std::vector<std::shared_ptr<FakeStream>> held{std::make_shared<FakeStream>(),
                                                            std::make_shared<FakeStream>()};
        const std::vector<QByteArray> bodies{QByteArray::fromStdString(demoWith({{"coin_amount", 1}}).dump()),
                                             QByteArray::fromStdString(demoWith({{"coin_amount", 2}}).dump())};
        int reads = 0;
        _world.backend().on(QStringLiteral("GET"), accountPath(), [&](const RecordedRequest&) {
            // reads counts requests as they arrive, so the first request gets stream and body 0
            // and the second gets 1.
            const int read = reads++;
            return FakeReply::streamed(held[read], 200, "application/json", bodies[read].size());
        });
        QCoro::Task<Account> first = user->refresh();
        QTRY_COMPARE_WITH_TIMEOUT(reads, 1, 30000);
        QCoro::Task<Account> second = user->refresh();
        QTRY_COMPARE_WITH_TIMEOUT(reads, 2, 30000);
        // The earlier read answers while the later one is still open; with nothing newer yet, its
        // 1 coin is kept and returned.
        held[0]->write(bodies[0]);
        QCOMPARE(testing::waitFor(std::move(first)).coinAmount(), std::optional<std::int64_t>(1));
        QCOMPARE(user->account().coinAmount(), std::optional<std::int64_t>(1));
        // The later read then replaces it with 2.
        held[1]->write(bodies[1]);
        QCOMPARE(testing::waitFor(std::move(second)).coinAmount(), std::optional<std::int64_t>(2));
        QCOMPARE(user->account().coinAmount(), std::optional<std::int64_t>(2));
    }

    // A read that fails otherwise keeps the session and its account.
    void aFailedRefreshKeepsTheSession() {
        _world.signIn();
        const QPointer<UserSession> user = services().user();
        const Account before = user->account();
        // A 500 does not refuse the token: refresh throws, yet the session object lives on and
        // keeps its account.
        _world.backend().onJson(QStringLiteral("GET"), accountPath(), {{"detail", "Erro interno."}}, 500);
        QVERIFY_THROWS_EXCEPTION(CustomApiError, testing::waitFor(user->refresh()));
        QVERIFY(user);
        QCOMPARE(user->account(), before);
    }

    // The account read for an ended session reaches neither the next one nor the stored copy:
    // the session ends while the back end answers.
    void aReplyAfterTheEndReachesNobody() {
        _world.signIn();
        const QPointer<UserSession> user = services().user();
        std::optional<QCoro::Task<>> ending;
        // Logout starts inside the handler, while the back end is answering the read; its task is
        // kept so it can be awaited later.
        _world.backend().on(QStringLiteral("GET"), accountPath(), [&](const RecordedRequest&) {
            ending.emplace(session().logout());
            return FakeReply::json(demoWith({{"coin_amount", 9}}));
        });
        // The caller still gets the account it asked for, 9 coins, but no session takes it.
        const Account read = testing::waitFor(user->refresh());
        QCOMPARE(read.coinAmount(), std::optional<std::int64_t>(9));
        QVERIFY(ending.has_value());
        testing::waitFor(std::move(*ending));
        QVERIFY(!user);
        QVERIFY(services().user() == nullptr);
        QVERIFY(!services().header.account());
        // No stored copy: the late reply did not write the account back after logout removed it.
        QVERIFY(!LocalStorageService(services().preferences).contains(QStringLiteral("current_user")));
    }

    // An account stored through the sign-in's call reaches the open session: the session, the
    // stored copy and the header agree.
    void setUserWritesThrough() {
        _world.signIn();
        UserSession* user = services().user();
        QSignalSpy header(&services().header, &HeaderProvider::changed);
        // setUser while signed in updates the open session in place rather than making a new one.
        testing::waitFor(session().setUser(Account::fromJson(demoWith({{"coin_amount", 8}}))));
        QCOMPARE(user->account().coinAmount(), std::optional<std::int64_t>(8));
        QCOMPARE(header.count(), 1);
        QCOMPARE(testing::waitFor(session().getCurrentUser())->coinAmount(), std::optional<std::int64_t>(8));
        QCOMPARE(services().header.account()->coinAmount(), std::optional<std::int64_t>(8));
        // The same object: the session was not replaced.
        QCOMPARE(services().user(), user);
    }
};

QTEST_MAIN(UserSessionTest)
#include "tst_user_session.moc"
