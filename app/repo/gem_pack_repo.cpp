#include "repo/gem_pack_repo.h"

#include "repo/back_end.h"
#include "models/api/gem_pack.h"
#include "repo/economy_reply.h"

namespace kestrova {

GemPackRepository::GemPackRepository(ApiClientFactory& api, QPointer<QObject> context)
    : _api(api), _context(std::move(context)) {}

QCoro::Task<std::vector<GemPack>> GemPackRepository::getGemPacks() {
    QCoro::Task<HttpResponse> call = callBackEnd(_api, _context, true, getRequest(QStringLiteral("/gem_packs/")));
    const HttpResponse reply = co_await std::move(call);
    co_return economy_reply::results<GemPack>(reply);
}

}  // namespace kestrova
