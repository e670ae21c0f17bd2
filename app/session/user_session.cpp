#include "session/user_session.h"

#include "core/log.h"
#include "services/ntfy_service.h"
#include "session/session_manager_service.h"

#include <stdexcept>

namespace kestrova {

UserSession::UserSession(SessionManagerService& manager, Account account)
    : QObject(nullptr), _manager(manager), _account(kept(std::move(account))) {}

UserSession::~UserSession() {
    // Nothing meant for this player may reach the next one.
    if (_listening)
        _manager._push.stopListening();
}

void UserSession::listenForPush() {
    if (!_account.id())
        return;
    const QString topic = QStringLiteral("kestrova_u_") + QString::number(*_account.id());
    logLine(QStringLiteral("Iniciando escuta Ntfy no tópico: ") + topic);
    _manager._push.startListening(topic);
    _listening = true;
}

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
    _heldStamp = ++_stamp;
    Account next = kept(std::move(account));
    if (next == _account)
        return false;
    _account = std::move(next);
    return true;
}

void UserSession::keep(Account account, std::uint64_t stamp) {
    const bool differs = hold(account);
    _heldStamp = stamp;
    _manager.storeCopy(account);
    if (differs)
        Q_EMIT changed();
}

void UserSession::setAccount(Account account) {
    keep(std::move(account), ++_stamp);
}

QCoro::Task<Account> UserSession::refresh(QPointer<QObject> errorContext) {
    const std::optional<qint64> id = _account.id();
    if (!id)
        co_return _account;
    const SessionManagerService::AccountReader& read = _manager.accountReader();
    if (!read)
        throw std::logic_error("UserSession::refresh without a back end");
    const QPointer<UserSession> alive(this);
    const std::uint64_t mine = ++_stamp;
    QCoro::Task<Account> reading = read(*id, std::move(errorContext));
    Account fresh = co_await std::move(reading);
    // The session ended while the account was on its way: it belongs to nobody now.
    if (!alive)
        co_return fresh;
    if (mine < _heldStamp)
        co_return _account;
    keep(fresh, mine);
    co_return fresh;
}

}  // namespace kestrova
