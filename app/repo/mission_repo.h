#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <qcoro6/qcoro/qcorotask.h>

namespace kestrova {

class ApiClientFactory;
class ExtraMission;

// The extra missions of a battle. Failures of the request arrive as CustomApiError; with
// `withInterceptors` the error presenter has already shown the server's error text.
class MissionRepository {
public:
    MissionRepository(ApiClientFactory& api, QPointer<QObject> context, bool withInterceptors)
        : _api(api), _context(std::move(context)), _withInterceptors(withInterceptors) {}

    // The offer of a battle: no body or an empty object is the empty offer (three lives, no
    // missions, no stake limits); a body that is not an object is a DecodeError.
    QCoro::Task<ExtraMission> getMissions(QString battleId);
    // The player's choice: the mission and the stake in coins. The reply's body is not read.
    QCoro::Task<> acceptMission(QString battleId, qint64 missionId, qint64 stake);

private:
    ApiClientFactory& _api;
    QPointer<QObject> _context;
    bool _withInterceptors;
};

}  // namespace kestrova
