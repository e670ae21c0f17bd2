/*
 * Fetches the minimum app version and the two legal documents from the back end. The version reply
 * is returned untouched. The documents pass through documentText, which turns a JSON string into
 * its value, reads a JSON null or an empty body as none, and otherwise takes the raw body as UTF-8
 * text.
 */
#include "repo/config_repo.h"

#include "repo/back_end.h"

namespace kestrova {

namespace {

std::optional<QString> documentText(const HttpResponse& reply) {
    if (reply.isJson) {
        if (reply.data.is_string())
            return jsonText(reply.data);
        if (reply.data.is_null())
            return std::nullopt;
    }
    // A JSON object or list is not unpacked; it falls through and is returned as the raw text of
    // its body.
    if (reply.body.isEmpty())
        return std::nullopt;
    return QString::fromUtf8(reply.body);
}

}  // namespace

QCoro::Task<HttpResponse> ConfigRepository::getAppVersion() {
    QCoro::Task<HttpResponse> call = callBackEnd(_api, _context, true, getRequest(QStringLiteral("/minimum_version/")));
    co_return co_await std::move(call);
}

QCoro::Task<std::optional<QString>> ConfigRepository::getUseTerms() {
    QCoro::Task<HttpResponse> call = callBackEnd(_api, _context, true, getRequest(QStringLiteral("/use_terms/")));
    const HttpResponse reply = co_await std::move(call);
    co_return documentText(reply);
}

QCoro::Task<std::optional<QString>> ConfigRepository::getPrivacyPolicy() {
    QCoro::Task<HttpResponse> call = callBackEnd(_api, _context, true, getRequest(QStringLiteral("/privacy_policy/")));
    const HttpResponse reply = co_await std::move(call);
    co_return documentText(reply);
}

}  // namespace kestrova
