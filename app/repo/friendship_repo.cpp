#include "repo/friendship_repo.h"

#include "repo/back_end.h"
#include "core/api/path.h"
#include "models/api/friendship.h"
#include "models/api/friendship_request.h"
#include "core/decode_error.h"

#include <stdexcept>

namespace kestrova {

namespace {

// "/friends/" + the name + "/"; an empty name would address the whole list instead.
QString friendPath(const QString& username) {
    if (username.isEmpty())
        throw std::invalid_argument("A friend is addressed by a username, and this one is empty");
    return QStringLiteral("/friends/") + pathSegment(username) + QLatin1Char('/');
}

QString requestPath(qint64 id) {
    return QStringLiteral("/friend-request/") + pathSegment(id) + QLatin1Char('/');
}

const Json& objectOf(const HttpResponse& reply, const char* what) {
    if (!reply.isJson || !reply.data.is_object())
        throw DecodeError(DecodeError::Kind::WrongType, QStringLiteral("%1 is not a JSON object").arg(what));
    return reply.data;
}

}  // namespace

FriendshipRepository::FriendshipRepository(ApiClientFactory& api, QPointer<QObject> context, bool withInterceptors)
    : _api(api), _context(std::move(context)), _withInterceptors(withInterceptors) {}

QCoro::Task<std::vector<Friendship>> FriendshipRepository::getFriends() {
    QCoro::Task<HttpResponse> call = callBackEnd(_api, _context, false, getRequest(QStringLiteral("/friends/")));
    const HttpResponse reply = co_await std::move(call);
    const Json& page = objectOf(reply, "The friends page");
    const auto results = page.find("results");
    if (results == page.end() || !results->is_array())
        throw DecodeError(DecodeError::Kind::WrongType, QStringLiteral("The friends page has no results list"));
    co_return recordsFromJson<Friendship>(*results);
}

QCoro::Task<> FriendshipRepository::removeFriend(QString username) {
    HttpRequest request;
    request.method = "DELETE";
    request.path = friendPath(username);
    QCoro::Task<HttpResponse> call = callBackEnd(_api, _context, false, std::move(request));
    co_await std::move(call);
}

QCoro::Task<std::vector<FriendshipRequest>> FriendshipRepository::getRequests(bool sent) {
    HttpRequest request =
        getRequest(QStringLiteral("/friend-request/"),
                   queryParam(QStringLiteral("type"), sent ? QStringLiteral("sent") : QStringLiteral("received")));
    QCoro::Task<HttpResponse> call = callBackEnd(_api, _context, _withInterceptors, std::move(request));
    const HttpResponse reply = co_await std::move(call);
    co_return recordsFromJson<FriendshipRequest>(reply.isJson ? reply.data : Json());
}

QCoro::Task<FriendshipRequest> FriendshipRepository::sendRequest(QString username) {
    Json body = Json::object();
    body["to"] = username.toStdString();
    HttpRequest request = kestrova::sendRequest("POST", QStringLiteral("/friend-request/"), body);
    QCoro::Task<HttpResponse> call = callBackEnd(_api, _context, false, std::move(request));
    const HttpResponse reply = co_await std::move(call);
    co_return FriendshipRequest::fromJson(objectOf(reply, "The friend request"));
}

QCoro::Task<FriendshipRequest> FriendshipRepository::respondRequest(qint64 id, bool accepted) {
    Json body = Json::object();
    body["accepted"] = accepted;
    HttpRequest request = kestrova::sendRequest("PATCH", requestPath(id), body);
    QCoro::Task<HttpResponse> call = callBackEnd(_api, _context, false, std::move(request));
    const HttpResponse reply = co_await std::move(call);
    co_return FriendshipRequest::fromJson(objectOf(reply, "The friend request"));
}

QCoro::Task<> FriendshipRepository::cancelRequest(qint64 id) {
    HttpRequest request;
    request.method = "DELETE";
    request.path = requestPath(id);
    QCoro::Task<HttpResponse> call = callBackEnd(_api, _context, false, std::move(request));
    co_await std::move(call);
}

}  // namespace kestrova
