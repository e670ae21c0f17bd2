// The help area's states without their widgets, over the fake back end: the FAQ and the legal
// texts with their failures and an overtaken read, and the inbox's account, messages and seen
// mark, also once their owner has gone.
#include "app_services.h"
#include "core/async.h"
#include "demo_world.h"
#include "fake_backend.h"
#include "test_support.h"
#include "ui/help/document_state.h"
#include "ui/help/faq_state.h"
#include "ui/help/inbox_state.h"
#include "wait.h"
#include "world_test.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace kestrova;
using namespace kestrova::testing;

namespace {

Json message(int id, const char* title, const char* created) {
    return {
        {"id", id},         {"title", title}, {"content", "Olá"}, {"created_at", created}, {"expiration_date", nullptr},
        {"sender", nullptr}};
}

// A reply of `status` with `body` as it is, JSON or not.
FakeBackend::Handler answer(int status, const QByteArray& body) {
    // The handler ignores the request, so every call on the route gets this same status and body
    // until the route is set again, and the content type is JSON even for bodies that are not.
    return [status, body](const RecordedRequest&) { return FakeReply::text(body, status, "application/json"); };
}

}  // namespace

// Each test starts from a world that is already signed in and drives the help states directly
// against the fake back end's routes, replacing a route only where a test needs another reply.
class HelpStateTest : public WorldTest {
    Q_OBJECT
private:

    int requests(const char* method, const QString& path) const {
        // Callers pass the path without the "/api/v1" prefix, which is added here, and the count
        // is of recorded requests, so a route set with ":id" is counted by its concrete path, such
        // as "/accounts/1/".
        return int(backend().requestsTo(QString::fromLatin1(method), QStringLiteral("/api/v1") + path).size());
    }

    // A route whose first request is held open until the test writes its body.
    std::shared_ptr<FakeStream> holdFirst(const QString& method, const QString& path) {
        auto held = std::make_shared<FakeStream>();
        // The handler on the route is taken before it is replaced, so every request after the
        // first still gets the ordinary reply.
        const FakeBackend::Handler real = backend().handlerOf(method, path);
        // The counter is shared because the backend keeps its own copy of the lambda; the count
        // must live outside that copy.
        auto calls = std::make_shared<int>(0);
        backend().on(method, path, [held, real, calls](const RecordedRequest& request) {
            // The first call sees 1 and is held on the stream; the second sees 2 and goes to the
            // captured handler. Wrapping a route a second time captures the earlier wrapper, whose
            // count is already past 1, so later calls still reach the ordinary reply.
            return ++*calls == 1 ? FakeReply::streamed(held, 200, "application/json") : real(request);
        });
        return held;
    }

private Q_SLOTS:
    void init() {
        // The inbox tests read the session's account, so the session must have a user; the test
        // without one logs out on its own.
        _world.startSignedIn();
    }
    void cleanup() { _world.stop(); }

    // --- the FAQ ---------------------------------------------------------------------------------

    // The list comes before its first question is chosen, so that the rows exist when it is.
    void theFaqOpensOnItsFirstQuestion() {
        FaqState faq(services().api);
        QStringList order;
        connect(&faq, &FaqState::questionsChanged, this, [&] {
            // The loading state is tested at the moment of each emission, which tells the loading
            // signal apart from the one that carries the list.
            order.append(faq.questions().isLoading() ? QStringLiteral("loading") : QStringLiteral("list"));
        });
        connect(&faq, &FaqState::currentChanged, this, [&] { order.append(QStringLiteral("current")); });
        testing::waitFor(faq.load());
        QCOMPARE(order, (QStringList{"loading", "list", "current"}));
        QCOMPARE(requests("GET", QStringLiteral("/faq/")), 1);
        QCOMPARE(faq.questions().value()->size(), std::size_t(4));
        QCOMPARE(faq.currentQuestion()->id(), std::optional<std::int64_t>(1));
        // Choosing a question must work after the automatic first choice; the last of the four has
        // id 4.
        faq.setCurrentQuestion(faq.questions().value()->back());
        QCOMPARE(faq.currentQuestion()->id(), std::optional<std::int64_t>(4));
    }

    // What a read that gives no list leaves: nothing chosen, and why. A later read that fails
    // keeps the list and the question read before.
    void aFaqThatIsNotRead_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("kind");
        QTest::newRow("server failure") << 503 << QByteArray(R"({"detail":"Fora do ar"})")
                                        << int(Failure::Kind::requestFailed);
        QTest::newRow("refused") << 403 << QByteArray(R"({"detail":"Sem acesso."})") << int(Failure::Kind::refused);
        QTest::newRow("not a list") << 200 << QByteArray(R"({"results":[]})") << int(Failure::Kind::unreadable);
    }
    void aFaqThatIsNotRead() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(int, kind);
        // The ordinary handler is kept so the second half can read the list successfully before
        // failing again.
        const FakeBackend::Handler real = backend().handlerOf(QStringLiteral("GET"), QStringLiteral("/api/v1/faq/"));
        backend().on(QStringLiteral("GET"), QStringLiteral("/api/v1/faq/"), answer(status, body));
        FaqState faq(services().api);
        QSignalSpy chosen(&faq, &FaqState::currentChanged);
        testing::waitFor(faq.load());
        QVERIFY(!faq.questions().hasValue());
        QCOMPARE(int(faq.questions().failure()->kind), kind);
        QVERIFY(!faq.currentQuestion());
        // A read that fails chooses nothing, so no currentChanged is emitted.
        QCOMPARE(chosen.count(), 0);

        backend().on(QStringLiteral("GET"), QStringLiteral("/api/v1/faq/"), real);
        testing::waitFor(faq.load());
        faq.setCurrentQuestion(faq.questions().value()->at(2));
        backend().on(QStringLiteral("GET"), QStringLiteral("/api/v1/faq/"), answer(status, body));
        testing::waitFor(faq.load());
        // After a successful read, a failing one sets its failure while the earlier value stays,
        // so the read holds both at once and the question with id 3 stays chosen.
        QCOMPARE(int(faq.questions().failure()->kind), kind);
        QCOMPARE(faq.questions().value()->size(), std::size_t(4));
        QCOMPARE(faq.currentQuestion()->id(), std::optional<std::int64_t>(3));
    }

    // A read that a later one overtook is dropped when its reply comes; one whose owner went
    // touches nothing.
    void anOvertakenFaqIsDropped() {
        // The route is held before the state exists, so its first load is the one that stalls.
        const std::shared_ptr<FakeStream> held = holdFirst(QStringLiteral("GET"), QStringLiteral("/api/v1/faq/"));
        auto faq = std::make_unique<FaqState>(services().api);
        // The task is kept but not awaited, so a second load can start while this one waits.
        QCoro::Task<> first = faq->load();
        // This waits until the first request is recorded; otherwise the second load could reach
        // the back end first and be the held one.
        QTRY_COMPARE(requests("GET", QStringLiteral("/faq/")), 1);
        testing::waitFor(faq->load());
        QCOMPARE(faq->questions().value()->size(), std::size_t(4));
        // The spy starts after the good read, so it counts only what the stale reply might cause.
        QSignalSpy changed(faq.get(), &FaqState::questionsChanged);
        // The stale body has one question with id 9. Applying it would change the size from 4 to 1
        // and the chosen question, so the checks below show it was dropped.
        held->write(R"([{"id":9,"question":"Velha?","answer":"a"}])");
        held->close();
        testing::waitFor(std::move(first));
        QCOMPARE(changed.count(), 0);
        QCOMPARE(faq->questions().value()->size(), std::size_t(4));
        QCOMPARE(faq->currentQuestion()->id(), std::optional<std::int64_t>(1));

        // This wraps the route again. Its counter starts at 0, so the next request is held on the
        // new stream, and later ones fall through the earlier wrapper to the ordinary reply.
        const std::shared_ptr<FakeStream> late = holdFirst(QStringLiteral("GET"), QStringLiteral("/api/v1/faq/"));
        QCoro::Task<> orphan = faq->load();
        // The count is 3: the two earlier reads plus this one.
        QTRY_COMPARE(requests("GET", QStringLiteral("/faq/")), 3);
        // The state is destroyed while its request is held, and the reply is written only
        // afterwards; the orphaned task must still run to its end.
        faq.reset();
        late->write(R"([{"id":9,"question":"Velha?","answer":"a"}])");
        late->close();
        testing::waitFor(std::move(orphan));
    }

    // --- the legal texts -------------------------------------------------------------------------

    void aDocument_data() {
        QTest::addColumn<bool>("terms");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("document");
        QTest::addColumn<int>("kind");  // -1: read
        QTest::newRow("terms as a JSON string") << true << 200 << QByteArray("\"# Termos\"") << "# Termos" << -1;
        // A JSON null reads as an empty document with no failure, unlike the failing rows, which
        // also leave it empty.
        QTest::newRow("privacy, JSON null") << false << 200 << QByteArray("null") << "" << -1;
        QTest::newRow("terms, server failure")
            << true << 500 << QByteArray(R"({"detail":"Fora do ar"})") << "" << int(Failure::Kind::requestFailed);
        // A 404 is classed as refused, the same as the 403 in the FAQ rows.
        QTest::newRow("privacy refused") << false << 404 << QByteArray(R"({"detail":"Não encontrado."})") << ""
                                         << int(Failure::Kind::refused);
    }
    void aDocument() {
        QFETCH(bool, terms);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, document);
        QFETCH(int, kind);
        const QString path = terms ? QStringLiteral("/use_terms/") : QStringLiteral("/privacy_policy/");
        backend().on(QStringLiteral("GET"), QStringLiteral("/api/v1") + path, answer(status, body));
        // The state takes a member pointer of ConfigRepository, so one state type serves both
        // texts; the row's `terms` chooses the getter and the route together.
        DocumentState state(services().api, terms ? &ConfigRepository::getUseTerms : &ConfigRepository::getPrivacyPolicy);
        QSignalSpy changed(&state, &DocumentState::documentChanged);
        QCoro::Task<> load = state.load();
        // Starting the load emits documentChanged at once with the loading state, before any
        // reply, so the count is already 1 here.
        QVERIFY(state.read().isLoading());
        QCOMPARE(changed.count(), 1);
        testing::waitFor(std::move(load));
        // Exactly one more emission follows when the load ends, whether it succeeds or fails.
        QCOMPARE(changed.count(), 2);
        QCOMPARE(requests("GET", path), 1);
        QCOMPARE(state.document(), document);
        // A read without failure is mapped to -1 to match the kind column.
        QCOMPARE(state.read().failure() ? int(state.read().failure()->kind) : -1, kind);
    }

    // --- the inbox -------------------------------------------------------------------------------

    // The session's account at once, the back end's after; the list opens on its first message;
    // the seen mark reaches the back end.
    void theInbox() {
        Json account = _world.demo().account;
        // The back end's account carries a seen mark that the session's copy lacks, so the two
        // emissions can be told apart.
        account["message_seen_at"] = "2026-12-01T10:00:00Z";
        backend().onJson(QStringLiteral("GET"), QStringLiteral("/api/v1/accounts/:id/"), account);
        // The seen mark falls between the two messages' creation times, with the newer message
        // listed first.
        backend().onJson(QStringLiteral("GET"), QStringLiteral("/api/v1/messages/"),
                         {{"count", 2},
                          {"results", Json::array({message(2, "Novo", "2026-12-02T10:00:00Z"),
                                                   message(1, "Velho", "2026-11-01T10:00:00Z")})}});
        InboxState inbox(services().api, services().session);
        QSignalSpy accountChanged(&inbox, &InboxState::accountChanged);
        QCoro::Task<> accountRead = inbox.loadAccount();
        // The session's account is published at once, before the request is answered.
        QCOMPARE(accountChanged.count(), 1);
        QVERIFY(!inbox.account().value()->messageSeenAt());
        testing::waitFor(std::move(accountRead));
        QCOMPARE(accountChanged.count(), 2);
        // The second emission carries the back end's account with its seen mark.
        QVERIFY(inbox.account().value()->messageSeenAt());
        // The session keeps what the back end said.
        QVERIFY(services().user()->account().messageSeenAt());

        QSignalSpy messagesChanged(&inbox, &InboxState::messagesChanged);
        testing::waitFor(inbox.loadMessages());
        // One load emits messagesChanged twice.
        QCOMPARE(messagesChanged.count(), 2);
        QCOMPARE(inbox.messages().value()->size(), std::size_t(2));
        // The list opens on its first entry, the newer message with id 2.
        QCOMPARE(inbox.currentMessage()->id(), std::optional<std::int64_t>(2));
        // The newer message was created after the seen mark and is unread; the older was created
        // before it and is not.
        QVERIFY(InboxState::isUnread(inbox.account().value(), inbox.messages().value()->at(0)));
        QVERIFY(!InboxState::isUnread(inbox.account().value(), inbox.messages().value()->at(1)));
        QSignalSpy currentChanged(&inbox, &InboxState::currentChanged);
        inbox.setCurrentMessage(inbox.messages().value()->at(1));
        QCOMPARE(currentChanged.count(), 1);
        QCOMPARE(inbox.currentMessage()->id(), std::optional<std::int64_t>(1));

        QSignalSpy unmarked(&inbox, &InboxState::seenUnmarked);
        // On success the mark is posted once and seenUnmarked is never emitted.
        testing::waitFor(inbox.markSeen());
        QCOMPARE(requests("POST", QStringLiteral("/accounts/update_message_seen/")), 1);
        QCOMPARE(unmarked.count(), 0);
    }

    // An account read that fails keeps the session's account and says why.
    void anInboxAccountThatIsNotRead_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("kind");
        QTest::newRow("refused") << 400 << int(Failure::Kind::refused);
        QTest::newRow("server failure") << 502 << int(Failure::Kind::requestFailed);
    }
    void anInboxAccountThatIsNotRead() {
        QFETCH(int, status);
        QFETCH(int, kind);
        backend().onJson(QStringLiteral("GET"), QStringLiteral("/api/v1/accounts/:id/"),
                         {{"detail", "Conta indisponível"}}, status);
        InboxState inbox(services().api, services().session);
        QSignalSpy unread(&inbox, &InboxState::accountUnread);
        QSignalSpy changed(&inbox, &InboxState::accountChanged);
        testing::waitFor(inbox.loadAccount());
        QCOMPARE(unread.count(), 1);
        // The failure sent with the signal carries both the class of the status and the "detail"
        // text of the body.
        QCOMPARE(int(unread[0][0].value<Failure>().kind), kind);
        QCOMPARE(unread[0][0].value<Failure>().text, QStringLiteral("Conta indisponível"));
        // Only the immediate emission of the session's account happens; a failed read emits no
        // second one.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(inbox.account().value()->id(), services().user()->account().id());
    }

    // Nobody signed in: no account to show nor read.
    void anInboxWithoutASession() {
        // The logout is awaited first, so the inbox is built with no user.
        testing::waitFor(services().session.logout());
        InboxState inbox(services().api, services().session);
        QSignalSpy changed(&inbox, &InboxState::accountChanged);
        testing::waitFor(inbox.loadAccount());
        QCOMPARE(changed.count(), 0);
        QVERIFY(!inbox.account().hasValue());
        // With no user, no account request goes out at all.
        QCOMPARE(requests("GET", QStringLiteral("/accounts/1/")), 0);
    }

    // A list that cannot be read leaves nothing chosen; a later failure keeps what was read.
    void anInboxListThatIsNotRead_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("kind");
        QTest::newRow("server failure") << 503 << QByteArray(R"({"detail":"Fora do ar"})")
                                        << int(Failure::Kind::requestFailed);
        // A 200 body without "results" is unreadable rather than an empty list.
        QTest::newRow("without results") << 200 << QByteArray(R"({"count":0})") << int(Failure::Kind::unreadable);
    }
    void anInboxListThatIsNotRead() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(int, kind);
        const FakeBackend::Handler real =
            backend().handlerOf(QStringLiteral("GET"), QStringLiteral("/api/v1/messages/"));
        backend().on(QStringLiteral("GET"), QStringLiteral("/api/v1/messages/"), answer(status, body));
        InboxState inbox(services().api, services().session);
        testing::waitFor(inbox.loadMessages());
        QCOMPARE(int(inbox.messages().failure()->kind), kind);
        QVERIFY(!inbox.messages().hasValue());
        QVERIFY(!inbox.currentMessage());

        backend().on(QStringLiteral("GET"), QStringLiteral("/api/v1/messages/"), real);
        testing::waitFor(inbox.loadMessages());
        const std::size_t read = inbox.messages().value()->size();
        inbox.setCurrentMessage(inbox.messages().value()->back());
        // The chosen message is copied so it can be compared once the failing read has finished.
        const std::optional<Message> chosen = inbox.currentMessage();
        backend().on(QStringLiteral("GET"), QStringLiteral("/api/v1/messages/"), answer(status, body));
        testing::waitFor(inbox.loadMessages());
        QVERIFY(inbox.messages().failure());
        QCOMPARE(inbox.messages().value()->size(), read);
        // The failure leaves both the list and the choice as they were.
        QVERIFY(inbox.currentMessage() == chosen);
    }

    void aSeenMarkThatFails_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("kind");
        QTest::newRow("server failure") << 503 << int(Failure::Kind::requestFailed);
        QTest::newRow("refused") << 400 << int(Failure::Kind::refused);
    }
    void aSeenMarkThatFails() {
        QFETCH(int, status);
        QFETCH(int, kind);
        backend().onJson(QStringLiteral("POST"), QStringLiteral("/api/v1/accounts/update_message_seen/"),
                         {{"detail", "Indisponível"}}, status);
        InboxState inbox(services().api, services().session);
        QSignalSpy unmarked(&inbox, &InboxState::seenUnmarked);
        testing::waitFor(inbox.markSeen());
        // A failed mark emits seenUnmarked once, carrying the failure's class.
        QCOMPARE(unmarked.count(), 1);
        QCOMPARE(int(unmarked[0][0].value<Failure>().kind), kind);
    }

    // Replies that come after the inbox went reach nobody; the session still keeps its account.
    void repliesAfterTheInboxWent() {
        const std::shared_ptr<FakeStream> account =
            holdFirst(QStringLiteral("GET"), QStringLiteral("/api/v1/accounts/:id/"));
        const std::shared_ptr<FakeStream> seen =
            holdFirst(QStringLiteral("POST"), QStringLiteral("/api/v1/accounts/update_message_seen/"));
        // The inbox is held by pointer so it can be destroyed while both of its requests are open.
        auto inbox = std::make_unique<InboxState>(services().api, services().session);
        QCoro::Task<> accountRead = inbox->loadAccount();
        QCoro::Task<> marked = inbox->markSeen();
        // Both requests must be recorded before the inbox goes, so that both replies arrive after
        // it is destroyed.
        QTRY_COMPARE(requests("POST", QStringLiteral("/accounts/update_message_seen/")), 1);
        QTRY_COMPARE(requests("GET", QStringLiteral("/accounts/1/")), 1);
        inbox.reset();
        Json fresh = _world.demo().account;
        fresh["message_seen_at"] = "2026-12-01T10:00:00Z";
        // The held account reply carries a seen mark that the session's account did not have
        // before.
        account->write(QByteArray::fromStdString(fresh.dump()));
        account->close();
        seen->write("{}");
        seen->close();
        testing::waitFor(std::move(accountRead));
        testing::waitFor(std::move(marked));
        // The session takes the account from the reply even though the inbox that asked for it is
        // gone.
        QVERIFY(services().user()->account().messageSeenAt());
    }
};

// QTEST_MAIN runs each private slot as a test, with init before and cleanup after each one. The
// class is declared in this .cpp, so the moc output is included at the end.
QTEST_MAIN(HelpStateTest)
#include "tst_help_state.moc"
