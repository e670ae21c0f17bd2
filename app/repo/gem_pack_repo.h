#pragma once

#include <QObject>
#include <QPointer>

#include <qcoro6/qcoro/qcorotask.h>

#include <vector>

namespace kestrova {

class ApiClientFactory;
class GemPack;

// The coin packs for sale. Failures are shown on the screen, then arrive as CustomApiError.
class GemPackRepository {
public:
    GemPackRepository(ApiClientFactory& api, QPointer<QObject> context);

    // The first page of packs.
    QCoro::Task<std::vector<GemPack>> getGemPacks();

private:
    ApiClientFactory& _api;
    QPointer<QObject> _context;
};

}  // namespace kestrova
