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

// After any change of balance: the account as the back end now has it, stored in the session and
// set on the header. Only the window's services take part, so it completes, and the header
// follows, also when the page that asked has gone meanwhile. None when no account is stored; a
// failed read throws CustomApiError (its text shown while `errorContext` is there). Called while
// the services stand; when they go during the read, nothing of them is touched.
QCoro::Task<std::optional<Account>> rereadAccount(AppServices& services, QPointer<QObject> errorContext = {});

// A request that moves money, then what it leaves behind whatever becomes of the page or dialog
// that made it: `success` in a green snack bar in `window`, and the account read again for the
// header (a failed read is logged: the payment stands). A refused payment throws as `payment` does.
// Called while the services stand; once they have gone (the window closed) the account is not read.
QCoro::Task<> paidThenTold(QCoro::Task<> payment, AppServices& services, QPointer<QWidget> window, QString success);

}  // namespace kestrova
