#pragma once

#include <QObject>
#include <QPointer>

#include <qcoro6/qcoro/qcorotask.h>

namespace kestrova {

class ApiClientFactory;

// The back end's feature flags; the client knows one, "extra-missions".
class FeatureFlagRepository {
public:
    FeatureFlagRepository(ApiClientFactory& api, QPointer<QObject> context) : _api(api), _context(std::move(context)) {}

    // False when the flag is absent, not exactly true, or the request fails.
    QCoro::Task<bool> isFeatureActive();

private:
    ApiClientFactory& _api;
    QPointer<QObject> _context;
};

}  // namespace kestrova
