#pragma once

#include "core/api/action.h"
#include "core/api/loadable.h"
#include "core/date_time.h"
#include "models/api/account.h"
#include "models/api/message.h"
#include "repo/account_repo.h"
#include "repo/message_repo.h"

#include <QObject>
#include <QString>

#include <qcoro6/qcoro/qcorotask.h>

#include <optional>
#include <vector>

namespace kestrova {

class ApiClientFactory;
class SessionManagerService;

// The inbox without its widgets: the player's messages, the open one, the session's account
// (whose last-seen date tells the unread ones) and the mark that the messages were seen. A parent,
// when it has one, is where the HTTP client shows the back end's errors.
class InboxState : public QObject {
    Q_OBJECT
public:
    explicit InboxState(ApiClientFactory& api, SessionManagerService& session, QObject* parent = nullptr);

    // The session's account until the back end's copy arrives; kept through a failed read. None
    // while nobody is signed in.
    const Loadable<Account>& account() const { return _account; }
    // Shows the session's account, then reads the back end's; a failure is told through
    // accountUnread.
    QCoro::Task<> loadAccount();

    // The last list read; the first message opens when a list comes.
    const Loadable<std::vector<Message>>& messages() const { return _messages; }
    QCoro::Task<> loadMessages();
    const std::optional<Message>& currentMessage() const { return _current; }
    void setCurrentMessage(const Message& message);

    // Tells the back end the player has seen the messages, once while it is under way; a failure is
    // told through seenUnmarked.
    QCoro::Task<> markSeen();

    // Whether `message` counts as unread for `account`.
    static bool isUnread(const std::optional<Account>& account, const Message& message);
    // The list's expiry line at `now`.
    static QString expiryLine(const std::optional<DateTime>& expiry, const DateTime& now);

Q_SIGNALS:
    void accountChanged();
    void accountUnread(const Failure& failure);
    // A load of the list began or ended.
    void messagesChanged();
    void currentChanged();
    void seenUnmarked(const Failure& failure);

private:
    QObject* context();

    SessionManagerService& _session;
    MessageRepository _messageRepository;
    AccountRepository _accountRepository;
    Loadable<Account> _account;
    Loadable<std::vector<Message>> _messages;
    std::optional<Message> _current;
    Action* _seen;
};

}  // namespace kestrova
