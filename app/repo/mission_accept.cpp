#include "repo/mission_accept.h"

#include "core/api/back_end.h"
#include "core/api/path.h"

#include <stdexcept>

namespace kestrova {

QCoro::Task<> acceptExtraMission(ApiClientFactory& api, QPointer<QObject> context, bool withInterceptors,
                                 QString battleId, qint64 missionId, qint64 stake) {
    // An empty id would address "/battles//mission/", which is no battle's.
    if (battleId.isEmpty())
        throw std::invalid_argument("An extra mission is accepted for a battle's id, and this one is empty");
    const Json body = {{"mission", missionId}, {"stake_coins", stake}};
    HttpRequest request =
        sendRequest("POST", QStringLiteral("/battles/") + pathSegment(battleId) + QStringLiteral("/mission/"), body);
    co_await callBackEnd(api, std::move(context), withInterceptors, std::move(request));
}

}  // namespace kestrova
