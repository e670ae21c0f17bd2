#pragma once

#include "core/lifeline.h"
#include "models/api/account.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <qcoro6/qcoro/qcorotask.h>

#include <optional>

namespace kestrova {

class ApiClientFactory;

// What the result of a finished battle shows, as read once its match ended.
struct BattleEnding {
    bool won = false;
    // The player's account read again after the battle; none when there was none to read.
    std::optional<Account> account;
};

// Reads the finished battle `publicId`, whose scores say who won, then `account` again for its new
// balance. None when a read failed, which is logged (the repository has shown why): the page leaves
// for the history. Asks nothing more once `alive` ended, and then gives none. Failed requests are
// shown in `context`.
QCoro::Task<std::optional<BattleEnding>> readBattleEnding(ApiClientFactory& api, QPointer<QObject> context,
                                                          QString publicId, std::optional<Account> account,
                                                          Liveness alive);

}  // namespace kestrova
