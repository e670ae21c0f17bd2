#pragma once

#include <QPointer>
#include <QWidget>

#include <qcoro6/qcoro/qcorotask.h>

namespace kestrova {

// The back end's feature flags; the client knows one, "extra-missions".
class FeatureFlagRepository {
public:
    explicit FeatureFlagRepository(QPointer<QWidget> context) : _context(std::move(context)) {}

    // False when the flag is absent, not exactly true, or the request fails.
    QCoro::Task<bool> isFeatureActive();

private:
    QPointer<QWidget> _context;
};

}  // namespace kestrova
