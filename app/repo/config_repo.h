#pragma once

#include "core/api/http_client.h"

#include <QObject>
#include <QPointer>

namespace kestrova {

// The configuration resource: the minimum version the back end accepts.
class ConfigRepository {
public:
    explicit ConfigRepository(QPointer<QObject> context) : _context(std::move(context)) {}

    // The raw reply; callers read "build_number", "latest_version_name" and "latest_build_url".
    QCoro::Task<HttpResponse> getAppVersion();

private:
    QPointer<QObject> _context;
};

}  // namespace kestrova
