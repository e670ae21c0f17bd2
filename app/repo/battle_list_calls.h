#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <qcoro6/qcoro/qcorotask.h>

#include <vector>

namespace kestrova {

class ApiClientFactory;
class Battle;
class BattleSummary;

// The battle resource's list and summary reads. A failed request goes to the error presenter for
// the screen (a red snack bar) before it arrives as CustomApiError; a reply of the wrong shape
// arrives as DecodeError.
// The first page of the player's battles, in the back end's order.
QCoro::Task<std::vector<Battle>> listBattles(ApiClientFactory& api, QPointer<QObject> context);
QCoro::Task<BattleSummary> battleSummary(ApiClientFactory& api, QPointer<QObject> context);
// One finished battle; an empty id is refused (std::invalid_argument) without a request.
QCoro::Task<Battle> retrieveBattle(ApiClientFactory& api, QPointer<QObject> context, QString publicId);

}  // namespace kestrova
