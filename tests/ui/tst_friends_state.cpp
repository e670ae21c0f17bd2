// The friends panel's state without any widget, over the demo back end and its real-time link:
// the three lists read at once and the statuses from the link's answer, a list that fails the
// load, a full load that a later one overtook, and the actions whose reloads fail on their own.
#include "ui/friends/friends_state.h"
#include "world_test.h"

#include "app_services.h"
#include "demo_world.h"
#include "fake_backend.h"
#include "wait.h"

#include <QTest>

using namespace kestrova;
using namespace kestrova::testing;

namespace {

// Patterns of their own for the friends' routes, so that the demo's stay beneath them and take
// whatever they pass on.
const QString kOverFriends = QStringLiteral("/api/:version/friends/");
const QString kOverRequests = QStringLiteral("/api/:version/friend-request/");

QString nameOf(FriendsState::Read read) {
    switch (read) {
        case FriendsState::Read::friends:
            return QStringLiteral("friends");
        case FriendsState::Read::received:
            return QStringLiteral("received");
        case FriendsState::Read::sent:
            return QStringLiteral("sent");
    }
    return QString();
}

QString nameOf(FriendsState::Command action) {
    const char* names[] = {"send", "accept", "refuse", "cancel", "remove"};
    return QString::fromLatin1(names[int(action)]);
}

QString nameOf(Failure::Kind kind) {
    const char* names[] = {"requestFailed", "refused", "unreadable"};
    return QString::fromLatin1(names[int(kind)]);
}

QStringList usernamesOf(const std::vector<Friendship>& friends) {
    QStringList names;
    for (const Friendship& friendship : friends)
        names.append(friendship.friend_().value_or(QString()) + QLatin1Char(':') +
                     wireText(friendship.status().value_or(FriendStatus::offline)));
    return names;
}

QStringList namesOf(const std::optional<std::vector<FriendshipRequest>>& requests, bool sent) {
    QStringList names;
    for (const FriendshipRequest& request : requests.value_or(std::vector<FriendshipRequest>()))
        names.append((sent ? request.toUser() : request.fromUser()).value_or(QString()));
    return names;
}

}  // namespace

class FriendsStateTest : public WorldTest {
    Q_OBJECT
private:
    std::unique_ptr<FriendsState> _state;
    // What the state told, in order: "readFailed friends refused", "done accept", "failed send ...".
    QStringList _told;


    int requestsTo(const char* method, const QString& path) const {
        return int(backend().requestsTo(QString::fromLatin1(method), path).size());
    }
    int verifyQuestions() const {
        return int(backend().receivedMessages().filter(QStringLiteral("\"verifyUsers\"")).size());
    }

    FriendsState& state() {
        if (!_state) {
            _state = std::make_unique<FriendsState>(services().api, services().webSocket, services().settings, nullptr);
            QObject::connect(_state.get(), &FriendsState::readFailed,
                             [this](FriendsState::Read read, const Failure& f) {
                                 _told.append(QStringLiteral("readFailed %1 %2").arg(nameOf(read), nameOf(f.kind)));
                             });
            QObject::connect(_state.get(), &FriendsState::done, [this](FriendsState::Command action, const QString& to) {
                _told.append(
                    QStringLiteral("done %1%2").arg(nameOf(action), to.isEmpty() ? QString() : QLatin1Char(' ') + to));
            });
            QObject::connect(
                _state.get(), &FriendsState::failed, [this](FriendsState::Command action, const Failure& f) {
                    _told.append(QStringLiteral("failed %1 %2 %3").arg(nameOf(action), nameOf(f.kind), f.text));
                });
        }
        return *_state;
    }
    // Loaded, with the statuses of the link's answer in.
    FriendsState& loaded() {
        testing::waitFor(state().load());
        [&] { QTRY_COMPARE(_state->friends().size(), std::size_t(5)); }();
        return *_state;
    }

private Q_SLOTS:
    void init() {
        _world.startSignedIn();
        testing::waitFor(services().webSocket.connect(_world.demo().token));
        QCOMPARE(services().webSocket.status(), ConnectionStatus::connected);
        _told.clear();
    }
    void cleanup() {
        _state.reset();
        _world.stop();
    }

    // The three lists go out together, before any of them is in; the friends' statuses come
    // from the link's answer to the question the friends' read asked.
    void loadsTheListsTogetherAndTheStatusesFromTheLink() {
        auto stream = std::make_shared<FakeStream>();
        const QByteArray body = QByteArray::fromStdString(
            Json({{"results", Json::array({{{"id", 11}, {"friend", "aurora"}}, {{"id", 13}, {"friend", "luna_x"}}})}})
                .dump());
        backend().on(QStringLiteral("GET"), QStringLiteral("/api/v1/friends/"), [=](const RecordedRequest&) {
            return FakeReply::streamed(stream, 200, "application/json", body.size());
        });
        QCoro::Task<> loading = state().load();
        QVERIFY(_state->isLoading());
        // The friends' reply waits while both request lists are asked for.
        QTRY_COMPARE(requestsTo("GET", QStringLiteral("/api/v1/friend-request/")), 2);
        QCOMPARE(requestsTo("GET", QStringLiteral("/api/v1/friends/")), 1);
        QTRY_VERIFY(_state->received().hasValue() && _state->sent().hasValue());
        QVERIFY(_state->friendsRead().isLoading());
        QCOMPARE(namesOf(_state->received().value(), false), (QStringList{"nyx", "raptor"}));
        QCOMPARE(namesOf(_state->sent().value(), true), QStringList{"zephyr"});
        QCOMPARE(verifyQuestions(), 0);

        stream->write(body);
        testing::waitFor(std::move(loading));
        QVERIFY(!_state->isLoading());
        QVERIFY(!_state->loadFailure());
        QVERIFY(_state->friends().empty());
        QTRY_COMPARE(usernamesOf(_state->friends()), (QStringList{"aurora:online", "luna_x:offline"}));
        QCOMPARE(backend().receivedMessages().filter(QStringLiteral("verifyUsers")),
                 QStringList{QStringLiteral(R"({"action":"verifyUsers","usernames":["aurora","luna_x"]})")});
        QVERIFY(_told.isEmpty());
    }

    // One list that fails fails the load; it tells its own failure, the others are still shown.
    void aListThatFailsFailsTheLoad_data() {
        QTest::addColumn<QString>("list");  // "friends", "received", "sent"
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("kind");
        QTest::newRow("friends refused") << "friends" << 403 << QByteArray(R"({"detail":"Não."})") << "refused";
        QTest::newRow("friends down") << "friends" << 503 << QByteArray(R"({"detail":"Fora do ar."})")
                                      << "requestFailed";
        QTest::newRow("a friend without a name")
            << "friends" << 200 << QByteArray(R"({"results":[{"id":1,"friend":"aurora"},{"id":2,"friend":null}]})")
            << "unreadable";
        QTest::newRow("received refused") << "received" << 404 << QByteArray(R"({"detail":"Não."})") << "refused";
        QTest::newRow("sent down") << "sent" << 500 << QByteArray("{}") << "requestFailed";
        QTest::newRow("sent unreadable") << "sent" << 200 << QByteArray(R"({"results":"no"})") << "unreadable";
    }
    void aListThatFailsFailsTheLoad() {
        QFETCH(QString, list);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, kind);
        auto failing = std::make_shared<bool>(true);
        const auto reply = [failing, status, body](const RecordedRequest&) {
            return *failing ? FakeReply::text(body, status, "application/json") : FakeReply::notMine();
        };
        if (list == QLatin1String("friends"))
            backend().on(QStringLiteral("GET"), kOverFriends, reply);
        else
            backend().on(QStringLiteral("GET"), kOverRequests, [list, reply](const RecordedRequest& request) {
                if (request.query.queryItemValue(QStringLiteral("type")) == list)
                    return reply(request);
                return FakeReply::notMine();
            });
        testing::waitFor(state().load());
        QVERIFY(!_state->isLoading());
        QVERIFY(_state->loadFailure());
        QCOMPARE(nameOf(_state->loadFailure()->kind), kind);
        QCOMPARE(_told, QStringList{QStringLiteral("readFailed %1 %2").arg(list, kind)});
        // The lists that came are there all the same.
        QCOMPARE(_state->received().hasValue(), list != QLatin1String("received"));
        QCOMPARE(_state->sent().hasValue(), list != QLatin1String("sent"));
        QCOMPARE(_state->friendsRead().hasValue(), list != QLatin1String("friends"));
        // A friends list that failed asks the link nothing.
        if (list == QLatin1String("friends"))
            QCOMPARE(verifyQuestions(), 0);

        // Read again with the back end well: the verdict goes.
        *failing = false;
        testing::waitFor(_state->load());
        QVERIFY(!_state->loadFailure());
        QVERIFY(_state->received().hasValue() && _state->sent().hasValue() && _state->friendsRead().hasValue());
    }

    // A full load that a later one overtook: its late friends' reply is dropped, asks the link
    // nothing, and gives no verdict of its own.
    void anOvertakenLoadIsDropped() {
        auto stream = std::make_shared<FakeStream>();
        auto calls = std::make_shared<int>(0);
        const QByteArray old =
            QByteArray::fromStdString(Json({{"results", Json::array({{{"id", 7}, {"friend", "antigo"}}})}}).dump());
        backend().on(QStringLiteral("GET"), kOverFriends, [=](const RecordedRequest&) {
            if (++*calls == 1)
                return FakeReply::streamed(stream, 200, "application/json", old.size());
            return FakeReply::notMine();
        });
        int verdicts = 0;
        QObject::connect(&state(), &FriendsState::loaded, [&verdicts] { ++verdicts; });
        QCoro::Task<> first = state().load();
        QTRY_COMPARE(*calls, 1);
        testing::waitFor(_state->load());
        QCOMPARE(verdicts, 1);
        QVERIFY(!_state->isLoading());
        QTRY_COMPARE(_state->friends().size(), std::size_t(5));

        stream->write(old);
        testing::waitFor(std::move(first));
        QCOMPARE(verdicts, 1);
        QVERIFY(!_state->isLoading());
        QCOMPARE(_state->friendsRead().value()->size(), std::size_t(5));
        QCOMPARE(verifyQuestions(), 1);
        QVERIFY(!backend().receivedMessages().join(QString()).contains(QStringLiteral("antigo")));
        QVERIFY(_told.isEmpty());
    }

    // The refresh button: the full load and, beside it, both request lists once more, whose later
    // replies overtake the full load's own.
    void refreshReadsTheRequestListsOnceMore() {
        FriendsState& friends = loaded();
        backend().clearRecords();
        testing::waitFor(friends.refresh());
        QCOMPARE(requestsTo("GET", QStringLiteral("/api/v1/friends/")), 1);
        QCOMPARE(requestsTo("GET", QStringLiteral("/api/v1/friend-request/")), 4);
        QVERIFY(!friends.isLoading());
        QVERIFY(!friends.loadFailure());
        QCOMPARE(namesOf(friends.received().value(), false), (QStringList{"nyx", "raptor"}));
        QVERIFY(_told.isEmpty());
    }

    // An action the back end refuses is told as the action's failure, in its words; nothing is
    // read again and no id stays busy.
    void aRefusedActionIsTold_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::newRow("accept") << "accept"
                                << "PATCH"
                                << "/api/v1/friend-request/31/";
        QTest::newRow("refuse") << "refuse"
                                << "PATCH"
                                << "/api/v1/friend-request/31/";
        QTest::newRow("cancel") << "cancel"
                                << "DELETE"
                                << "/api/v1/friend-request/41/";
        QTest::newRow("remove") << "remove"
                                << "DELETE"
                                << "/api/v1/friends/luna_x/";
    }
    void aRefusedActionIsTold() {
        QFETCH(QString, action);
        QFETCH(QString, method);
        QFETCH(QString, path);
        backend().on(method, path, [](const RecordedRequest&) {
            return FakeReply::json({{"detail", "Não pode."}}, 403);
        });
        FriendsState& friends = loaded();
        backend().clearRecords();
        QCoro::Task<> acting = action == QLatin1String("accept")   ? friends.accept(31)
                               : action == QLatin1String("refuse") ? friends.refuse(31)
                               : action == QLatin1String("cancel") ? friends.cancel(41)
                                                                   : friends.remove(13, QStringLiteral("luna_x"));
        QCOMPARE(friends.busyIds().size(), 1);
        testing::waitFor(std::move(acting));
        QVERIFY(friends.busyIds().isEmpty());
        QCOMPARE(_told, QStringList{QStringLiteral("failed %1 refused Não pode.").arg(action)});
        QCOMPARE(requestsTo(method.toLatin1().constData(), path), 1);
        QCOMPARE(requestsTo("GET", QStringLiteral("/api/v1/friends/")), 0);
        QCOMPARE(requestsTo("GET", QStringLiteral("/api/v1/friend-request/")), 0);
    }

    // The action was done and a list read after it failed: that read tells its failure, the
    // action is not told as failed.
    void aReloadThatFailsIsToldOnceAsTheList_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("done");
        QTest::newRow("send") << "send"
                              << "sent"
                              << "done send nova";
        QTest::newRow("accept") << "accept"
                                << "received"
                                << "done accept";
        QTest::newRow("cancel") << "cancel"
                                << "sent"
                                << "done cancel";
    }
    void aReloadThatFailsIsToldOnceAsTheList() {
        QFETCH(QString, action);
        QFETCH(QString, list);
        QFETCH(QString, done);
        FriendsState& friends = loaded();
        backend().on(QStringLiteral("GET"), kOverRequests, [list](const RecordedRequest& request) {
            if (request.query.queryItemValue(QStringLiteral("type")) == list)
                return FakeReply::json({{"detail", "Fora do ar."}}, 503);
            return FakeReply::notMine();
        });
        testing::waitFor(action == QLatin1String("send")     ? friends.sendRequest(QStringLiteral(" nova "))
                         : action == QLatin1String("accept") ? friends.accept(31)
                                                             : friends.cancel(41));
        QCOMPARE(_told, (QStringList{done, QStringLiteral("readFailed %1 requestFailed").arg(list)}));
        QVERIFY(friends.busyIds().isEmpty());
        QVERIFY(!friends.isAdding());
        QVERIFY(!friends.isLoading());
        // A reload is no full load: the panel shows its lists, not the failure page.
        QVERIFY(!friends.loadFailure());
    }

    // A reply to a request that cannot be read is told, in general words.
    void anUnreadableReplyToARequestIsTold() {
        backend().on(QStringLiteral("POST"), QStringLiteral("/api/v1/friend-request/"),
                     [](const RecordedRequest&) { return FakeReply::json(Json::array(), 201); });
        FriendsState& friends = loaded();
        testing::waitFor(friends.sendRequest(QStringLiteral("nova")));
        QCOMPARE(_told, QStringList{QStringLiteral(
                            "failed send unreadable Não foi possível concluir a operação. Tente novamente.")});
        QVERIFY(!friends.isAdding());
    }
};

QTEST_MAIN(FriendsStateTest)
#include "tst_friends_state.moc"
