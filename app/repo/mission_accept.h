#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <qcoro6/qcoro/qcorotask.h>

namespace kestrova {

class ApiClientFactory;

// The player's choice of an extra mission of a battle: the mission and the stake in coins. The
// reply's body is not read. Failures of the request arrive as CustomApiError; with
// `withInterceptors` the server's error text has been shown for `context` first.
QCoro::Task<> acceptExtraMission(ApiClientFactory& api, QPointer<QObject> context, bool withInterceptors,
                                 QString battleId, qint64 missionId, qint64 stake);

}  // namespace kestrova
