// The friends panel against a scripted back end over real HTTP and the real WebSocket: the loads
// and their failures, the statuses from the link's answer, the actions with their toasts, busy
// rows, the challenge, and a panel closed while it waits.
#include "ui/friends/friend_list_drawer.h"

#include "app_router.h"
#include "app_services.h"
#include "core/app_config.h"
#include "core/async.h"
#include "demo_accounts.h"
#include "demo_world.h"
#include "double_press.h"
#include "fake_backend.h"
#include "hostile_server.h"
#include "list_testing.h"
#include "manual_clock.h"
#include "models/api/account.h"
#include "router/stack_router.h"
#include "test_support.h"
#include "theme/colors.h"
#include "theme/vantor_aura/theme.h"
#include "wait.h"
#include "widgets/circular_progress_indicator.h"
#include "widgets/feedback/toast.h"
#include "widgets/vantor_aura/buttons/elevated_button.h"
#include "widgets/vantor_aura/buttons/icon_button.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

using namespace kestrova;
using namespace kestrova::testing;

namespace {

// One friendship as the friends list returns it. Its "status" is always "online", yet the statuses
// test shows absent and in-battle friends, so what is shown comes from the link's answer and not
// from this field.
Json friendJson(std::int64_t id, const char* name) {
    return {{"id", id}, {"friend", name}, {"created_at", "2026-11-20T12:00:00Z"}, {"status", "online"}};
}

// One pending request; the creation time is passed as written, so a test can give it a zone
// offset.
Json requestJson(std::int64_t id, const char* from, const char* to, const char* createdAt) {
    return {{"id", id}, {"from_user", from}, {"to_user", to}, {"status", "PENDING"}, {"created_at", createdAt}};
}

// The frame the link sends in answer to a verifyUsers question. The users are inserted as given,
// so malformed lists can be built from it.
QString onlineUsers(const Json& logged) {
    return QString::fromStdString(Json({{"event", "onlineUsers"}, {"logged_users", logged}}).dump());
}

// What the test reads back from one shown toast.
struct Toast {
    QString title;
    QString description;
    QColor background;
};

}  // namespace

// Each test gets a fresh scripted back end over real HTTP and WebSocket, services configured to
// use it, and a demo user logged in with the link connected.
class FriendListDrawerTest : public QObject {
    Q_OBJECT
private:
    QTemporaryDir _config;
    std::unique_ptr<FakeBackend> _backend;
    std::unique_ptr<AppServices> _services;
    // The top-level window hosting the panel; resetting it deletes the panel with it.
    std::unique_ptr<QWidget> _window;
    // A QPointer, so it reads null once a test deletes the panel.
    QPointer<FriendListDrawer> _drawer;
    // What the scripted back end holds.
    Json _friends;
    // The requests made to the demo user, served when the "type" query is anything but "sent".
    Json _received;
    // The requests the demo user sent; the add routes append to it so a reload shows the new row.
    Json _sent;
    // The link's answer to "verifyUsers"; none leaves the question unanswered.
    std::optional<Json> _logged;
    // Numbers the flush markers, so each marker differs from every earlier one.
    int _flushes = 0;

    AppServices& services() const { return *_services; }

    // A 1280×768 window with the panel held to the right; it returns without waiting for the
    // loads.
    FriendListDrawer* open() {
        _window = std::make_unique<QWidget>();
        _window->resize(1280, 768);
        auto* layout = new QVBoxLayout(_window.get());
        // The layout reparents the panel into the window, which owns it from then on.
        _drawer = new FriendListDrawer(services(), services().router);
        layout->addWidget(_drawer, 0, Qt::AlignRight);
        _window->show();
        return _drawer;
    }
    // Opened, loaded and, when the link answers, with the statuses in.
    FriendListDrawer* openReady() {
        open();
        // QTRY macros return from the enclosing function on failure, so they sit in void lambdas
        // inside a function that returns a pointer.
        [&] { QTRY_VERIFY(!_drawer->isLoading()); }();
        // The wait on friends() is kept to the case where the link will answer; without an answer
        // the statuses never come in to wait for.
        if (_logged)
            [&] { QTRY_COMPARE(_drawer->friends().size(), _friends.size()); }();
        return _drawer;
    }

    // The number of recorded requests with this method on this concrete path.
    int requestsTo(const char* method, const QString& path) const {
        return int(_backend->requestsTo(QString::fromLatin1(method), path).size());
    }
    // Frames keep their order on the link: once this marker is in, so is everything the panel wrote
    // before it.
    void flushLink() {
        // A unique marker; since the link keeps frames in order, its arrival proves that
        // everything written before it has arrived.
        const QString marker = QStringLiteral(R"({"action":"flush","n":%1})").arg(++_flushes);
        services().webSocket.sendMessage(marker);
        QTRY_VERIFY(_backend->receivedMessages().contains(marker));
    }
    // Counts the received frames that carry the quoted word "verifyUsers", that is, the questions
    // the panel asked.
    int verifyQuestions() const {
        int count = 0;
        for (const QString& frame : _backend->receivedMessages())
            count += frame.contains(QStringLiteral("\"verifyUsers\"")) ? 1 : 0;
        return count;
    }

    // Null once the panel is gone, so the helpers below rely on a live panel.
    ListView* list() const { return _drawer ? listView(_drawer, QStringLiteral("friendsList")) : nullptr; }
    // The rows of one kind ("friend", "received", "sent", "heading"), top to bottom.
    QStringList rows(const QString& kind) const {
        // The "title" of each row whose "kind" matches, in list order.
        QStringList names;
        for (int row : listRowsWhere(list(), "kind", kind))
            names.append(listText(list(), row, "title"));
        return names;
    }
    // The row named kind:title ("friend:ana", "received:nyx"), or -1.
    int row(const QString& name) const {
        // The part before the first colon is the kind and the next part is the title; the result
        // is -1 when no row of that kind has that title.
        for (int row : listRowsWhere(list(), "kind", name.section(QLatin1Char(':'), 0, 0)))
            if (listText(list(), row, "title") == name.section(QLatin1Char(':'), 1))
                return row;
        return -1;
    }
    QString subtitle(const QString& name) const { return listText(list(), row(name), "subtitle"); }
    // A section's badge, looked up by the heading row's title.
    QString badge(const QString& heading) const {
        return listText(list(), row(QStringLiteral("heading:") + heading), "count");
    }
    // A button of a row; named "<none>" when the row shows no such button.
    ListZone button(const QString& rowName, const char* name) const {
        const int found = row(rowName);
        const std::optional<ListZone> zone = found >= 0 ? list()->zone(found, QString::fromLatin1(name)) : std::nullopt;
        return zone.value_or(ListZone{QStringLiteral("<none>")});
    }
    bool hasButton(const QString& rowName, const char* name) const {
        return button(rowName, name).name != QLatin1String("<none>");
    }
    // Clicks a row's button where the pointer would.
    bool press(const QString& rowName, const char* name) const {
        // Clicks the zone of the named button in the row; the result tells whether it was there to
        // click.
        return clickZone(list(), row(rowName), QString::fromLatin1(name));
    }
    // The row's "busy" value, which the spinner follows.
    bool busy(const QString& rowName) const { return listValue(list(), row(rowName), "busy").toBool(); }

    QList<Toast> toasts() const {
        QList<Toast> all;
        // Empty when the window has no toast overlay.
        ToastOverlay* overlay = ToastOverlay::of(_window.get(), false);
        if (overlay == nullptr)
            return all;
        for (ToastItem* item : overlay->items()) {
            // The description is a widget; its text is read only when that widget is a QLabel.
            const auto* description = item->options().description;
            const auto* text = description ? qobject_cast<const QLabel*>(description) : nullptr;
            all.append({item->title(), text ? text->text() : QString(), item->options().backgroundColor});
        }
        return all;
    }
    QStringList toastTitles() const {
        QStringList titles;
        for (const Toast& toast : toasts())
            titles.append(toast.title);
        return titles;
    }

    // A reply whose headers go at once and whose body waits for `release`.
    static FakeReply held(const std::shared_ptr<FakeStream>& stream, const QByteArray& body) {
        return FakeReply::streamed(stream, 200, "application/json", body.size());
    }

private Q_SLOTS:
    // The theme is installed once, before the first test.
    void initTestCase() { installTheme(*qApp); }

    void init() {
        // Four friends with ids 1 to 4, in the order the back end returns them.
        _friends = Json::array(
            {friendJson(1, "aurora"), friendJson(2, "kaiser"), friendJson(3, "luna_x"), friendJson(4, "vortex")});
        // The time for nyx is late in the evening three hours behind UTC, which is early the next
        // day in UTC; the loads test expects that next day in the subtitle.
        _received = Json::array({requestJson(31, "nyx", "demo", "2026-12-10T23:15:00-03:00"),
                                 requestJson(32, "raptor", "demo", "2026-12-12T03:40:00Z")});
        _sent = Json::array({requestJson(41, "demo", "zephyr", "2026-12-13T18:05:00Z")});
        // Aurora and vortex are available and kaiser is in a battle. Luna_x is not listed, so it
        // reads as absent, and "stranger" is not a friend. That gives 3 online and 1 offline.
        _logged = Json::array({{{"username", "vortex"}, {"is_in_match", false}},
                               {{"username", "kaiser"}, {"is_in_match", true}},
                               {{"username", "aurora"}, {"is_in_match", false}},
                               {{"username", "stranger"}, {"is_in_match", false}}});
        _backend = std::make_unique<FakeBackend>();
        // The route reads _friends when each request arrives, so a test may replace the list
        // before opening the panel.
        _backend->on(QStringLiteral("GET"), QStringLiteral("/api/v1/friends/"), [this](const RecordedRequest&) {
            return FakeReply::json({{"count", _friends.size()}, {"next", nullptr}, {"results", _friends}});
        });
        _backend->on(
            QStringLiteral("GET"), QStringLiteral("/api/v1/friend-request/"), [this](const RecordedRequest& request) {
                // One route serves both request lists, chosen by the "type" query.
                const bool sent = request.query.queryItemValue(QStringLiteral("type")) == QLatin1String("sent");
                return FakeReply::json(sent ? _sent : _received);
            });
        // Answers every question on its own only while _logged holds an answer; tests that reset
        // it send their answers themselves.
        _backend->onFrame([this](const QString& frame) {
            if (frame.contains(QStringLiteral("\"verifyUsers\"")) && _logged)
                _backend->sendFrame(onlineUsers(*_logged));
        });
        // Started before the configuration is overridden so that its URLs are known, and the
        // override comes before makeServices, which reads it.
        _backend->start();
        AppConfig config = AppConfig::current();
        config.apiBaseUrl = _backend->baseUrl();
        config.webSocketUrl = _backend->webSocketUrl();
        AppConfig::override(config);
        _services = makeServices(_config.path());
        // The session's user "demo" is the name the scripted requests are sent to and from.
        testing::waitFor(
            services().session.setUser(Account::fromJson({{"id", 1}, {"username", "demo"}, {"token", "tok-demo"}})));
        // Connects the link with the user's token, and checks the result, so every test starts
        // with the link up.
        testing::waitFor(services().webSocket.connect(QStringLiteral("tok-demo")));
        QCOMPARE(services().webSocket.status(), ConnectionStatus::connected);
    }

    // The window and the panel go before the services they use, and the services before the back
    // end.
    void cleanup() {
        _window.reset();
        _services.reset();
        _backend.reset();
    }

    void loadsTheListsAndAsksTheLinkWhoIsOnline() {
        openReady();
        // Exactly one question, naming the friends in the order the back end listed them.
        QCOMPARE(_backend->receivedMessages().filter(QStringLiteral("verifyUsers")),
                 QStringList{
                     QStringLiteral(R"({"action":"verifyUsers","usernames":["aurora","kaiser","luna_x","vortex"]})")});
        QCOMPARE(rows(QStringLiteral("received")), (QStringList{QStringLiteral("nyx"), QStringLiteral("raptor")}));
        QCOMPARE(rows(QStringLiteral("sent")), QStringList{QStringLiteral("zephyr")});
        // Available friends first, in reply order, then those in a battle, then the absent.
        QCOMPARE(rows(QStringLiteral("friend")), (QStringList{QStringLiteral("aurora"), QStringLiteral("vortex"),
                                                              QStringLiteral("kaiser"), QStringLiteral("luna_x")}));
        // Two received requests plus one sent.
        QCOMPARE(badge(QStringLiteral("Pedidos de Amizade")), QStringLiteral("3"));
        // Aurora, vortex and kaiser are online, a friend in a battle included; luna_x alone is
        // offline and "stranger" is not counted.
        QCOMPARE(badge(QStringLiteral("Amigos Online")), QStringLiteral("3"));
        QCOMPARE(badge(QStringLiteral("Amigos Offline")), QStringLiteral("1"));
        // The calendar day in UTC when the time carries a zone, whatever the machine's zone.
        QCOMPARE(subtitle(QStringLiteral("received:nyx")), QStringLiteral("Recebida em 11/12/2026"));
        QCOMPARE(subtitle(QStringLiteral("sent:zephyr")), QStringLiteral("Enviada em 13/12/2026"));
        // The buttons' tooltips are read from the list's zones rather than from widgets.
        QCOMPARE(button(QStringLiteral("received:nyx"), "acceptButton").toolTip, QStringLiteral("Aceitar"));
        QCOMPARE(button(QStringLiteral("received:nyx"), "refuseButton").toolTip, QStringLiteral("Recusar"));
        QCOMPARE(button(QStringLiteral("sent:zephyr"), "cancelButton").toolTip, QStringLiteral("Cancelar solicitação"));
        QCOMPARE(button(QStringLiteral("friend:luna_x"), "removeButton").toolTip, QStringLiteral("Remover amizade"));
    }

    void statusesComeFromTheAnswer_data() {
        QTest::addColumn<QByteArray>("logged");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<QString>("tip");
        QTest::addColumn<bool>("canBattle");
        QTest::addColumn<int>("online");
        // The answer names someone else, so ana is absent.
        QTest::newRow("absent") << QByteArray(R"([{"username":"outra","is_in_match":false}])")
                                << QStringLiteral("Ausente") << QStringLiteral("Amigo offline") << false << 0;
        QTest::newRow("available") << QByteArray(R"([{"username":"ana","is_in_match":false}])")
                                   << QStringLiteral("Disponível") << QStringLiteral("Batalhar") << true << 1;
        QTest::newRow("in a battle") << QByteArray(R"([{"username":"ana","is_in_match":true}])")
                                     << QStringLiteral("Em batalha") << QStringLiteral("Amigo já está em batalha")
                                     << false << 1;
        // Ana appears twice, and the first entry decides her status.
        QTest::newRow("first entry counts")
            << QByteArray(R"([{"username":"ana","is_in_match":true},{"username":"ana","is_in_match":false}])")
            << QStringLiteral("Em batalha") << QStringLiteral("Amigo já está em batalha") << false << 1;
    }
    void statusesComeFromTheAnswer() {
        QFETCH(QByteArray, logged);
        QFETCH(QString, subtitle);
        QFETCH(QString, tip);
        QFETCH(bool, canBattle);
        QFETCH(int, online);
        // A single friend, ana, so the online and offline badges always sum to 1.
        _friends = Json::array({friendJson(5, "ana")});
        _logged = Json::parse(logged.toStdString());
        openReady();
        QTRY_COMPARE(this->subtitle(QStringLiteral("friend:ana")), subtitle);
        const ListZone battle = button(QStringLiteral("friend:ana"), "battleButton");
        QCOMPARE(battle.toolTip, tip);
        QCOMPARE(battle.enabled, canBattle);
        QCOMPARE(badge(QStringLiteral("Amigos Online")), QString::number(online));
        QCOMPARE(badge(QStringLiteral("Amigos Offline")), QString::number(1 - online));
    }

    // A frame the panel cannot read is dropped; the subscription takes the next answer, and only
    // that one.
    void unreadableAnswersAreDropped_data() {
        QTest::addColumn<QString>("frame");
        // Plain text that is not JSON.
        QTest::newRow("not JSON") << QStringLiteral("onlineUsers");
        // A top-level array instead of an object.
        QTest::newRow("a list") << QStringLiteral(R"([{"event":"onlineUsers"}])");
        // "logged_users" is an object instead of a list.
        QTest::newRow("users not a list") << onlineUsers(Json::object());
        // A user given as a string instead of an object.
        QTest::newRow("a user not an object") << onlineUsers(Json::array({"ana"}));
        QTest::newRow("no is_in_match") << onlineUsers(Json::array({{{"username", "ana"}}}));
        QTest::newRow("is_in_match not a bool")
            << onlineUsers(Json::array({{{"username", "ana"}, {"is_in_match", 1}}}));
        // A different event, with its own fields.
        QTest::newRow("another event") << QStringLiteral(R"({"event":"onUpdatePlatform","online_users":3})");
    }
    void unreadableAnswersAreDropped() {
        QFETCH(QString, frame);
        _friends = Json::array({friendJson(5, "ana")});
        // No automatic answer, so the test orders the frames itself.
        _logged.reset();
        openReady();
        // Waits until the question has gone out, so the frames that follow arrive as answers to
        // it.
        QTRY_COMPARE(verifyQuestions(), 1);
        _backend->sendFrame(frame);
        // A good answer after the bad frame shows that the subscription survived the frame it
        // dropped.
        _backend->sendFrame(onlineUsers(Json::array({{{"username", "ana"}, {"is_in_match", false}}})));
        QTRY_COMPARE(subtitle(QStringLiteral("friend:ana")), QStringLiteral("Disponível"));
        // A later answer, then a sentinel: once the sentinel is in, the panel has had the answer.
        QObject probe;
        bool sentinel = false;
        services().webSocket.listen(&probe,
                                    [&sentinel](const QString& text) { sentinel |= text.contains("sentinel"); });
        // An empty list would make ana absent if the panel took it.
        _backend->sendFrame(onlineUsers(Json::array()));
        _backend->sendFrame(QStringLiteral(R"({"event":"sentinel"})"));
        QTRY_VERIFY(sentinel);
        // Ana is still available: the answer after the first one was not applied.
        QCOMPARE(subtitle(QStringLiteral("friend:ana")), QStringLiteral("Disponível"));
    }

    // While the link is down the question waits in its queue and both friend counts read 0.
    void aDownLinkShowsNoFriendsUntilItAnswers() {
        // The link is down before the panel opens and asks its question.
        services().webSocket.disconnect();
        open();
        QTRY_VERIFY(!_drawer->isLoading());
        QCOMPARE(badge(QStringLiteral("Amigos Online")), QStringLiteral("0"));
        QCOMPARE(badge(QStringLiteral("Amigos Offline")), QStringLiteral("0"));
        QCOMPARE(badge(QStringLiteral("Pedidos de Amizade")), QStringLiteral("3"));
        // The one question waits in the link's queue.
        QCOMPARE(services().webSocket.pendingCount(), 1);
        // Reconnecting sends the queued question, and the scripted back end answers it.
        testing::waitFor(services().webSocket.connect());
        QTRY_COMPARE(badge(QStringLiteral("Amigos Online")), QStringLiteral("3"));
        QCOMPARE(badge(QStringLiteral("Amigos Offline")), QStringLiteral("1"));
    }

    void aFailedLoadShowsItsToastAndTheRetry_data() {
        QTest::addColumn<QString>("type");  // which list fails: "friends", "received", "sent"
        QTest::addColumn<QString>("toast");
        QTest::newRow("friends") << QStringLiteral("friends") << QStringLiteral("Erro ao carregar amigos");
        QTest::newRow("received") << QStringLiteral("received")
                                  << QStringLiteral("Erro ao buscar solicitações recebidas");
        QTest::newRow("sent") << QStringLiteral("sent") << QStringLiteral("Erro ao buscar solicitações enviadas");
    }
    void aFailedLoadShowsItsToastAndTheRetry() {
        QFETCH(QString, type);
        QFETCH(QString, toast);
        // Shared with the route, so turning it off here lets the retry succeed.
        auto failing = std::make_shared<bool>(true);
        // Either the friends route fails, or the request route fails only for the list type under
        // test and answers the other type normally.
        if (type == QLatin1String("friends"))
            _backend->on(QStringLiteral("GET"), QStringLiteral("/api/v1/friends/"),
                         [this, failing](const RecordedRequest&) {
                             return *failing ? FakeReply::json({{"detail", "Fora do ar."}}, 503)
                                             : FakeReply::json({{"results", _friends}});
                         });
        else
            _backend->on(QStringLiteral("GET"), QStringLiteral("/api/v1/friend-request/"),
                         [this, failing, type](const RecordedRequest& request) {
                             const QString asked = request.query.queryItemValue(QStringLiteral("type"));
                             if (*failing && asked == type)
                                 return FakeReply::json({{"detail", "Fora do ar."}}, 503);
                             return FakeReply::json(asked == QLatin1String("sent") ? _sent : _received);
                         });
        open();
        // The panel shows one error text whichever list failed, while the toast names the list
        // that did.
        QTRY_COMPARE(_drawer->errorText(), QStringLiteral("Erro ao carregar dados de amigos."));
        QTRY_VERIFY(!_drawer->isLoading());
        QCOMPARE(_drawer->findChild<QLabel*>(QStringLiteral("loadFailure"))->text(),
                 QStringLiteral("Erro ao carregar dados de amigos."));
        QVERIFY(_drawer->findChild<QLabel*>(QStringLiteral("loadFailure"))->isVisibleTo(_drawer));
        QCOMPARE(toasts().size(), 1);
        QCOMPARE(toasts().first().title, toast);
        QCOMPARE(toasts().first().background, feedback_colors::error);

        *failing = false;
        // The retry loads every list again.
        click(_drawer->findChild<VantorAuraElevatedButton*>(QStringLiteral("retryButton")));
        QTRY_VERIFY(!_drawer->errorText() && !_drawer->isLoading());
        // Four friends back means the friends list and its statuses are in again.
        QTRY_COMPARE(_drawer->friends().size(), std::size_t(4));
        QCOMPARE(rows(QStringLiteral("received")).size(), 2);
    }

    // A friend without a username is not a refusal: no toast, the panel's failure text.
    void aFriendWithoutUsernameFailsTheLoad() {
        // The second friend's username is null.
        _friends = Json::array({friendJson(1, "aurora"), {{"id", 2}, {"friend", nullptr}}});
        open();
        QTRY_COMPARE(_drawer->errorText(), QStringLiteral("Erro ao carregar dados de amigos."));
        // Unlike a 503, the malformed entry raises no toast.
        QVERIFY(toasts().isEmpty());
        // With the load failed, no question goes to the link.
        QCOMPARE(verifyQuestions(), 0);
    }

    void aBlankUsernameSendsNothing() {
        openReady();
        // A name of spaces only counts as blank.
        _drawer->usernameField()->setText(QStringLiteral("   "));
        click(_drawer->addButton());
        QCOMPARE(requestsUnderWay(QStringLiteral("/friend-request/")), 0);
        QCOMPARE(requestsTo("POST", QStringLiteral("/api/v1/friend-request/")), 0);
        QVERIFY(!_drawer->isAdding());
    }

    void addingAFriendSendsTheRequestAndReloadsTheSentList() {
        // The new request is appended to _sent, so the sent list's reload returns it.
        _backend->on(QStringLiteral("POST"), QStringLiteral("/api/v1/friend-request/"), [this](const RecordedRequest&) {
            const Json made = requestJson(42, "demo", "nova", "2026-12-14T12:00:00Z");
            _sent.push_back(made);
            return FakeReply::json(made, 201);
        });
        openReady();
        // The surrounding spaces are trimmed: the recorded body asks for "nova".
        _drawer->usernameField()->setText(QStringLiteral("  nova "));
        click(_drawer->addButton());
        QTRY_COMPARE(rows(QStringLiteral("sent")), (QStringList{QStringLiteral("zephyr"), QStringLiteral("nova")}));
        QTRY_VERIFY(!_drawer->isAdding());
        QVERIFY(
            _backend->requestsTo(QStringLiteral("POST"), QStringLiteral("/api/v1/friend-request/")).first().json() ==
            Json({{"to", "nova"}}));
        // The field is cleared once the request is taken.
        QCOMPARE(_drawer->usernameField()->text(), QString());
        QCOMPARE(toasts().size(), 1);
        QCOMPARE(toasts().first().title, QStringLiteral("Solicitação enviada"));
        QCOMPARE(toasts().first().description, QStringLiteral("Você enviou uma solicitação de amizade para nova."));
        QCOMPARE(toasts().first().background, feedback_colors::neutral);
        // Two received plus two sent.
        QCOMPARE(badge(QStringLiteral("Pedidos de Amizade")), QStringLiteral("4"));
    }

    // The demo back end dates a request by its own clock: one sent today reads today's date.
    void theDemoBackEndDatesARequestSentToday() {
        // Static: the back end may read it until the end of the test's clean-up.
        static ManualClock today(*DateTime::parse(u"2027-03-05T15:30:00Z"));
        // The demo routes date a new request by this fixed clock.
        _backend->setClock(&today);
        // A demo account "nova", whose friend routes replace the scripted ones.
        auto accounts = std::make_shared<DemoAccounts>();
        const DemoAccounts::Entry& me = accounts->add({{"id", 1001}, {"username", "nova"}}, QStringLiteral("senha"));
        installDemoFriendsRoutes(*_backend, accounts);
        // The session switches to nova with the token the demo accounts issued, so the demo back
        // end knows who calls.
        testing::waitFor(services().session.setUser(
            Account::fromJson({{"id", 1001}, {"username", "nova"}, {"token", me.token.toStdString()}})));
        // No automatic answer; openReady then waits only for the loads.
        _logged.reset();
        openReady();
        QVERIFY(rows(QStringLiteral("sent")).isEmpty());
        _drawer->usernameField()->setText(QStringLiteral("zephyr"));
        click(_drawer->addButton());
        QTRY_COMPARE(rows(QStringLiteral("sent")), QStringList{QStringLiteral("zephyr")});
        // The subtitle carries the day of the fixed clock.
        QCOMPARE(subtitle(QStringLiteral("sent:zephyr")), QStringLiteral("Enviada em 05/03/2027"));
    }

    // The toast's sentence reads in its own order whatever the name typed holds.
    void theSentToastReadsAsTyped_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shown");
        // Markup-like text stays as its characters, while the right-to-left override is removed
        // from the sentence.
        QTest::newRow("an override") << QStringLiteral("<img src=x>.\u202Eevil_\U0001F600ana") << QStringLiteral("<img src=x>.evil_\U0001F600ana");
        QTest::newRow("marks and isolates")
            << QStringLiteral("\u200Fa\u200Eb\u061Cc\u2067d\u2069\u202Be\u202C") << "abcde";
    }
    void theSentToastReadsAsTyped() {
        QFETCH(QString, name);
        QFETCH(QString, shown);
        _backend->on(QStringLiteral("POST"), QStringLiteral("/api/v1/friend-request/"), [this](const RecordedRequest& request) {
            // The route echoes the posted name into the request it makes.
            const Json made = requestJson(42, "demo", request.json()["to"].get<std::string>().c_str(), "2026-12-14T12:00:00Z");
            _sent.push_back(made);
            return FakeReply::json(made, 201);
        });
        openReady();
        _drawer->usernameField()->setText(name);
        click(_drawer->addButton());
        QTRY_COMPARE(toasts().size(), 1);
        QCOMPARE(toasts().first().description, "Você enviou uma solicitação de amizade para " + shown + ".");
    }

    void aRefusedRequestShowsTheDetail_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("description");
        QTest::newRow("with detail") << QByteArray(R"({"detail":"Vocês já são amigos."})")
                                     << QStringLiteral("Vocês já são amigos.");
        // Field errors with no "detail" fall back to the generic "Erro".
        QTest::newRow("without") << QByteArray(R"({"to":["Usuário não encontrado."]})") << QStringLiteral("Erro");
    }
    void aRefusedRequestShowsTheDetail() {
        QFETCH(QByteArray, body);
        QFETCH(QString, description);
        _backend->on(QStringLiteral("POST"), QStringLiteral("/api/v1/friend-request/"),
                     [body](const RecordedRequest&) { return FakeReply::text(body, 400, "application/json"); });
        openReady();
        _drawer->usernameField()->setText(QStringLiteral("aurora"));
        click(_drawer->addButton());
        QTRY_COMPARE(toasts().size(), 1);
        QTRY_VERIFY(!_drawer->isAdding());
        QCOMPARE(toasts().first().title, QStringLiteral("Erro"));
        QCOMPARE(toasts().first().description, description);
        QCOMPARE(toasts().first().background, feedback_colors::error);
        // A refusal keeps the typed name, and the add button works again.
        QCOMPARE(_drawer->usernameField()->text(), QStringLiteral("aurora"));
        QVERIFY(_drawer->addButton()->isEnabled());
    }

    void rowActions_data() {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<QStringList>("reloads");  // "friends", "received", "sent"
        // The refusal toast's colour depends on the action: softError for accept and cancel, error
        // for refuse and remove.
        QTest::addColumn<QColor>("errorColor");
        // Accepting reloads the received requests and the friends; refusing reloads only the
        // received requests.
        QTest::newRow("accept") << "received:nyx"
                                << "acceptButton"
                                << "PATCH"
                                << "/api/v1/friend-request/31/" << QByteArray(R"({"accepted":true})")
                                << "Solicitação aceita" << QStringList{"received", "friends"}
                                << feedback_colors::softError;
        QTest::newRow("refuse") << "received:nyx"
                                << "refuseButton"
                                << "PATCH"
                                << "/api/v1/friend-request/31/" << QByteArray(R"({"accepted":false})")
                                << "Solicitação recusada" << QStringList{"received"} << feedback_colors::error;
        // Cancelling shows no toast on success.
        QTest::newRow("cancel") << "sent:zephyr"
                                << "cancelButton"
                                << "DELETE"
                                << "/api/v1/friend-request/41/" << QByteArray() << QString() << QStringList{"sent"}
                                << feedback_colors::softError;
        // A friendship is removed by the friend's username, not by an id.
        QTest::newRow("remove") << "friend:luna_x"
                                << "removeButton"
                                << "DELETE"
                                << "/api/v1/friends/luna_x/" << QByteArray() << "Amizade removida"
                                << QStringList{"friends"} << feedback_colors::error;
    }
    void rowActions() {
        QFETCH(QString, row);
        QFETCH(QString, control);
        QFETCH(QString, method);
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(QString, toast);
        QFETCH(QStringList, reloads);
        QFETCH(QColor, errorColor);
        // Shared with the route: 200 for the first press, then 403 for the second.
        auto status = std::make_shared<int>(200);
        // Every success answers with the same request object, whichever action was taken.
        _backend->on(method, path, [status](const RecordedRequest&) {
            if (*status != 200)
                return FakeReply::json({{"detail", "Não."}}, *status);
            return FakeReply::json(requestJson(31, "nyx", "demo", "2026-12-10T23:15:00Z"));
        });
        openReady();
        // The counts before the press, so that only the action's own reloads are compared.
        const int friendsBefore = requestsTo("GET", QStringLiteral("/api/v1/friends/"));
        const int requestsBefore = requestsTo("GET", QStringLiteral("/api/v1/friend-request/"));
        const int questionsBefore = verifyQuestions();
        QVERIFY(press(row, control.toLatin1().constData()));
        // An empty set of busy ids means the action has ended.
        QTRY_VERIFY(_drawer->busyIds().isEmpty());
        QTRY_COMPARE(requestsTo(method.toLatin1().constData(), path), 1);
        const RecordedRequest sent = _backend->requestsTo(method, path).first();
        if (!body.isEmpty())
            QVERIFY(sent.json() == Json::parse(body.toStdString()));
        // On success there is a neutral toast, or none at all for a cancel.
        QCOMPARE(toastTitles(), toast.isEmpty() ? QStringList() : QStringList{toast});
        if (!toast.isEmpty())
            QCOMPARE(toasts().first().background, feedback_colors::neutral);
        // Each reload asks again: the friends with a new question to the link, which the back end
        // has once the link has carried what was written before the action ended.
        flushLink();
        QCOMPARE(requestsTo("GET", QStringLiteral("/api/v1/friends/")) - friendsBefore,
                 int(reloads.contains("friends")));
        QCOMPARE(verifyQuestions() - questionsBefore, int(reloads.contains("friends")));
        QCOMPARE(requestsTo("GET", QStringLiteral("/api/v1/friend-request/")) - requestsBefore,
                 int(reloads.contains("received")) + int(reloads.contains("sent")));

        // A refusal: a toast of the error's text in the action's colour, every list as it was.
        *status = 403;
        // New rows show in a later turn of the event loop.
        QTRY_COMPARE(rows(QStringLiteral("received")).size(), int(_received.size()));
        QTRY_COMPARE(rows(QStringLiteral("friend")).size(), int(_friends.size()));
        const QStringList received = rows(QStringLiteral("received"));
        const QStringList friends = rows(QStringLiteral("friend"));
        // The GETs of both lists before the refused press.
        const int after = requestsTo("GET", QStringLiteral("/api/v1/friend-request/")) +
                          requestsTo("GET", QStringLiteral("/api/v1/friends/"));
        // Waits for the row to show its button again after the reload.
        QTRY_VERIFY(hasButton(row, control.toLatin1().constData()));
        QVERIFY(press(row, control.toLatin1().constData()));
        // One toast more than before: the refusal's.
        QTRY_COMPARE(toasts().size(), toast.isEmpty() ? 1 : 2);
        QTRY_VERIFY(_drawer->busyIds().isEmpty());
        // A 403 is worded as missing permission.
        QCOMPARE(toasts().last().title, QStringLiteral("Você não tem permissão para esta ação"));
        QCOMPARE(toasts().last().background, errorColor);
        // A refusal reloads nothing.
        QCOMPARE(requestsTo("GET", QStringLiteral("/api/v1/friend-request/")) +
                     requestsTo("GET", QStringLiteral("/api/v1/friends/")),
                 after);
        QCOMPARE(rows(QStringLiteral("received")), received);
        QCOMPARE(rows(QStringLiteral("friend")), friends);
    }

    // A long name is cut short before the row's buttons, in a request as in a friend's row.
    void longNamesStopBeforeTheButtons() {
        // The same long name is used for a friend and for a received request.
        _friends = Json::array({friendJson(5, kLongName.toUtf8().constData())});
        _received = Json::array({requestJson(31, kLongName.toUtf8().constData(), "demo", "2026-12-10T23:15:00Z")});
        _logged = Json::array({{{"username", kLongName.toStdString()}, {"is_in_match", false}}});
        openReady();
        for (const auto& [name, button] : {std::pair{QStringLiteral("friend:") + kLongName, "battleButton"},
                                           std::pair{QStringLiteral("received:") + kLongName, "acceptButton"}}) {
            const int found = row(name);
            QVERIFY2(found >= 0, qPrintable(name));
            // Returns a description of any problem, empty when the name is cut to its column.
            const QString problem = cutToItsColumn(list(), found, kLongName);
            QVERIFY2(problem.isEmpty(), qPrintable(problem));
            const DrawnText drawn = drawnText(*recordRow(list(), found), kLongName);
            // The drawn name ends before the button: the battle button on a friend's row, the
            // accept button on a request's row.
            QVERIFY(drawn.box.right() <= this->button(name, button).rect.left());
        }
    }

    // Another player's name written as markup is drawn as the characters it is made of, and
    // nothing it names is fetched.
    void aMarkupNameIsDrawnAsWritten() {
        MarkupProbe probe;
        // The name comes from the probe, which then counts the requests made for what the name
        // refers to.
        const QByteArray name = probe.name().toUtf8();
        _friends = Json::array({friendJson(5, name.constData())});
        _logged = Json::array({{{"username", name.toStdString()}, {"is_in_match", false}}});
        openReady();
        const int found = row(QStringLiteral("friend:") + probe.name());
        QVERIFY(found >= 0);
        // grab() paints the list now, so the name has been drawn before it is checked.
        list()->grab();
        const QString problem = drawnAsWritten(list(), found, probe.name());
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        // Lets any fetch the paint started begin before the count is read.
        QCoreApplication::processEvents();
        QCOMPARE(probe.requests(), 0);
    }

    // Requests and friendships share one set of busy ids: the same id is busy on both rows.
    void aBusyIdShowsTheSpinnerOnEveryRowWithIt() {
        // The friendship has id 31, the same id as nyx's request.
        _friends = Json::array({friendJson(31, "ana")});
        _logged = Json::array({{{"username", "ana"}, {"is_in_match", false}}});
        auto stream = std::make_shared<FakeStream>();
        const QByteArray body =
            QByteArray::fromStdString(requestJson(31, "nyx", "demo", "2026-12-10T23:15:00Z").dump());
        // The accept's answer is held, so the id stays busy until the test releases it.
        _backend->on(QStringLiteral("PATCH"), QStringLiteral("/api/v1/friend-request/:id/"),
                     [stream, body](const RecordedRequest&) { return held(stream, body); });
        openReady();
        QVERIFY(press(QStringLiteral("received:nyx"), "acceptButton"));
        QTRY_VERIFY(busy(QStringLiteral("received:nyx")));
        // The friend row with the same id shows the spinner as well, while raptor's request, id
        // 32, does not.
        QVERIFY(busy(QStringLiteral("friend:ana")));
        QVERIFY(!busy(QStringLiteral("received:raptor")));
        QTRY_COMPARE(requestsTo("PATCH", QStringLiteral("/api/v1/friend-request/31/")), 1);
        // Releasing the answer ends the action and empties the busy set.
        stream->write(body);
        QTRY_VERIFY(_drawer->busyIds().isEmpty());
        QTRY_VERIFY(!busy(QStringLiteral("friend:ana")));
    }

    // Each of the panel's requests, pressed twice while its first answer is held: one request, and
    // the panel ready again once the answer is in.
    void aDoubleClickActsOnce_data() {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("gap");
        struct Press {
            const char* name;
            const char* row;
            const char* control;
            const char* method;
            const char* path;
        };
        // Every action the panel can send, each with the path its request goes to.
        const Press presses[] = {
            {"accept", "received:nyx", "acceptButton", "PATCH", "/api/v1/friend-request/31/"},
            {"refuse", "received:nyx", "refuseButton", "PATCH", "/api/v1/friend-request/31/"},
            {"cancel", "sent:zephyr", "cancelButton", "DELETE", "/api/v1/friend-request/41/"},
            {"remove", "friend:luna_x", "removeButton", "DELETE", "/api/v1/friends/luna_x/"},
            // No row: the username field and its button.
            {"send", "", "addButton", "POST", "/api/v1/friend-request/"},
        };
        // Each action is paired with each gap in kDoubleClickGaps.
        for (const Press& press : presses)
            for (const std::chrono::milliseconds gap : kDoubleClickGaps)
                QTest::addRow("%s, %d ms", press.name, int(gap.count()))
                    << press.row << press.control << press.method << press.path << int(gap.count());
    }
    void aDoubleClickActsOnce() {
        QFETCH(QString, row);
        QFETCH(QString, control);
        QFETCH(QString, method);
        QFETCH(QString, path);
        QFETCH(int, gap);
        auto stream = std::make_shared<FakeStream>();
        const QByteArray body =
            QByteArray::fromStdString(requestJson(31, "nyx", "demo", "2026-12-10T23:15:00Z").dump());
        // The first answer is held, so the second press comes while the first request is pending.
        _backend->on(method, path, [stream, body](const RecordedRequest&) { return held(stream, body); });
        openReady();
        // The send action has no row: it fills the field and clicks the add button.
        const auto pressOnce = [&] {
            if (row.isEmpty()) {
                _drawer->usernameField()->setText(QStringLiteral("nova"));
                click(_drawer->addButton());
            } else {
                press(row, control.toLatin1().constData());
            }
        };
        pressTwice(pressOnce, std::chrono::milliseconds(gap));
        // One request reaches the back end.
        QTRY_COMPARE(requestsTo(method.toLatin1().constData(), path), 1);
        stream->write(body);
        QTRY_VERIFY(_drawer->busyIds().isEmpty() && !_drawer->isAdding());
        // Nothing is left in flight, so the count below rules out a second request sent after the
        // first answer.
        QTRY_COMPARE(requestsUnderWay(), 0);
        QCOMPARE(requestsTo(method.toLatin1().constData(), path), 1);
    }

    // The invitation goes with the current game (empty when none), the panel closes and the
    // battle page opens for a private battle.
    void challengingAnAvailableFriend_data() {
        QTest::addColumn<QString>("game");
        QTest::newRow("no game") << QString();
        QTest::newRow("Counter-Strike 2") << QStringLiteral("COUNTER_STRIKE");
    }
    void challengingAnAvailableFriend() {
        QFETCH(QString, game);
        // The game that goes with the invitation; empty when none is chosen.
        services().settings.currentGame = game;
        // The route for the demo user's own account gets an answer.
        _backend->onJson(QStringLiteral("GET"), QStringLiteral("/api/v1/accounts/1/"),
                         {{"id", 1}, {"username", "demo"}});
        // Stays empty unless the battle page is built, and then records whether the battle is
        // private.
        auto privateBattle = std::make_shared<std::optional<bool>>();
        // The battle page becomes a plain label, so the test can see the route's arguments.
        services().router.setPageBuilder(BattleRoute::kName, [privateBattle](const RouteData& data) {
            const auto* args = data.argsAs<BattleRouteArgs>();
            *privateBattle = args != nullptr && args->privateBattle;
            return new QLabel(QStringLiteral("batalha"));
        });
        // The lobby is opened under the dashboard first, so the layer gets the dashboard's child
        // router.
        testing::waitFor(services().router.navigate(QStringLiteral("/dashboard/lobby")));
        StackRouter* dashboard = services().router.activeChild();
        QVERIFY(dashboard != nullptr);
        _window = std::make_unique<QWidget>();
        _window->show();
        // The layer is parented to the window, and the helpers work on its panel.
        QPointer<FriendListLayer> layer = new FriendListLayer(services(), *dashboard, _window.get());
        _drawer = layer->drawer();
        // The dialog runs detached, and its result is ignored.
        runDetached(_window.get(), services().router.pushDialog(layer), [](const std::optional<QVariant>&) {});
        QTRY_COMPARE(_drawer->friends().size(), std::size_t(4));
        QVERIFY(press(QStringLiteral("friend:aurora"), "battleButton"));
        QTRY_COMPARE(services().router.currentPath(), QStringLiteral("/dashboard/battle"));
        QCOMPARE(*privateBattle, std::optional<bool>(true));
        QTRY_VERIFY(layer.isNull());
        // The invitation frame, with an empty game string when none is set.
        const QString invite = QString::fromStdString(
            Json({{"action", "invite"}, {"username", "aurora"}, {"game", game.toStdString()}}).dump());
        QTRY_VERIFY(_backend->receivedMessages().contains(invite));
    }

    // The layer raises the panel from the bottom edge at the left, its handle on top; a click
    // beside it closes both.
    void theLayerClosesOnItsBarrier() {
        _window = std::make_unique<QWidget>();
        _window->resize(1280, 768);
        _window->show();
        QPointer<FriendListLayer> layer = new FriendListLayer(services(), services().router, _window.get());
        _drawer = layer->drawer();
        runDetached(_window.get(), services().router.pushDialog(layer), [](const std::optional<QVariant>&) {});
        // As the router's view shows a layer: over the whole window.
        layer->setGeometry(_window->rect());
        layer->show();
        QTRY_VERIFY(!_drawer->isLoading());
        // The panel is 420×620 at x 32, with its bottom on the window's bottom edge at 768.
        QCOMPARE(_drawer->geometry(), QRect(32, 768 - 620, 420, 620));
        auto* handle = new QWidget;
        handle->setFixedSize(180, 40);
        layer->setHandle(handle);
        // The handle sits right on top of the panel: 768 − 620 − 40 = 108.
        QCOMPARE(handle->geometry(), QRect(32, 768 - 620 - 40, 180, 40));
        // Clicks on the panel and on its handle leave the layer open.
        QTest::mouseClick(_drawer, Qt::LeftButton, {}, QPoint(200, 500));
        QTest::mouseClick(handle, Qt::LeftButton, {}, QPoint(20, 20));
        QVERIFY(!layer.isNull());
        // A click to the right of the panel, on the barrier, closes the layer and the panel with
        // it.
        QTest::mouseClick(layer, Qt::LeftButton, {}, QPoint(900, 300));
        QTRY_VERIFY(layer.isNull());
    }

    // A panel closed before the friends arrive neither asks the link nor listens to it.
    void aPanelClosedBeforeTheFriendsArriveAsksNothing() {
        auto stream = std::make_shared<FakeStream>();
        const QByteArray body = QByteArray::fromStdString(Json({{"results", _friends}}).dump());
        // The friends' answer is held, so the panel can be deleted before it arrives.
        _backend->on(QStringLiteral("GET"), QStringLiteral("/api/v1/friends/"),
                     [stream, body](const RecordedRequest&) { return held(stream, body); });
        open();
        // Waits for the request, so the panel is deleted while it waits.
        QTRY_COMPARE(requestsTo("GET", QStringLiteral("/api/v1/friends/")), 1);
        delete _drawer.data();
        // The answer arrives after the panel is gone.
        stream->write(body);
        // A second listener sees the sentinel, which shows that the link has delivered the frames
        // sent before it.
        QObject probe;
        bool sentinel = false;
        services().webSocket.listen(&probe,
                                    [&sentinel](const QString& text) { sentinel |= text.contains("sentinel"); });
        _backend->sendFrame(QStringLiteral(R"({"event":"sentinel"})"));
        QTRY_VERIFY(sentinel);
        // The friends' reply handled, then a frame of ours after whatever it made the panel send: the
        // link keeps its frames in order, so a question from the panel would have come before it.
        QTRY_COMPARE(requestsUnderWay(QStringLiteral("/friends/")), 0);
        services().webSocket.sendMessage(QStringLiteral(R"({"event":"probe"})"));
        QTRY_VERIFY(_backend->receivedMessages().contains(QStringLiteral(R"({"event":"probe"})")));
        // The deleted panel asked no question and raised no toast.
        QCOMPARE(verifyQuestions(), 0);
        QVERIFY(toasts().isEmpty());
    }

    // Closed after asking, before the answer: the answer finds nobody and changes nothing.
    void anAnswerAfterThePanelClosedChangesNothing() {
        // No automatic answer, so the test sends the answer itself after closing.
        _logged.reset();
        openReady();
        // Waits for the question to go out before the panel is deleted.
        QTRY_COMPARE(verifyQuestions(), 1);
        delete _drawer.data();
        // An answer arrives for the panel that asked it, now deleted.
        _backend->sendFrame(onlineUsers(Json::array({{{"username", "aurora"}, {"is_in_match", false}}})));
        QObject probe;
        bool sentinel = false;
        services().webSocket.listen(&probe,
                                    [&sentinel](const QString& text) { sentinel |= text.contains("sentinel"); });
        _backend->sendFrame(QStringLiteral(R"({"event":"sentinel"})"));
        // The sentinel arrives after the answer, so the answer has reached the link's listeners
        // with the panel gone.
        QTRY_VERIFY(sentinel);
    }
};

// Builds the application and runs each private slot, with init and cleanup around every test.
QTEST_MAIN(FriendListDrawerTest)
#include "tst_friend_list_drawer.moc"
