/*
 * Reads battles from the back end: one battle by public id, the first page of the list, and the
 * summary. Each method makes one callBackEnd request with the error presenter on. It then checks
 * the reply's JSON shape and throws DecodeError when the shape is wrong. The list asks for its
 * JSON as raw text and parses it straight into records, on a worker once the body reaches
 * kParseOnWorkerBytes.
 */
#include "repo/battle_repo.h"

#include "repo/back_end.h"
#include "core/api/path.h"
#include "core/worker.h"
#include "models/api/battle.h"
#include "models/api/battle_summary.h"
#include "core/decode_error.h"
#include "models/record_page.h"

#include <stdexcept>

namespace kestrova {

QCoro::Task<Battle> BattleRepository::retrieve(QString publicId) {
    // Refused before any client is made, so an empty id costs no request.
    if (publicId.isEmpty())
        throw std::invalid_argument("A battle is read by its public id, and this one is empty");
    HttpRequest request = getRequest(QStringLiteral("/battles/") + pathSegment(publicId) + QLatin1Char('/'));
    QCoro::Task<HttpResponse> call = callBackEnd(_api, _context, true, std::move(request));
    const HttpResponse reply = co_await std::move(call);
    if (!reply.isJson || !reply.data.is_object())
        throw DecodeError(DecodeError::Kind::WrongType, QStringLiteral("The battle is not a JSON object"));
    co_return Battle::fromJson(reply.data);
}

QCoro::Task<std::vector<Battle>> BattleRepository::list() {
    HttpRequest request = getRequest(QStringLiteral("/battles/"));
    // Read as one tree, then as records, a long page held its text, its tree and its records at once.
    request.options.insert(QStringLiteral("jsonAsText"));
    QCoro::Task<HttpResponse> call = callBackEnd(_api, _context, true, std::move(request));
    HttpResponse reply = co_await std::move(call);
    // Measured before the body is moved into the lambda, which leaves reply.body empty afterwards.
    const bool large = reply.body.size() >= kParseOnWorkerBytes;
    // The lambda owns the body by move, so the same parse can run here or on a worker without
    // copying the text.
    auto read = [body = std::move(reply.body)] {
        RecordPage<Battle> page = recordsInPage<Battle>(body, "results");
        // The two bad page shapes each get their own message; any other shape hands back the
        // parsed records.
        if (page.shape == PageShape::NotAnObject)
            throw DecodeError(DecodeError::Kind::WrongType, QStringLiteral("The battles page is not a JSON object"));
        if (page.shape == PageShape::NoList)
            throw DecodeError(DecodeError::Kind::WrongType, QStringLiteral("The battles page has no results list"));
        return std::move(page.records);
    };
    // Small pages parse on the calling thread and skip the hop to a worker. For example, a body
    // one byte under kParseOnWorkerBytes is read inline.
    if (!large)
        co_return read();
    co_return co_await onWorker(std::move(read));
}

QCoro::Task<BattleSummary> BattleRepository::getSummary() {
    QCoro::Task<HttpResponse> call = callBackEnd(_api, _context, true, getRequest(QStringLiteral("/battles/summary/")));
    const HttpResponse reply = co_await std::move(call);
    if (!reply.isJson || !reply.data.is_object())
        throw DecodeError(DecodeError::Kind::WrongType, QStringLiteral("The battle summary is not a JSON object"));
    co_return BattleSummary::fromJson(reply.data);
}

}  // namespace kestrova
