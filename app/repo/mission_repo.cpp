#include "repo/mission_repo.h"

#include "repo/back_end.h"
#include "core/api/path.h"
#include "models/api/extra_missions.h"
#include "core/decode_error.h"

#include <stdexcept>

namespace kestrova {

QCoro::Task<ExtraMission> MissionRepository::getMissions(QString battleId) {
    // An empty id would address "/battles//mission/", which is no battle's.
    if (battleId.isEmpty())
        throw std::invalid_argument("The extra missions are read by the battle's id, and this one is empty");
    HttpRequest request = getRequest(QStringLiteral("/battles/") + pathSegment(battleId) + QStringLiteral("/mission/"));
    QCoro::Task<HttpResponse> call = callBackEnd(_api, _context, _withInterceptors, std::move(request));
    const HttpResponse reply = co_await std::move(call);
    if (reply.body.trimmed().isEmpty())
        co_return ExtraMission();
    if (!reply.isJson || !reply.data.is_object())
        throw DecodeError(DecodeError::Kind::WrongType, QStringLiteral("The extra missions are not a JSON object"));
    if (reply.data.empty())
        co_return ExtraMission();
    co_return ExtraMission::fromJson(reply.data);
}

QCoro::Task<> MissionRepository::acceptMission(QString battleId, qint64 missionId, qint64 stake) {
    if (battleId.isEmpty())
        throw std::invalid_argument("An extra mission is accepted for a battle's id, and this one is empty");
    const Json body = {{"mission", missionId}, {"stake_coins", stake}};
    HttpRequest request =
        sendRequest("POST", QStringLiteral("/battles/") + pathSegment(battleId) + QStringLiteral("/mission/"), body);
    QCoro::Task<HttpResponse> call = callBackEnd(_api, _context, _withInterceptors, std::move(request));
    co_await std::move(call);
}

}  // namespace kestrova
