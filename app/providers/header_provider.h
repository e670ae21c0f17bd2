#pragma once

#include "models/api/account.h"

#include <QObject>

#include <optional>

namespace kestrova {

class SessionManagerService;

// The current account as the header and the dashboard frame show it: a view of the signed-in
// player's session (SessionManagerService::user()), none once it ends. It notifies when the
// session begins, ends or its account changes.
class HeaderProvider : public QObject {
    Q_OBJECT
public:
    explicit HeaderProvider(SessionManagerService& session, QObject* parent = nullptr);

    const std::optional<Account>& account() const { return _account; }

Q_SIGNALS:
    void changed();

private:
    // Follows the session user() is now.
    void follow();
    void mirror();

    SessionManagerService& _session;
    std::optional<Account> _account;
    QMetaObject::Connection _following;
};

}  // namespace kestrova
