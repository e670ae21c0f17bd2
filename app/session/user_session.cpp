#include "session/user_session.h"

#include "session/session_manager_service.h"
#include "repo/account_repo.h"

#include <stdexcept>

namespace kestrova {

UserSession::UserSession(SessionManagerService& manager, Account account)
    : QObject(nullptr), _manager(manager), _account(kept(std::move(account))) {}

Account UserSession::kept(Account account) {
    AccountFields fields = account.fields();
    fields.token.reset();
    fields.password.reset();
    fields.newPassword.reset();
    fields.confirmPassword.reset();
    fields.confirmNewPassword.reset();
    return Account(std::move(fields));
}

bool UserSession::hold(Account account) {
    ++_generation;
    Account next = kept(std::move(account));
    if (next == _account)
        return false;
    _account = std::move(next);
    return true;
}

void UserSession::setAccount(Account account) {
    const bool differs = hold(account);
    _manager.storeCopy(account);
    if (differs)
        Q_EMIT changed();
}

QCoro::Task<Account> UserSession::refresh(QPointer<QObject> errorContext) {
    const std::optional<qint64> id = _account.id();
    if (!id)
        co_return _account;
    ApiClientFactory* api = _manager.backEnd();
    if (api == nullptr)
        throw std::logic_error("UserSession::refresh without a back end");
    const QPointer<UserSession> alive(this);
    const std::uint64_t mine = ++_generation;
    AccountRepository accounts(*api, std::move(errorContext), true);
    Account fresh = co_await accounts.getAccount(*id);
    // The session ended while the account was on its way: it belongs to nobody now.
    if (!alive)
        co_return fresh;
    if (_generation != mine)
        co_return _account;
    setAccount(fresh);
    co_return fresh;
}

}  // namespace kestrova
