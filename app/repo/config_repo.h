#pragma once

#include "core/api/http_client.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

namespace kestrova {

class ApiClientFactory;

// The configuration resources: the minimum version the back end accepts and the two legal texts.
class ConfigRepository {
public:
    ConfigRepository(ApiClientFactory& api, QPointer<QObject> context) : _api(api), _context(std::move(context)) {}

    // The raw reply; callers read "build_number", "latest_version_name" and "latest_build_url".
    QCoro::Task<HttpResponse> getAppVersion();
    // The Markdown documents, the whole body read as text (a JSON string gives its value); none
    // for an empty or null body.
    QCoro::Task<std::optional<QString>> getUseTerms();
    QCoro::Task<std::optional<QString>> getPrivacyPolicy();

private:
    ApiClientFactory& _api;
    QPointer<QObject> _context;
};

}  // namespace kestrova
