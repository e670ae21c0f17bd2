#pragma once

#include <QObject>
#include <QPointer>

#include <qcoro6/qcoro/qcorotask.h>

#include <vector>

namespace kestrova {

class ApiClientFactory;
class Tournament;
class TournamentPlayer;

// The tournament, its standings and joining it. A failed request is shown on the screen that built
// it (a red snack bar) and arrives as CustomApiError.
class TournamentRepository {
public:
    TournamentRepository(ApiClientFactory& api, QPointer<QObject> context);

    QCoro::Task<Tournament> get(qint64 id);
    QCoro::Task<std::vector<TournamentPlayer>> ranking(qint64 id);
    QCoro::Task<> join(qint64 id);

private:
    ApiClientFactory& _api;
    QPointer<QObject> _context;
};

}  // namespace kestrova
