#pragma once

#include "core/api/http_client.h"

#include <QObject>
#include <QPointer>

namespace kestrova {

class ApiClientFactory;

// One request to the back end as every repository makes it: a fresh client from `api` for the
// screen that asks, and a transport failure turned into CustomApiError.
QCoro::Task<HttpResponse> callBackEnd(ApiClientFactory& api, QPointer<QObject> context, bool withInterceptors,
                                      HttpRequest request);

HttpRequest getRequest(const QString& path, const QUrlQuery& query = {});
HttpRequest sendRequest(const QByteArray& method, const QString& path, const Json& body = Json::object());

}  // namespace kestrova
