/*
 * Keeps a copy of the open user's account. It binds to each new user when the session manager
 * announces one, and copies the account again whenever that user changes.
 */
#include "providers/header_provider.h"

#include "session/session_manager_service.h"
#include "session/user_session.h"

namespace kestrova {

HeaderProvider::HeaderProvider(SessionManagerService& session, QObject* parent) : QObject(parent), _session(session) {
    connect(&session, &SessionManagerService::userChanged, this, &HeaderProvider::follow);
}

void HeaderProvider::follow() {
    // Drops the link to the previous user first, so only the current user's changes reach mirror;
    // with no user the provider still mirrors, to none.
    disconnect(_following);
    if (UserSession* user = _session.openUser())
        _following = connect(user, &UserSession::changed, this, &HeaderProvider::mirror);
    mirror();
}

void HeaderProvider::mirror() {
    _account.reset();
    if (const UserSession* user = _session.openUser())
        _account = user->account();
    Q_EMIT changed();
}

}  // namespace kestrova
