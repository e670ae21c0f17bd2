#pragma once

#include <QObject>
#include <QPointer>

#include <qcoro6/qcoro/qcorotask.h>

namespace kestrova {

class ApiClientFactory;
class Season;

// The current ranking season. With `withInterceptors` a failed request is shown on the screen that
// built it (a red snack bar); it arrives as CustomApiError either way.
class RankingRepository {
public:
    RankingRepository(ApiClientFactory& api, QPointer<QObject> context, bool withInterceptors);

    QCoro::Task<Season> getCurrentSeason();

private:
    ApiClientFactory& _api;
    QPointer<QObject> _context;
    bool _withInterceptors;
};

}  // namespace kestrova
