#pragma once

#include "core/api/loadable.h"
#include "core/lifeline.h"
#include "models/api/account.h"
#include "models/api/message.h"
#include "repo/account_repo.h"
#include "repo/message_repo.h"
#include "widgets/list_model.h"

#include <QWidget>

#include <optional>
#include <vector>

class QStackedLayout;

namespace kestrova {

class AppServices;
class Clock;
class MarkdownView;
class StackRouter;

// "Mensagens": the player's messages on the left, unread titles in amber, the chosen one rendered
// on the right. Opening it loads the list and the account and tells the back end the messages
// were seen, all at once.
class InboxScreen : public QWidget {
    Q_OBJECT
public:
    InboxScreen(AppServices& services, StackRouter* router, Clock* clock = nullptr, QWidget* parent = nullptr);
    ~InboxScreen() override;

    const std::vector<Message>& messages() const { return _rows->records(); }
    const std::optional<Message>& currentMessage() const { return _current; }
    const std::optional<Account>& account() const { return _account; }
    bool isLoading() const { return _messages.isLoading(); }
    QString readerText() const;

    void setCurrentMessage(const Message& message);
    // Whether `message` counts as unread for `account`.
    static bool isUnread(const std::optional<Account>& account, const Message& message);
    // The list's expiry line at `now`.
    static QString getDaysOrHoursUntilExpire(const std::optional<DateTime>& expiry, const DateTime& now);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QCoro::Task<> fetchLocalAccount();
    QCoro::Task<> fetchAccount();
    QCoro::Task<> fetchMessages();
    QCoro::Task<> setMessageSeenAt();
    void rebuildList();
    void showMessage();

    AppServices& _services;
    Clock& _clock;
    Lifeline _life{this};
    MessageRepository _messageRepository;
    AccountRepository _accountRepository;
    std::optional<Message> _current;
    std::optional<Account> _account;
    Loadable<std::vector<Message>> _messages;

    QStackedLayout* _body;
    RecordListModel<Message>* _rows;
    MarkdownView* _reader;
};

}  // namespace kestrova
