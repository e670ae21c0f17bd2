#pragma once

#include "core/api/http_client.h"

#include <QObject>
#include <QPointer>

namespace kestrova {

class ApiClientFactory;

// The configuration resource: the minimum version the back end accepts.
class ConfigRepository {
public:
    ConfigRepository(ApiClientFactory& api, QPointer<QObject> context) : _api(api), _context(std::move(context)) {}

    // The raw reply; callers read "build_number", "latest_version_name" and "latest_build_url".
    QCoro::Task<HttpResponse> getAppVersion();

private:
    ApiClientFactory& _api;
    QPointer<QObject> _context;
};

}  // namespace kestrova
