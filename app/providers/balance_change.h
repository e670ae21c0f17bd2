#pragma once

#include "models/api/account.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <qcoro6/qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace kestrova {

class AppServices;
class SessionManagerService;

// A request that moves money, then what it leaves behind whatever becomes of the page or dialog
// that made it: `success` in a green snack bar in `window`, and the signed-in player's account read
// again (a failed read is logged: the payment stands). A refused payment throws as `payment` does.
// Called while `session` stands; once it has gone with the window's services the account is not
// read.
QCoro::Task<> paidThenTold(QCoro::Task<> payment, SessionManagerService& session, QPointer<QWidget> window,
                           QString success);
// The same for a caller that holds the window's services: their session.
QCoro::Task<> paidThenTold(QCoro::Task<> payment, AppServices& services, QPointer<QWidget> window, QString success);

}  // namespace kestrova
