#pragma once

#include "models/api/account.h"

#include <QString>
#include <QWidget>

#include <qcoro6/qcoro/qcorotask.h>

#include <functional>

namespace kestrova {

class AppServices;

// What the wallet reaches outside its own area, each through one call, so that tests put doubles
// in their place. An empty call means the part is left out (tests).
struct WalletSeams {
    // The identity verification over `page` for `account`, with its title and instruction; true
    // when the identity was approved. Empty: the withdrawal stays closed to an unverified account.
    std::function<QCoro::Task<bool>(QWidget* page, Account account, QString title, QString instruction)>
        identityVerification;
};

// The parts as the app has them today.
WalletSeams appWalletSeams(AppServices& services);

}  // namespace kestrova
