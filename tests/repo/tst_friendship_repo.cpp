// The friends and friend-request reads and writes over real HTTP against the fake back end: each
// call's method, path, query and body, names kept to one path segment, and the replies that fail.
#include "app_services.h"
#include "core/api/custom_api_error.h"
#include "core/app_config.h"
#include "fake_backend.h"
#include "models/api/friendship.h"
#include "models/api/friendship_request.h"
#include "core/decode_error.h"
#include "repo/friendship_repo.h"
#include "test_support.h"
#include "wait.h"

#include <QTemporaryDir>
#include <QTest>

using namespace kestrova;
using namespace kestrova::testing;

// Each test gets a fresh back end and services from init and cleanup; every repository comes from
// repo().
class FriendshipRepoTest : public QObject {
    Q_OBJECT
private:
    QTemporaryDir _config;
    std::unique_ptr<FakeBackend> _backend;
    std::unique_ptr<AppServices> _services;
    QObject _page;

    // Builds a new repository on the shared _page context; interceptors stay off unless a test
    // asks for them.
    FriendshipRepository repo(bool withInterceptors = false) {
        return FriendshipRepository(_services->api, QPointer<QObject>(&_page), withInterceptors);
    }
    // QCOMPARE returns from its caller on a mismatch, so the count check sits in a void lambda and
    // the first recorded request is returned after it.
    const RecordedRequest& only() const {
        [&] { QCOMPARE(_backend->requests().size(), 1); }();
        return _backend->requests().first();
    }

private Q_SLOTS:
    void init() {
        _services = makeServices(_config.path());
        _backend = std::make_unique<FakeBackend>();
        startBackendForApi(*_backend);
    }
    void cleanup() {
        _services.reset();
        _backend.reset();
    }

    // The page holds two friends and a next link; only these two are returned, in order, and the
    // one request carries no query, so the link is not followed.
    void getFriendsReadsTheResultsOfTheFirstPage() {
        _backend->onJson(
            QStringLiteral("GET"), QStringLiteral("/api/v1/friends/"),
            {{"count", 30},
             {"next", "/api/v1/friends/?page=2"},
             {"results",
              Json::array(
                  {{{"id", 3}, {"friend", "ana"}, {"created_at", "2026-01-02T03:04:05Z"}, {"status", "inBattle"}},
                   {{"id", 4}, {"friend", "bia"}}})}});
        const std::vector<Friendship> friends = testing::waitFor(repo().getFriends());
        QCOMPARE(friends.size(), std::size_t(2));
        QCOMPARE(friends[0].friend_(), QStringLiteral("ana"));
        // The text "inBattle" maps to FriendStatus::inBattle; the second friend has neither date
        // nor status and still decodes.
        QCOMPARE(friends[0].status(), FriendStatus::inBattle);
        QCOMPARE(friends[1].id(), 4);
        QCOMPARE(only().method, QStringLiteral("GET"));
        QVERIFY(only().query.isEmpty());
    }

    // Every body is answered with status 200, so each failure here comes from decoding alone.
    void getFriendsWithoutAResultsListIsADecodeError_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("no results") << QByteArray(R"({"count":0})");
        QTest::newRow("results not a list") << QByteArray(R"({"results":{}})");
        QTest::newRow("a bare list") << QByteArray(R"([])");
        // One friend with a text id fails the whole list.
        QTest::newRow("a friend of the wrong shape") << QByteArray(R"({"results":[{"id":"seven"}]})");
    }
    void getFriendsWithoutAResultsListIsADecodeError() {
        QFETCH(QByteArray, body);
        _backend->on(QStringLiteral("GET"), QStringLiteral("/api/v1/friends/"),
                     [body](const RecordedRequest&) { return FakeReply::text(body, 200, "application/json"); });
        QVERIFY_THROWS_EXCEPTION(DecodeError, testing::waitFor(repo().getFriends()));
    }

    void getRequestsAsksForOneKind_data() {
        QTest::addColumn<bool>("sent");
        QTest::addColumn<QString>("type");
        QTest::newRow("sent") << true << QStringLiteral("sent");
        QTest::newRow("received") << false << QStringLiteral("received");
    }
    // Both kinds share one path, told apart only by the type query item; the reply is a bare list,
    // not a page.
    void getRequestsAsksForOneKind() {
        QFETCH(bool, sent);
        QFETCH(QString, type);
        _backend->onJson(QStringLiteral("GET"), QStringLiteral("/api/v1/friend-request/"),
                         Json::array({{{"id", 9}, {"from_user", "ana"}, {"to_user", "demo"}, {"status", "PENDING"}}}));
        const std::vector<FriendshipRequest> requests = testing::waitFor(repo().getRequests(sent));
        QCOMPARE(requests.size(), std::size_t(1));
        QCOMPARE(requests[0].fromUser(), QStringLiteral("ana"));
        QCOMPARE(only().query.queryItemValue(QStringLiteral("type")), type);
    }

    // A 201 with the created request counts as success; the body must be exactly {"to":"zé"}, the
    // non-ASCII name kept.
    void sendRequestPostsTheUsername() {
        _backend->onJson(QStringLiteral("POST"), QStringLiteral("/api/v1/friend-request/"),
                         {{"id", 12}, {"from_user", "demo"}, {"to_user", "zé"}}, 201);
        const FriendshipRequest made = testing::waitFor(repo().sendRequest(QStringLiteral("zé")));
        QCOMPARE(made.toUser(), QStringLiteral("zé"));
        QVERIFY(only().json() == Json({{"to", "zé"}}));
    }

    void respondRequestPatchesTheAnswer_data() {
        QTest::addColumn<bool>("accepted");
        QTest::newRow("accepted") << true;
        QTest::newRow("refused") << false;
    }
    // The request id goes in the path, and the answer goes in the body as accepted true or false.
    void respondRequestPatchesTheAnswer() {
        QFETCH(bool, accepted);
        _backend->onJson(QStringLiteral("PATCH"), QStringLiteral("/api/v1/friend-request/:id/"),
                         {{"id", 31}, {"from_user", "nyx"}, {"to_user", "demo"}});
        const FriendshipRequest answered = testing::waitFor(repo().respondRequest(31, accepted));
        QCOMPARE(answered.id(), 31);
        QCOMPARE(only().path, QStringLiteral("/api/v1/friend-request/31/"));
        QVERIFY(only().json() == Json({{"accepted", accepted}}));
    }

    // Both deletes take an empty 204 reply, and the two requests are recorded in call order.
    void cancelRequestAndRemoveFriendDelete() {
        _backend->on(QStringLiteral("DELETE"), QStringLiteral("/api/v1/friend-request/:id/"),
                     [](const RecordedRequest&) { return FakeReply::text(QByteArray(), 204); });
        _backend->on(QStringLiteral("DELETE"), QStringLiteral("/api/v1/friends/:username/"),
                     [](const RecordedRequest&) { return FakeReply::text(QByteArray(), 204); });
        testing::waitFor(repo().cancelRequest(41));
        testing::waitFor(repo().removeFriend(QStringLiteral("luna_x")));
        QCOMPARE(_backend->requests().size(), 2);
        QCOMPARE(_backend->requests()[0].method, QStringLiteral("DELETE"));
        QCOMPARE(_backend->requests()[0].path, QStringLiteral("/api/v1/friend-request/41/"));
        QCOMPARE(_backend->requests()[1].path, QStringLiteral("/api/v1/friends/luna_x/"));
    }

    // A name goes as one segment; one that would name the list or climb the path is refused unasked.
    void usernamesStayOneSegment() {
        _backend->on(QStringLiteral("DELETE"), QStringLiteral("/api/v1/friends/:username/"),
                     [](const RecordedRequest&) { return FakeReply::text(QByteArray(), 204); });
        // A name with a blank and an accent reaches the back end as one decoded username
        // parameter.
        testing::waitFor(repo().removeFriend(QStringLiteral("zé lima")));
        QCOMPARE(only().params.value(QStringLiteral("username")), QStringLiteral("zé lima"));
        // The null name, "." and ".." each throw std::invalid_argument with no request sent.
        for (const QString& name : {QString(), QStringLiteral("."), QStringLiteral("..")})
            QVERIFY_THROWS_EXCEPTION(std::invalid_argument, testing::waitFor(repo().removeFriend(name)));
        // Still one request: none of the refused names went out.
        QCOMPARE(_backend->requests().size(), 1);
    }

    // Only the request lists may show the client's snack bar, and only when asked to.
    void onlyTheRequestListsShowTheClientsError_data() {
        QTest::addColumn<bool>("withInterceptors");
        QTest::addColumn<int>("presented");
        QTest::newRow("panel (off)") << false << 0;
        QTest::newRow("on") << true << 1;
    }
    // Both lists fail with 503; with interceptors on, the two failures give one presentation, so
    // the friends list shows nothing even then.
    void onlyTheRequestListsShowTheClientsError() {
        QFETCH(bool, withInterceptors);
        QFETCH(int, presented);
        RecordingErrorPresenter presenter;
        _backend->onJson(QStringLiteral("GET"), QStringLiteral("/api/v1/friend-request/"), {{"detail", "Fora do ar."}},
                         503);
        _backend->onJson(QStringLiteral("GET"), QStringLiteral("/api/v1/friends/"), {{"detail", "Fora do ar."}}, 503);
        const CustomApiError error = failureOf(repo(withInterceptors).getRequests(true));
        // A 503 gives a fixed message, with the body's detail kept beside it.
        QCOMPARE(error.message, QStringLiteral("Ops, tivemos um erro"));
        QCOMPARE(error.detail, QStringLiteral("Fora do ar."));
        failureOf(repo(withInterceptors).getFriends());
        QCOMPARE(int(presenter.presented.size()), presented);
    }

    // A 400 refusal keeps the server's detail next to the fixed message for sent data.
    void sendRequestRefusalCarriesTheDetail() {
        _backend->onJson(QStringLiteral("POST"), QStringLiteral("/api/v1/friend-request/"),
                         {{"detail", "Vocês já são amigos."}}, 400);
        const CustomApiError error = failureOf(repo().sendRequest(QStringLiteral("aurora")));
        QCOMPARE(error.message, QStringLiteral("Erro nos dados enviados"));
        QCOMPARE(error.detail, QStringLiteral("Vocês já são amigos."));
    }
};

// Runs every private slot as a test, with init and cleanup around each.
QTEST_MAIN(FriendshipRepoTest)
#include "tst_friendship_repo.moc"
