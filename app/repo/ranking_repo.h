#pragma once

#include <QObject>
#include <QPointer>

#include <qcoro6/qcoro/qcorotask.h>

namespace kestrova {

class ApiClientFactory;
class Season;

// The ranking seasons. The season read always shows the back end's error on the screen (a red
// snack bar), whatever `showErrors` says; failures arrive as CustomApiError either way.
class RankingRepository {
public:
    RankingRepository(ApiClientFactory& api, QPointer<QObject> context, bool showErrors)
        : _api(api), _context(std::move(context)), _showErrors(showErrors) {}

    QCoro::Task<Season> getCurrentSeason();

private:
    ApiClientFactory& _api;
    QPointer<QObject> _context;
    [[maybe_unused]] bool _showErrors;
};

}  // namespace kestrova
