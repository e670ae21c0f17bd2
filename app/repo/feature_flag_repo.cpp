/*
 * Asks the back end whether the "extra-missions" flag is on. It answers false when the request
 * fails with CustomApiError or when the reply lacks the expected shape, instead of throwing; other
 * exceptions still propagate.
 */
#include "repo/feature_flag_repo.h"

#include "repo/back_end.h"
#include "core/api/custom_api_error.h"
#include "core/log.h"

namespace kestrova {

QCoro::Task<bool> FeatureFlagRepository::isFeatureActive() {
    HttpResponse reply;
    try {
        QCoro::Task<HttpResponse> call =
            callBackEnd(_api, _context, true, getRequest(QStringLiteral("/feature-flags/")));
        reply = co_await std::move(call);
    } catch (const CustomApiError& error) {
        // The failure is only logged; the false answer below hides it from the caller.
        logLine(QStringLiteral("Erro ao buscar feature flags: ") + error.message);
        co_return false;
    }
    const Json& body = reply.data;
    if (!body.is_object())
        co_return false;
    const auto results = body.find("results");
    if (results == body.end() || !results->is_array())
        co_return false;
    // The first flag named "extra-missions" decides, so a later duplicate is never read. is_active
    // must be a real JSON boolean: "true" as text counts as off.
    for (const Json& flag : *results) {
        if (!flag.is_object())
            continue;
        const auto name = flag.find("name");
        if (name != flag.end() && *name == "extra-missions") {
            const auto active = flag.find("is_active");
            co_return active != flag.end() && active->is_boolean() && active->get<bool>();
        }
    }
    co_return false;
}

}  // namespace kestrova
