// The development back end's friends and friend requests, and the real-time answer to
// "verifyUsers". The demo player starts with friends in each state and requests both ways; every
// other account of the run starts with none. Names that are not accounts of the run stand for
// players elsewhere: a request to one of them is taken.
#include "demo_accounts.h"
#include "fake_backend.h"

#include <QHash>

namespace kestrova::testing {

namespace {

// A pending friend request between two usernames.
struct Request {
    std::int64_t id;
    QString from;
    QString to;
    QString createdAt;
};

// One account's friends and its pending requests in each direction.
struct Social {
    QList<QPair<std::int64_t, QString>> friends;  // id and username
    QList<Request> received;
    QList<Request> sent;
};

// One state shared by every friends route and the real-time handler. `nextId` numbers both new
// requests and new friendships; it starts at 500, above the demo player's fixed ids.
struct FriendsState {
    std::shared_ptr<DemoAccounts> accounts;
    QHash<std::int64_t, Social> byAccount;
    std::int64_t nextId = 500;
    // Who of the demo player's world is signed in, and whether in a battle.
    QList<QPair<QString, bool>> loggedUsers = {
        {QStringLiteral("aurora"), false},
        {QStringLiteral("kaiser"), true},
        {QStringLiteral("vortex"), false},
        {QStringLiteral("nyx"), false},
    };
};

// The demo player's starting world: five friends, two requests received and one sent.
Social demoSocial() {
    Social social;
    social.friends = {{11, QStringLiteral("aurora")},
                      {12, QStringLiteral("kaiser")},
                      {13, QStringLiteral("luna_x")},
                      {14, QStringLiteral("vortex")},
                      {15, QStringLiteral("ghost")}};
    social.received = {{31, QStringLiteral("nyx"), QStringLiteral("demo"), QStringLiteral("2026-12-10T22:15:00Z")},
                       {32, QStringLiteral("raptor"), QStringLiteral("demo"), QStringLiteral("2026-12-12T03:40:00Z")}};
    social.sent = {{41, QStringLiteral("demo"), QStringLiteral("zephyr"), QStringLiteral("2026-12-13T18:05:00Z")}};
    return social;
}

// A request read as "PENDING" unless the caller passes the outcome.
Json requestJson(const Request& request, const char* status = "PENDING") {
    return {{"id", request.id},
            {"from_user", request.from.toStdString()},
            {"to_user", request.to.toStdString()},
            {"status", status},
            {"created_at", request.createdAt.toStdString()}};
}

FakeReply friendsUnauthorized() {
    return FakeReply::json({{"detail", "As credenciais de autenticação não foram fornecidas."}}, 401);
}

FakeReply friendsNotFound() {
    return FakeReply::json({{"detail", "Não encontrado."}}, 404);
}

}  // namespace

void installDemoFriendsRoutes(FakeBackend& backend, std::shared_ptr<DemoAccounts> accounts) {
    auto state = std::make_shared<FriendsState>();
    state->accounts = std::move(accounts);
    // Only account 1, the demo player, gets the prefilled lists. Any other account gets empty
    // lists the first time socialOf touches it, through `operator[]`.
    state->byAccount.insert(1, demoSocial());

    // The caller's own lists, or none for a request without a session.
    const auto socialOf = [state](const RecordedRequest& request) -> std::pair<Social*, QString> {
        DemoAccounts::Entry* caller = state->accounts->byAuthorization(request);
        if (caller == nullptr)
            return {nullptr, QString()};
        const std::int64_t id = caller->account["id"].get<std::int64_t>();
        const Json& name = caller->account["username"];
        // The caller's name is empty when its "username" is not a string.
        return {&state->byAccount[id], name.is_string() ? jsonText(name) : QString()};
    };

    // Every friend is reported as "offline" with one fixed creation time. All friends are sent on
    // a single page.
    backend.on(QStringLiteral("GET"), QStringLiteral("/api/v1/friends/"), [socialOf](const RecordedRequest& request) {
        auto [social, me] = socialOf(request);
        if (social == nullptr)
            return friendsUnauthorized();
        Json results = Json::array();
        for (const auto& [id, name] : social->friends)
            results.push_back({{"id", id},
                               {"friend", name.toStdString()},
                               {"created_at", "2026-11-20T12:00:00Z"},
                               {"status", "offline"}});
        return FakeReply::json(
            {{"count", results.size()}, {"next", nullptr}, {"previous", nullptr}, {"results", results}});
    });
    backend.on(QStringLiteral("DELETE"), QStringLiteral("/api/v1/friends/:username/"),
               [socialOf](const RecordedRequest& request) {
                   auto [social, me] = socialOf(request);
                   if (social == nullptr)
                       return friendsUnauthorized();
                   const QString username = request.params.value(QStringLiteral("username"));
                   // removeIf removes every friend with that name and returns how many it removed.
                   // Any removal answers 204; none answers 404.
                   const auto removed =
                       social->friends.removeIf([&username](const auto& entry) { return entry.second == username; });
                   return removed > 0 ? FakeReply::text(QByteArray(), 204) : friendsNotFound();
               });
    backend.on(QStringLiteral("GET"), QStringLiteral("/api/v1/friend-request/"),
               [socialOf](const RecordedRequest& request) {
                   auto [social, me] = socialOf(request);
                   if (social == nullptr)
                       return friendsUnauthorized();
                   // `type=sent` lists the requests sent. Any other value, or none, lists the
                   // requests received.
                   const bool sent = request.query.queryItemValue(QStringLiteral("type")) == QLatin1String("sent");
                   Json list = Json::array();
                   for (const Request& entry : sent ? social->sent : social->received)
                       list.push_back(requestJson(entry));
                   return FakeReply::json(list);
               });
    backend.on(QStringLiteral("POST"), QStringLiteral("/api/v1/friend-request/"),
               [socialOf, state, &backend](const RecordedRequest& request) {
                   auto [social, me] = socialOf(request);
                   if (social == nullptr)
                       return friendsUnauthorized();
                   const Json body = request.json();
                   // The name is trimmed. A missing name, a non-string name or a blank name all
                   // answer 400 on the field.
                   const QString to = body.is_object() && body.contains("to") && body["to"].is_string()
                                          ? jsonText(body["to"]).trimmed()
                                          : QString();
                   if (to.isEmpty())
                       return FakeReply::json({{"to", Json::array({"Este campo é obrigatório."})}}, 400);
                   // The checks run in this order: yourself, an existing friend, then a request
                   // already sent. Requests received from that name are not checked.
                   if (to == me)
                       return FakeReply::json({{"detail", "Você não pode enviar uma solicitação para si mesmo."}}, 400);
                   for (const auto& entry : social->friends)
                       if (entry.second == to)
                           return FakeReply::json({{"detail", "Vocês já são amigos."}}, 400);
                   for (const Request& entry : social->sent)
                       if (entry.to == to)
                           return FakeReply::json({{"detail", "Solicitação já enviada."}}, 400);
                   // The new request is appended only to the sender's sent list; no account's
                   // received list changes.
                   const Request made{state->nextId++, me, to, QString::fromStdString(backend.timestamp())};
                   social->sent.append(made);
                   return FakeReply::json(requestJson(made), 201);
               });
    // Answers only a request the caller received. The body must carry a boolean "accepted", or the
    // route answers 400.
    backend.on(QStringLiteral("PATCH"), QStringLiteral("/api/v1/friend-request/:id/"),
               [socialOf, state](const RecordedRequest& request) {
                   auto [social, me] = socialOf(request);
                   if (social == nullptr)
                       return friendsUnauthorized();
                   const Json body = request.json();
                   if (!body.is_object() || !body.contains("accepted") || !body["accepted"].is_boolean())
                       return FakeReply::json({{"accepted", Json::array({"Este campo é obrigatório."})}}, 400);
                   const std::int64_t id = request.params.value(QStringLiteral("id")).toLongLong();
                   for (int i = 0; i < social->received.size(); ++i) {
                       // A copy is taken because removeAt follows and drops the entry from the
                       // list.
                       const Request answered = social->received[i];
                       if (answered.id != id)
                           continue;
                       // The request leaves the received list whatever the answer. An accepted
                       // request also adds the sender as a friend under a fresh id.
                       social->received.removeAt(i);
                       const bool accepted = body["accepted"].get<bool>();
                       if (accepted)
                           social->friends.append({state->nextId++, answered.from});
                       return FakeReply::json(requestJson(answered, accepted ? "ACCEPTED" : "REJECTED"));
                   }
                   return friendsNotFound();
               });
    // Cancels only a request the caller sent. An id from the received list answers 404.
    backend.on(QStringLiteral("DELETE"), QStringLiteral("/api/v1/friend-request/:id/"),
               [socialOf](const RecordedRequest& request) {
                   auto [social, me] = socialOf(request);
                   if (social == nullptr)
                       return friendsUnauthorized();
                   const std::int64_t id = request.params.value(QStringLiteral("id")).toLongLong();
                   const auto removed = social->sent.removeIf([id](const Request& entry) { return entry.id == id; });
                   return removed > 0 ? FakeReply::text(QByteArray(), 204) : friendsNotFound();
               });

    // Which of the asked names are signed in: one answer per question.
    backend.onFrame([&backend, state](const QString& frame) {
        // Every frame arrives here. A frame that is not JSON, not an object, or carries another
        // "action" gets no answer.
        const std::optional<Json> message = parseJson(frame);
        if (!message || !message->is_object() || message->value("action", std::string()) != "verifyUsers")
            return;
        // Answers keep the order the names were asked in. Names that are not signed in, and
        // entries that are not strings, are skipped. Missing or non-array "usernames" still gets
        // an answer, with an empty list.
        const auto asked = message->find("usernames");
        Json logged = Json::array();
        if (asked != message->end() && asked->is_array())
            for (const Json& name : *asked)
                for (const auto& [username, inMatch] : state->loggedUsers)
                    if (name.is_string() && jsonText(name) == username)
                        logged.push_back({{"username", username.toStdString()}, {"is_in_match", inMatch}});
        const Json answer = {{"event", "onlineUsers"}, {"logged_users", logged}};
        // Exactly one frame is sent back for each "verifyUsers" frame.
        backend.sendFrame(QString::fromStdString(answer.dump()));
    });
}

}  // namespace kestrova::testing
