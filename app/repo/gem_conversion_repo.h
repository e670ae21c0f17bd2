#pragma once

#include <QObject>
#include <QPointer>

#include <qcoro6/qcoro/qcorotask.h>

namespace kestrova {

class Account;
class ApiClientFactory;

// Gems into coins. Failures are shown on the screen, then arrive as CustomApiError.
class GemConversionRepository {
public:
    GemConversionRepository(ApiClientFactory& api, QPointer<QObject> context);

    // The player's account with the new balances.
    QCoro::Task<Account> convert(qint64 gems);

private:
    ApiClientFactory& _api;
    QPointer<QObject> _context;
};

}  // namespace kestrova
