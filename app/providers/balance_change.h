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

// A request that moves money, then what it leaves behind whatever becomes of the page or dialog
// that made it: `success` in a green snack bar in `window`, and the session's account read again
// (a failed read is logged: the payment stands). A refused payment throws as `payment` does.
// Called while the services stand; once they have gone (the window closed) the account is not read.
QCoro::Task<> paidThenTold(QCoro::Task<> payment, AppServices& services, QPointer<QWidget> window, QString success);

}  // namespace kestrova
