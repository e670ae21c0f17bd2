#include "repo/gem_conversion_repo.h"

#include "repo/back_end.h"
#include "models/api/account.h"
#include "repo/economy_reply.h"

namespace kestrova {

GemConversionRepository::GemConversionRepository(ApiClientFactory& api, QPointer<QObject> context)
    : _api(api), _context(std::move(context)) {}

QCoro::Task<Account> GemConversionRepository::convert(qint64 gems) {
    const Json body = {{"gems", gems}};
    QCoro::Task<HttpResponse> call =
        callBackEnd(_api, _context, true, sendRequest("POST", QStringLiteral("/gem_converter/"), body));
    const HttpResponse reply = co_await std::move(call);
    co_return economy_reply::record<Account>(reply);
}

}  // namespace kestrova
