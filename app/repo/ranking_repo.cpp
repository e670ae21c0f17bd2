#include "repo/ranking_repo.h"

#include "core/api/back_end.h"
#include "models/api/season.h"
#include "repo/economy_reply.h"

namespace kestrova {

QCoro::Task<Season> RankingRepository::getCurrentSeason() {
    const HttpResponse reply =
        co_await callBackEnd(_api, _context, true, getRequest(QStringLiteral("/seasons/current/")));
    co_return economy_reply::record<Season>(reply);
}

}  // namespace kestrova
