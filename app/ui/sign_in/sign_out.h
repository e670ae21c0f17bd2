#pragma once

#include <QPointer>

#include <qcoro6/qcoro/qcorotask.h>

class QWidget;

namespace kestrova {

class StackRouter;

// The account menu's sign-out: ends the session the one way every trigger does
// (SessionManagerService::logout), then, while `from` is still shown, leaves the sign-in page
// alone on `router`. A credential store that fails to forget the token does not keep the player
// in: the session has ended in this process, and the failure is reported.
QCoro::Task<> signOut(QPointer<QWidget> from, QPointer<StackRouter> router);

}  // namespace kestrova
