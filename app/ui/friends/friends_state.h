#pragma once

#include "core/api/action.h"
#include "core/api/loadable.h"
#include "core/lifeline.h"
#include "core/services/server_frame.h"
#include "models/api/friendship.h"
#include "models/api/friendship_request.h"
#include "repo/friendship_repo.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <qcoro6/qcoro/qcorotask.h>

#include <optional>
#include <vector>

namespace kestrova {

class ApiClientFactory;
class GlobalSettings;
class WebSocketManager;

// What the friends panel reads and does, apart from its widgets: the friends with their live
// status, the friend requests received and sent, the full load and whether it failed, the request
// sent by username and the rows' actions with the ids they keep busy. Statuses come only from the
// real-time link's answer to "verifyUsers", never from the friends' read. The panel shows it and
// words what it emits.
class FriendsState : public QObject {
    Q_OBJECT
public:
    // The panel's lists; a failed read tells its own failure.
    enum class Read { friends, received, sent };
    // The panel's commands, which the view words.
    enum class Command { send, accept, refuse, cancel, remove };

    // `context` is the view the HTTP client would tell a failure on; the panel tells its own.
    FriendsState(ApiClientFactory& api, WebSocketManager& link, GlobalSettings& settings, QPointer<QObject> context,
                  QObject* parent = nullptr);
    ~FriendsState() override;

    // The friends as the link's last answer gave them; none before its first answer.
    const std::vector<Friendship>& friends() const { return _friends; }
    // The friends as the back end gave them: what the question to the link was made of.
    const Loadable<std::vector<Friendship>>& friendsRead() const { return _friendsRead; }
    const Loadable<std::vector<FriendshipRequest>>& received() const { return _received; }
    const Loadable<std::vector<FriendshipRequest>>& sent() const { return _sent; }
    // The panel's spinner: a full load, or a read of the sent requests, which shows it too and
    // lifts it as it ends.
    bool isLoading() const { return _loading; }
    // The failure of the last full load (its first list that failed); none while it runs.
    const std::optional<Failure>& loadFailure() const { return _loadFailure; }
    bool isAdding() const { return _sending->isRunning(); }
    // The ids whose action runs; requests and friendships share them.
    QSet<qint64> busyIds() const;

    // Every list again, all three at once: the spinner until all are in, then the lists or the
    // failure page. A later full load overtakes this one's verdict.
    QCoro::Task<> load();
    // The refresh button: the full load and, beside it, both request lists once more.
    QCoro::Task<> refresh();
    // A friend request to the trimmed `username`, then the sent list again; a blank name, or a
    // request under way, sends nothing.
    QCoro::Task<> sendRequest(QString username);
    // A row's command; nothing is sent while one of the same id runs.
    QCoro::Task<> accept(qint64 id);
    QCoro::Task<> refuse(qint64 id);
    QCoro::Task<> cancel(qint64 id);
    QCoro::Task<> remove(qint64 id, QString username);
    // Invites a friend to a private battle in the current game.
    void invite(const QString& username);

Q_SIGNALS:
    // The spinner or the failure changed.
    void pageChanged();
    // A list or a busy id changed.
    void listsChanged();
    void addingChanged();
    // A full load ended, well or not (tests wait on it).
    void loaded();
    // A list could not be read; the list shown stays as it was.
    void readFailed(FriendsState::Read read, const Failure& failure);
    // The back end did `command`; for a request sent, `to` is whom it went to.
    void done(FriendsState::Command command, const QString& to);
    // The back end did not do `command`.
    void failed(FriendsState::Command command, const Failure& failure);

private:
    QCoro::Task<> readFriends();
    QCoro::Task<> readRequests(Read which);
    // Applies an "onlineUsers" answer to `asked`; false when the frame is not that answer.
    bool takeOnlineUsers(const ServerFrame& frame, const std::vector<Friendship>& asked);
    // One row's command on the id's own action: busy while `start()`'s request and then the
    // lists' read run.
    template <typename F>
    QCoro::Task<> act(qint64 id, Command command, F start);
    QCoro::Task<> reloadAfter(Command command);
    // The action of the row whose id is `id`, made at its first command.
    kestrova::Action& rowAction(qint64 id);
    void setLoading(bool loading);

    WebSocketManager& _link;
    GlobalSettings& _settings;
    Lifeline _life{this};
    FriendshipRepository _repository;

    Loadable<std::vector<Friendship>> _friendsRead;
    std::vector<Friendship> _friends;
    Loadable<std::vector<FriendshipRequest>> _received;
    Loadable<std::vector<FriendshipRequest>> _sent;
    bool _loading = false;
    quint64 _fullLoads = 0;  // counts the full loads, so that only the newest gives its verdict
    std::optional<Failure> _loadFailure;
    kestrova::Action* _sending = new kestrova::Action(this);
    QHash<qint64, kestrova::Action*> _rowActions;
};

}  // namespace kestrova
