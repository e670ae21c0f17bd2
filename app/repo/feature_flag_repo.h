#pragma once

#include <QObject>
#include <QPointer>

#include <qcoro6/qcoro/qcorotask.h>

namespace kestrova {

// The back end's feature flags; the client knows one, "extra-missions".
class FeatureFlagRepository {
public:
    explicit FeatureFlagRepository(QPointer<QObject> context) : _context(std::move(context)) {}

    // False when the flag is absent, not exactly true, or the request fails.
    QCoro::Task<bool> isFeatureActive();

private:
    QPointer<QObject> _context;
};

}  // namespace kestrova
