/*
 * Keeps the inbox's data apart from its widgets. loadMessages reads the list through the message
 * repository and opens its first message. loadAccount shows the session's account at once, then
 * swaps in a refreshed copy. markSeen asks the back end to record that the messages were seen. The
 * unread test and the expiry line are static and hold no state. A load whose result is not taken
 * ends without a signal.
 */
#include "ui/help/inbox_state.h"

#include "repo/api_client_factory.h"
#include "session/session_manager_service.h"
#include "core/log.h"
#include "session/user_session.h"

#include <QPointer>

namespace kestrova {

namespace {

// Expiry arithmetic works in microseconds since the epoch, so integer division by these turns a
// difference into whole days or whole hours.
constexpr std::int64_t kMicrosPerHour = 3'600'000'000;
constexpr std::int64_t kMicrosPerDay = 86'400'000'000;

}  // namespace

InboxState::InboxState(ApiClientFactory& api, SessionManagerService& session, QObject* parent)
    : QObject(parent),
      _session(session),
      _messageRepository(api, context(), true),
      _accountRepository(api, context(), true),
      _seen(new Action(this)) {}

// The constructor's initializer list calls this, and QObject(parent) has already run by then, so
// parent() is valid when the repositories receive it.
QObject* InboxState::context() {
    return parent() != nullptr ? parent() : this;
}

QString InboxState::expiryLine(const std::optional<DateTime>& expiry, const DateTime& now) {
    if (!expiry)
        return {};
    const std::int64_t left = expiry->microsecondsSinceEpoch() - now.microsecondsSinceEpoch();
    if (left <= 0)
        return QStringLiteral("Expirada");
    // Division truncates: 36 hours left gives days 1, so "1 dia"; 20 hours gives days 0, so "20
    // horas"; 75 hours gives "3 dias"; under an hour reads "0 horas".
    const std::int64_t days = left / kMicrosPerDay;
    if (days > 1)
        return QStringLiteral("Expira em %1 dias").arg(days);
    if (days == 1)
        return QStringLiteral("Expira em 1 dia");
    return QStringLiteral("Expira em %1 horas").arg(left / kMicrosPerHour);
}

bool InboxState::isUnread(const std::optional<Account>& account, const Message& message) {
    // Without a seen date or a creation date, the message counts as read.
    if (!account || !account->messageSeenAt() || !message.createdAt())
        return false;
    return account->messageSeenAt()->isBefore(*message.createdAt());
}

QCoro::Task<> InboxState::loadAccount() {
    UserSession* user = _session.user();
    if (user == nullptr)
        co_return;
    // The cached account is shown before the refresh so the page has something to draw while it
    // waits.
    _account.set(user->account());
    Q_EMIT accountChanged();
    // Not taken: the state went, or a later read overtook this one. The page tells a failed read
    // itself: the HTTP client shows nothing of its own.
    const bool taken = co_await _account.load(user->refresh());
    if (!taken)
        co_return;
    if (const std::optional<Failure>& failure = _account.failure()) {
        logLine(failure->text);
        Q_EMIT accountUnread(*failure);
        co_return;
    }
    Q_EMIT accountChanged();
}

QCoro::Task<> InboxState::loadMessages() {
    // The load starts before the signal so that listeners already see isLoading() as true.
    QCoro::Task<bool> pending = _messages.load(_messageRepository.listMessages());
    Q_EMIT messagesChanged();
    const bool taken = co_await std::move(pending);
    if (!taken)
        co_return;
    logFailure(QStringLiteral("Mensagens não lidas"), _messages);
    // Only a successful, non-empty list replaces the open message; a failed or empty read keeps
    // the previous one.
    if (!_messages.failure() && !_messages.value()->empty())
        _current = _messages.value()->front();
    Q_EMIT messagesChanged();
}

void InboxState::setCurrentMessage(const Message& message) {
    _current = message;
    Q_EMIT currentChanged();
}

QCoro::Task<> InboxState::markSeen() {
    AccountRepository& repository = _accountRepository;
    QCoro::Task<std::optional<ActionEnd<std::monostate>>> marking =
        _seen->run([&repository] { return repository.updateLastMessageSeenAt(); });
    const std::optional<ActionEnd<std::monostate>> end = co_await std::move(marking);
    // An empty end produces no signal; only a failure is reported.
    if (end && end->failure)
        Q_EMIT seenUnmarked(*end->failure);
}

}  // namespace kestrova
