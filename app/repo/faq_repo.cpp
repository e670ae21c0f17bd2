/*
 * Fetches the help page's questions as one bare JSON list and decodes each element into a record,
 * in the reply's order.
 */
#include "repo/faq_repo.h"

#include "repo/back_end.h"
#include "models/api/faq.h"
#include "core/decode_error.h"

namespace kestrova {

QCoro::Task<std::vector<Faq>> FaqRepository::listFaq() {
    QCoro::Task<HttpResponse> call = callBackEnd(_api, _context, true, getRequest(QStringLiteral("/faq/")));
    const HttpResponse reply = co_await std::move(call);
    // An object is refused here even if it holds a "results" list; only a bare array is read.
    if (!reply.isJson || !reply.data.is_array())
        throw DecodeError(DecodeError::Kind::WrongType, QStringLiteral("The FAQ reply is not a list"));
    co_return recordsFromJson<Faq>(reply.data);
}

}  // namespace kestrova
