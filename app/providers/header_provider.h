#pragma once

#include "models/api/account.h"

#include <QObject>

#include <optional>

namespace kestrova {

// The current account as the header and the dashboard frame show it; the main window's services
// hold it. Setting it always notifies, also with an equal account; the shell clears it when the
// session ends (shell/session_end.h).
class HeaderProvider : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    const std::optional<Account>& account() const { return _account; }
    void setAccount(std::optional<Account> account);

Q_SIGNALS:
    void changed();

private:
    std::optional<Account> _account;
};

}  // namespace kestrova
