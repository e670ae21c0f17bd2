#pragma once

#include "models/api/account.h"

#include <QObject>
#include <QPointer>

#include <qcoro6/qcoro/qcorotask.h>

#include <cstdint>

namespace kestrova {

class SessionManagerService;

// The signed-in player: made when a sign-in or a stored session begins it, gone when
// SessionManagerService::logout() ends it. It holds the current account (never with the token);
// the copy in the preferences follows it. A reply that comes back after the session ended finds
// it gone (hold it in a QPointer across a wait) and so cannot bring the ended account back.
class UserSession : public QObject {
    Q_OBJECT
public:
    ~UserSession() override;

    const Account& account() const { return _account; }
    // Keeps an account a reply brought and stores it; notifies only when it differs.
    void setAccount(Account account);
    // Reads the account again from the back end and keeps it. A failed read throws CustomApiError
    // (its text shown while `errorContext` is there); a refusal (401) ends the session, and this
    // object with it. An account without an id is returned as it is: there is nothing to read.
    // A reply older than the account held (one a later read or a kept account brought) is not
    // kept: the newer account is returned.
    QCoro::Task<Account> refresh(QPointer<QObject> errorContext = {});
    // Listens for the player's push messages (their topic is of the account's id) until the
    // session ends. Nothing for an account without an id.
    void listenForPush();

Q_SIGNALS:
    void changed();

private:
    friend class SessionManagerService;
    UserSession(SessionManagerService& manager, Account account);
    // What is kept in memory: the account without its token and passwords.
    static Account kept(Account account);
    // Keeps `account` without storing it, as the newest; true when it differs from the one held.
    bool hold(Account account);
    // Keeps `account` as of `stamp` and stores it; notifies when it differs.
    void keep(Account account, std::uint64_t stamp);

    SessionManagerService& _manager;
    Account _account;
    // Moves on with every read started and every account kept from outside; the held account
    // carries the stamp of the read or call that brought it, so an older reply is known.
    std::uint64_t _stamp = 0;
    std::uint64_t _heldStamp = 0;
    bool _listening = false;
};

}  // namespace kestrova
