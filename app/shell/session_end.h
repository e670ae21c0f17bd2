#pragma once

#include "session/session_manager_service.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <qcoro6/qcoro/qcorotask.h>

namespace kestrova {

class AppServices;

// What the main window does when the signed-in session ends, whatever ended it: the ended
// session's toasts go (the header, a view of the session, has already forgotten the account). When the back end refused the session,
// which nobody on screen asked for, the player is taken to the sign-in page and told why.
class SessionEnd : public QObject {
    Q_OBJECT
public:
    static inline const QString kRejectedMessage = QStringLiteral("Sua sessão expirou. Entre novamente para continuar.");

    // `window` is where the message and the toasts show.
    SessionEnd(AppServices& services, QWidget* window);

private:
    void onEnded(SessionManagerService::EndCause cause);
    QCoro::Task<> toSignIn();

    AppServices& _services;
    QPointer<QWidget> _window;
};

}  // namespace kestrova
