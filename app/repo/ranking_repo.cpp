#include "repo/ranking_repo.h"

#include "repo/back_end.h"
#include "core/worker.h"
#include "models/api/season.h"
#include "repo/economy_reply.h"

namespace kestrova {

RankingRepository::RankingRepository(ApiClientFactory& api, QPointer<QObject> context, bool withInterceptors)
    : _api(api), _context(std::move(context)), _withInterceptors(withInterceptors) {}

QCoro::Task<Season> RankingRepository::getCurrentSeason() {
    QCoro::Task<HttpResponse> call =
        callBackEnd(_api, _context, _withInterceptors, getRequest(QStringLiteral("/seasons/current/")));
    HttpResponse reply = co_await std::move(call);
    if (reply.body.size() < kParseOnWorkerBytes)
        co_return economy_reply::record<Season>(reply);
    // A season with a long ranking: its records are made on a worker, where the tree then goes.
    auto decode = [reply = std::move(reply)]() mutable {
        const HttpResponse held = std::move(reply);
        return economy_reply::record<Season>(held);
    };
    co_return co_await onWorker(std::move(decode));
}

}  // namespace kestrova
