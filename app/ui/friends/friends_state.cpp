#include "ui/friends/friends_state.h"

#include "core/services/web_socket_manager.h"
#include "repo/api_client_factory.h"
#include "settings/global_settings.h"
#include "core/decode_error.h"
#include "core/error_sink.h"
#include "core/log.h"
#include "core/services/client_frames.h"
#include "models/online_users.h"

#include <QStringList>

#include <memory>
#include <utility>

namespace kestrova {

namespace {

// The friends as read; one without a username could not be asked about, so the list is unreadable.
QCoro::Task<std::vector<Friendship>> namedFriends(FriendshipRepository repository) {
    std::vector<Friendship> friends = co_await repository.getFriends();
    for (const Friendship& friendship : friends)
        if (!friendship.friend_())
            throw DecodeError(DecodeError::Kind::MissingKey, QStringLiteral("A friend of the list has no username"));
    co_return friends;
}

// A request that answers nothing, as a value (a task cannot carry std::monostate).
struct Answered {};

QCoro::Task<Answered> answered(QCoro::Task<> call) {
    co_await std::move(call);
    co_return Answered();
}

// Why an action's request was not done; none when it was.
template <typename T>
QCoro::Task<std::optional<Failure>> failureOf(QCoro::Task<T> call) {
    Loadable<T> reply;
    co_await reply.load(std::move(call));
    co_return reply.failure();
}

// Awaits one of several reads started together: a fault of ours is reported here, so that the
// others are still awaited and the panel leaves its spinner.
QCoro::Task<> alongside(QCoro::Task<> read, QString where) {
    try {
        co_await std::move(read);
    } catch (...) {
        reportException(std::current_exception(), where);
    }
}

// A read that ended refused or failed, as the full load's verdict counts it; a fault of ours
// counts too.
template <typename T>
std::optional<Failure> failureOfRead(const Loadable<T>& read) {
    using State = typename Loadable<T>::State;
    if (read.state() != State::refused && read.state() != State::failed)
        return std::nullopt;
    return read.failure().value_or(Failure{});
}

// An action as the log names it.
QString nameOf(FriendsState::Action action) {
    switch (action) {
        case FriendsState::Action::send:
            return QStringLiteral("send");
        case FriendsState::Action::accept:
            return QStringLiteral("accept");
        case FriendsState::Action::refuse:
            return QStringLiteral("refuse");
        case FriendsState::Action::cancel:
            return QStringLiteral("cancel");
        case FriendsState::Action::remove:
            return QStringLiteral("remove");
    }
    return QString();
}

}  // namespace

FriendsState::FriendsState(ApiClientFactory& api, WebSocketManager& link, GlobalSettings& settings,
                           QPointer<QObject> context, QObject* parent)
    : QObject(parent), _link(link), _settings(settings), _repository(api, std::move(context), false) {}

FriendsState::~FriendsState() = default;

void FriendsState::setLoading(bool loading) {
    _loading = loading;
    Q_EMIT pageChanged();
}

void FriendsState::setAdding(bool adding) {
    _adding = adding;
    Q_EMIT addingChanged();
}

void FriendsState::setBusy(qint64 id, bool busy) {
    if (busy)
        _busyIds.insert(id);
    else
        _busyIds.remove(id);
    Q_EMIT listsChanged();
}

void FriendsState::invite(const QString& username) {
    _link.sendMessage(clientFrames::invite(username, _settings.currentGame));
}

// --- reads -------------------------------------------------------------------------------------

QCoro::Task<> FriendsState::load() {
    const Liveness alive = _life.liveness();
    const quint64 mine = ++_fullLoads;
    _loadFailure.reset();
    setLoading(true);
    // All three go out at once; each list shows as soon as it is in, the verdict waits for all.
    QCoro::Task<> friends = alongside(readFriends(), QStringLiteral("friends load"));
    QCoro::Task<> received = alongside(readRequests(Read::received), QStringLiteral("friends load"));
    QCoro::Task<> sent = alongside(readRequests(Read::sent), QStringLiteral("friends load"));
    co_await std::move(friends);
    co_await std::move(received);
    co_await std::move(sent);
    if (!alive || mine != _fullLoads)
        co_return;
    _loadFailure = failureOfRead(_friendsRead);
    if (!_loadFailure)
        _loadFailure = failureOfRead(_received);
    if (!_loadFailure)
        _loadFailure = failureOfRead(_sent);
    setLoading(false);
    Q_EMIT loaded();
}

QCoro::Task<> FriendsState::refresh() {
    QCoro::Task<> full = load();
    QCoro::Task<> received = alongside(readRequests(Read::received), QStringLiteral("friends refresh"));
    QCoro::Task<> sent = alongside(readRequests(Read::sent), QStringLiteral("friends refresh"));
    co_await std::move(full);
    co_await std::move(received);
    co_await std::move(sent);
}

QCoro::Task<> FriendsState::readFriends() {
    const Liveness alive = _life.liveness();
    const bool taken = co_await _friendsRead.load(namedFriends(_repository));
    if (!taken || !alive)
        co_return;
    if (const std::optional<Failure>& failure = _friendsRead.failure()) {
        if (failure->error)
            logLine(failure->error->message);
        Q_EMIT readFailed(Read::friends, *failure);
        co_return;
    }
    const std::vector<Friendship>& asked = *_friendsRead.value();
    QStringList usernames;
    for (const Friendship& friendship : asked)
        usernames.append(*friendship.friend_());
    WebSocketManager& link = _link;
    // The first answer after the question is the one: this read stops listening once it has it.
    auto subscription = std::make_shared<QMetaObject::Connection>();
    *subscription = link.listenFrames(this, [this, asked, subscription](const ServerFrame& frame) {
        if (takeOnlineUsers(frame, asked))
            QObject::disconnect(*subscription);
    });
    link.sendMessage(clientFrames::verifyUsers(usernames));
}

bool FriendsState::takeOnlineUsers(const ServerFrame& frame, const std::vector<Friendship>& asked) {
    OnlineUsersReading reading = readOnlineUsers(frame.json(), asked);
    switch (reading.kind) {
        case OnlineUsersReading::Kind::otherFrame:
            return false;
        case OnlineUsersReading::Kind::unreadable:
            logLine(QStringLiteral("Friends: dropped %1").arg(reading.problem));
            return false;
        case OnlineUsersReading::Kind::answer:
            break;
    }
    _friends = std::move(reading.friends);
    Q_EMIT listsChanged();
    return true;
}

QCoro::Task<> FriendsState::readRequests(Read which) {
    const Liveness alive = _life.liveness();
    const bool sent = which == Read::sent;
    Loadable<std::vector<FriendshipRequest>>& list = sent ? _sent : _received;
    // The sent list's read shows the panel's spinner on its own (after a request is sent too),
    // and its end lifts it.
    if (sent)
        setLoading(true);
    bool taken = false;
    try {
        taken = co_await list.load(_repository.getRequests(sent));
    } catch (...) {
        if (alive && sent)
            setLoading(false);
        throw;
    }
    if (!taken || !alive)
        co_return;
    if (list.failure())
        Q_EMIT readFailed(which, *list.failure());
    else
        Q_EMIT listsChanged();
    if (sent)
        setLoading(false);
}

// --- commands ----------------------------------------------------------------------------------

QCoro::Task<> FriendsState::sendRequest(QString username) {
    username = username.trimmed();
    if (username.isEmpty())
        co_return;
    const Liveness alive = _life.liveness();
    setAdding(true);
    try {
        Loadable<FriendshipRequest> reply;
        co_await reply.load(_repository.sendRequest(username));
        if (!alive)
            co_return;
        if (reply.failure()) {
            Q_EMIT failed(Action::send, *reply.failure());
        } else {
            Q_EMIT done(Action::send, reply.value()->toUser().value_or(username));
            // A failure of this read is the list's own to tell: the request went.
            co_await readRequests(Read::sent);
        }
    } catch (...) {
        if (alive)
            setAdding(false);
        throw;
    }
    if (alive)
        setAdding(false);
}

QCoro::Task<> FriendsState::accept(qint64 id) {
    setBusy(id, true);
    co_await act(id, Action::accept, failureOf(_repository.respondRequest(id, true)));
}

QCoro::Task<> FriendsState::refuse(qint64 id) {
    setBusy(id, true);
    co_await act(id, Action::refuse, failureOf(_repository.respondRequest(id, false)));
}

QCoro::Task<> FriendsState::cancel(qint64 id) {
    setBusy(id, true);
    co_await act(id, Action::cancel, failureOf(answered(_repository.cancelRequest(id))));
}

QCoro::Task<> FriendsState::remove(qint64 id, QString username) {
    setBusy(id, true);
    co_await act(id, Action::remove, failureOf(answered(_repository.removeFriend(std::move(username)))));
}

QCoro::Task<> FriendsState::act(qint64 id, Action action, QCoro::Task<std::optional<Failure>> request) {
    const Liveness alive = _life.liveness();
    try {
        const std::optional<Failure> failure = co_await std::move(request);
        if (alive && failure)
            Q_EMIT failed(action, *failure);
        else if (alive) {
            Q_EMIT done(action, QString());
            // The lists' reads tell their own failures: the action itself was done.
            co_await reloadAfter(action);
        }
    } catch (...) {
        logLine(QStringLiteral("Friends: %1 failed").arg(nameOf(action)));
        if (alive)
            setBusy(id, false);
        throw;
    }
    if (alive)
        setBusy(id, false);
}

QCoro::Task<> FriendsState::reloadAfter(Action action) {
    switch (action) {
        case Action::accept: {
            // The request leaves one list and its sender joins the other: both at once.
            QCoro::Task<> received = readRequests(Read::received);
            QCoro::Task<> friends = readFriends();
            co_await std::move(received);
            co_await std::move(friends);
            break;
        }
        case Action::refuse:
            co_await readRequests(Read::received);
            break;
        case Action::cancel:
            co_await readRequests(Read::sent);
            break;
        case Action::remove:
            co_await readFriends();
            break;
        case Action::send:
            break;
    }
}

}  // namespace kestrova
