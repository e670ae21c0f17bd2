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

}  // namespace

FriendsState::FriendsState(ApiClientFactory& api, WebSocketManager& link, GlobalSettings& settings,
                           QPointer<QObject> context, QObject* parent)
    : QObject(parent), _link(link), _settings(settings), _repository(api, std::move(context), false) {
    connect(_sending, &kestrova::Action::runningChanged, this, &FriendsState::addingChanged);
}

FriendsState::~FriendsState() = default;

void FriendsState::setLoading(bool loading) {
    _loading = loading;
    Q_EMIT pageChanged();
}

QSet<qint64> FriendsState::busyIds() const {
    QSet<qint64> ids;
    for (auto it = _rowActions.cbegin(); it != _rowActions.cend(); ++it)
        if (it.value()->isRunning())
            ids.insert(it.key());
    return ids;
}

kestrova::Action& FriendsState::rowAction(qint64 id) {
    kestrova::Action*& action = _rowActions[id];
    if (action == nullptr) {
        action = new kestrova::Action(this);
        connect(action, &kestrova::Action::runningChanged, this, &FriendsState::listsChanged);
    }
    return *action;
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
    FriendshipRepository& repository = _repository;
    auto sending = _sending->run([&repository, username] { return repository.sendRequest(username); },
                                 kestrova::Action::AfterValue::stayRunning);
    const std::optional<ActionEnd<FriendshipRequest>> end = co_await std::move(sending);
    if (!end)
        co_return;
    if (end->failure) {
        Q_EMIT failed(Command::send, *end->failure);
        co_return;
    }
    const Liveness alive = _life.liveness();
    Q_EMIT done(Command::send, end->value->toUser().value_or(username));
    if (!alive)
        co_return;
    // A failure of this read is the list's own to tell: the request went. The field stays busy
    // until the list shows it.
    try {
        co_await readRequests(Read::sent);
    } catch (...) {
        if (alive)
            _sending->finish();
        throw;
    }
    if (alive)
        _sending->finish();
}

QCoro::Task<> FriendsState::accept(qint64 id) {
    FriendshipRepository& repository = _repository;
    QCoro::Task<> acting = act(id, Command::accept, [&repository, id] { return repository.respondRequest(id, true); });
    co_await std::move(acting);
}

QCoro::Task<> FriendsState::refuse(qint64 id) {
    FriendshipRepository& repository = _repository;
    QCoro::Task<> acting = act(id, Command::refuse, [&repository, id] { return repository.respondRequest(id, false); });
    co_await std::move(acting);
}

QCoro::Task<> FriendsState::cancel(qint64 id) {
    FriendshipRepository& repository = _repository;
    QCoro::Task<> acting = act(id, Command::cancel, [&repository, id] { return repository.cancelRequest(id); });
    co_await std::move(acting);
}

QCoro::Task<> FriendsState::remove(qint64 id, QString username) {
    FriendshipRepository& repository = _repository;
    QCoro::Task<> acting = act(id, Command::remove, [&repository, username = std::move(username)] {
        return repository.removeFriend(username);
    });
    co_await std::move(acting);
}

template <typename F>
QCoro::Task<> FriendsState::act(qint64 id, Command command, F start) {
    kestrova::Action& action = rowAction(id);
    auto running = action.run(std::move(start), kestrova::Action::AfterValue::stayRunning);
    const auto end = co_await std::move(running);
    if (!end)
        co_return;
    if (end->failure) {
        Q_EMIT failed(command, *end->failure);
        co_return;
    }
    const Liveness alive = _life.liveness();
    Q_EMIT done(command, QString());
    if (!alive)
        co_return;
    // The lists' reads tell their own failures: the command itself was done. The row stays busy
    // until they are in.
    try {
        co_await reloadAfter(command);
    } catch (...) {
        if (alive)
            action.finish();
        throw;
    }
    if (alive)
        action.finish();
}

QCoro::Task<> FriendsState::reloadAfter(Command command) {
    switch (command) {
        case Command::accept: {
            // The request leaves one list and its sender joins the other: both at once.
            QCoro::Task<> received = readRequests(Read::received);
            QCoro::Task<> friends = readFriends();
            co_await std::move(received);
            co_await std::move(friends);
            break;
        }
        case Command::refuse:
            co_await readRequests(Read::received);
            break;
        case Command::cancel:
            co_await readRequests(Read::sent);
            break;
        case Command::remove:
            co_await readFriends();
            break;
        case Command::send:
            break;
    }
}

}  // namespace kestrova
