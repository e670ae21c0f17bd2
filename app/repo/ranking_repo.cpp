#include "repo/ranking_repo.h"

#include "core/api/back_end.h"
#include "models/api/season.h"
#include "repo/economy_reply.h"

namespace kestrova {

RankingRepository::RankingRepository(ApiClientFactory& api, QPointer<QObject> context, bool withInterceptors)
    : _api(api), _context(std::move(context)), _withInterceptors(withInterceptors) {}

QCoro::Task<Season> RankingRepository::getCurrentSeason() {
    const HttpResponse reply =
        co_await callBackEnd(_api, _context, _withInterceptors, getRequest(QStringLiteral("/seasons/current/")));
    co_return economy_reply::record<Season>(reply);
}

}  // namespace kestrova
