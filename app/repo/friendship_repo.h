#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <qcoro6/qcoro/qcorotask.h>

#include <vector>

namespace kestrova {

class ApiClientFactory;
class Friendship;
class FriendshipRequest;

// The friends and friend-request resources of the back end. Failures of the request arrive as
// CustomApiError; only the request lists show the client's own error snack bar, and only with
// `withInterceptors`: the friends panel reports its failures itself. A username or id that would
// not name one resource (empty, or "." and "..") is refused with std::invalid_argument before any
// request goes out.
class FriendshipRepository {
public:
    FriendshipRepository(ApiClientFactory& api, QPointer<QObject> context, bool withInterceptors);

    // The first page of the player's friends; the status each one carries is the back end's.
    QCoro::Task<std::vector<Friendship>> getFriends();
    QCoro::Task<> removeFriend(QString username);
    // The requests the player sent (`sent`) or received.
    QCoro::Task<std::vector<FriendshipRequest>> getRequests(bool sent);
    QCoro::Task<FriendshipRequest> sendRequest(QString username);
    QCoro::Task<FriendshipRequest> respondRequest(qint64 id, bool accepted);
    QCoro::Task<> cancelRequest(qint64 id);

private:
    ApiClientFactory& _api;
    QPointer<QObject> _context;
    bool _withInterceptors;
};

}  // namespace kestrova
