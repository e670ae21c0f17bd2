#include "repo/battle_repo.h"

#include "core/api/back_end.h"
#include "core/api/path.h"
#include "models/api/battle.h"
#include "models/api/battle_summary.h"
#include "models/decode_error.h"
#include "models/record_list.h"

#include <stdexcept>

namespace kestrova {

QCoro::Task<Battle> BattleRepository::retrieve(QString publicId) {
    if (publicId.isEmpty())
        throw std::invalid_argument("A battle is read by its public id, and this one is empty");
    HttpRequest request = getRequest(QStringLiteral("/battles/") + pathSegment(publicId) + QLatin1Char('/'));
    const HttpResponse reply = co_await callBackEnd(_api, _context, true, std::move(request));
    if (!reply.isJson || !reply.data.is_object())
        throw DecodeError(DecodeError::Kind::WrongType, QStringLiteral("The battle is not a JSON object"));
    co_return Battle::fromJson(reply.data);
}

QCoro::Task<std::vector<Battle>> BattleRepository::list() {
    HttpResponse reply = co_await callBackEnd(_api, _context, true, getRequest(QStringLiteral("/battles/")));
    if (!reply.isJson || !reply.data.is_object())
        throw DecodeError(DecodeError::Kind::WrongType, QStringLiteral("The battles page is not a JSON object"));
    const auto results = reply.data.find("results");
    if (results == reply.data.end() || !results->is_array())
        throw DecodeError(DecodeError::Kind::WrongType, QStringLiteral("The battles page has no results list"));
    Json list = std::move(*results);
    co_return co_await recordsFromJsonOffThread<Battle>(std::move(list));
}

QCoro::Task<BattleSummary> BattleRepository::getSummary() {
    const HttpResponse reply =
        co_await callBackEnd(_api, _context, true, getRequest(QStringLiteral("/battles/summary/")));
    if (!reply.isJson || !reply.data.is_object())
        throw DecodeError(DecodeError::Kind::WrongType, QStringLiteral("The battle summary is not a JSON object"));
    co_return BattleSummary::fromJson(reply.data);
}

}  // namespace kestrova
