/*
 * Reads the banner list from the back end's paged reply, keeping only the records under "results".
 */
#include "repo/banners_repo.h"

#include "repo/back_end.h"
#include "models/api/banner.h"
#include "core/decode_error.h"

namespace kestrova {

QCoro::Task<std::vector<Banner>> BannersRepository::getAllBanners() {
    QCoro::Task<HttpResponse> call =
        callBackEnd(_api, _context, _withInterceptors, getRequest(QStringLiteral("/banners/")));
    const HttpResponse reply = co_await std::move(call);
    // A reply that is not JSON, not an object, or has no "results" becomes a DecodeError rather
    // than an empty list, so it cannot pass for no banners.
    if (!reply.isJson || !reply.data.is_object() || !reply.data.contains("results"))
        throw DecodeError(DecodeError::Kind::WrongType, QStringLiteral("The banners reply has no \"results\""));
    co_return recordsFromJson<Banner>(reply.data["results"]);
}

}  // namespace kestrova
