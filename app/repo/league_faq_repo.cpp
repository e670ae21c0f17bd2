#include "repo/league_faq_repo.h"

#include "repo/back_end.h"
#include "models/api/faq.h"
#include "repo/economy_reply.h"

namespace kestrova {

LeagueFaqRepository::LeagueFaqRepository(ApiClientFactory& api, QPointer<QObject> context)
    : _api(api), _context(std::move(context)) {}

QCoro::Task<std::vector<Faq>> LeagueFaqRepository::listFaq() {
    QCoro::Task<HttpResponse> call = callBackEnd(_api, _context, true, getRequest(QStringLiteral("/leaguefaq/")));
    const HttpResponse reply = co_await std::move(call);
    co_return economy_reply::list<Faq>(reply);
}

}  // namespace kestrova
