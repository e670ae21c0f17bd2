#pragma once

#include "models/api/account.h"
#include "models/api/message.h"
#include "ui/help/inbox_state.h"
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
// were seen, all at once. A view over its InboxState.
class InboxScreen : public QWidget {
    Q_OBJECT
public:
    InboxScreen(AppServices& services, StackRouter* router, Clock* clock = nullptr, QWidget* parent = nullptr);
    ~InboxScreen() override;

    InboxState& state() const { return *_state; }
    const std::vector<Message>& messages() const { return _rows->records(); }
    const std::optional<Message>& currentMessage() const { return _state->currentMessage(); }
    const std::optional<Account>& account() const { return _state->account().value(); }
    bool isLoading() const { return _state->messages().isLoading(); }
    QString readerText() const;

    void setCurrentMessage(const Message& message) { _state->setCurrentMessage(message); }
    // The state's rules, as the list's rows apply them.
    static bool isUnread(const std::optional<Account>& account, const Message& message) {
        return InboxState::isUnread(account, message);
    }
    static QString getDaysOrHoursUntilExpire(const std::optional<DateTime>& expiry, const DateTime& now) {
        return InboxState::expiryLine(expiry, now);
    }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void showMessages();
    void rebuildList();
    void showMessage();

    Clock& _clock;
    InboxState* _state;

    QStackedLayout* _body;
    RecordListModel<Message>* _rows;
    MarkdownView* _reader;
};

}  // namespace kestrova
