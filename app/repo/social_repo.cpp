/*
 * Carries out the connect, status and disconnect calls that the Discord, Twitch and X repositories
 * share. Each call builds a request under the subclass's prefix, sends it through callBackEnd with
 * the stored context, awaits the reply and decodes it. connect and checkStatus need a JSON object
 * reply; disconnect takes either a JSON string or a raw body. The subclasses only fix the prefix.
 */
#include "repo/social_repo.h"

#include "repo/back_end.h"
#include "core/decode_error.h"

namespace kestrova {

namespace {

// A body that is not JSON and JSON of another shape (an array, a string) both end as DecodeError,
// so callers can look up keys without checking. The returned reference points into `response`.
const Json& socialReplyObject(const HttpResponse& response) {
    if (!response.isJson || !response.data.is_object())
        throw DecodeError(DecodeError::Kind::WrongType, QStringLiteral("The reply is not a JSON object"));
    return response.data;
}

}  // namespace

SocialLinkRepository::SocialLinkRepository(ApiClientFactory& api, QPointer<QObject> context, QString prefix)
    : _api(api), _context(std::move(context)), _prefix(std::move(prefix)) {}

QCoro::Task<QString> SocialLinkRepository::connect() {
    QCoro::Task<HttpResponse> call =
        callBackEnd(_api, _context, true, getRequest(_prefix + QStringLiteral("connect/")));
    const HttpResponse reply = co_await std::move(call);
    const Json& object = socialReplyObject(reply);
    const auto url = object.find("url");
    // A missing "url" key or a value that is not a string (such as null) is a DecodeError, never
    // an empty address.
    if (url == object.end() || !url->is_string())
        throw DecodeError(DecodeError::Kind::WrongType, QStringLiteral("The reply has no address"));
    co_return QString::fromStdString(url->get<std::string>());
}

QCoro::Task<Json> SocialLinkRepository::checkStatus() {
    QCoro::Task<HttpResponse> call =
        callBackEnd(_api, _context, true, getRequest(_prefix + QStringLiteral("check_status/")));
    const HttpResponse reply = co_await std::move(call);
    // Copied out of the reply so that the returned value does not refer into the coroutine's
    // local.
    Json object = socialReplyObject(reply);
    co_return object;
}

QCoro::Task<QString> SocialLinkRepository::disconnect() {
    // Built field by field as a POST, and no body is set.
    HttpRequest request;
    request.method = "POST";
    request.path = _prefix + QStringLiteral("disconnect/");
    QCoro::Task<HttpResponse> call = callBackEnd(_api, _context, true, std::move(request));
    const HttpResponse reply = co_await std::move(call);
    // A text: a JSON string, or a body that is not JSON at all.
    if (reply.isJson) {
        if (!reply.data.is_string())
            throw DecodeError(DecodeError::Kind::WrongType, QStringLiteral("The reply is not a text"));
        co_return QString::fromStdString(reply.data.get<std::string>());
    }
    // A body that is not JSON is read as UTF-8 text, so a plain "ok" body returns "ok".
    co_return QString::fromUtf8(reply.body);
}

// Only the prefix differs between the subclasses, so DiscordRepository's connect requests
// "/discord/connect/".
DiscordRepository::DiscordRepository(ApiClientFactory& api, QPointer<QObject> context)
    : SocialLinkRepository(api, std::move(context), QStringLiteral("/discord/")) {}

TwitchRepository::TwitchRepository(ApiClientFactory& api, QPointer<QObject> context)
    : SocialLinkRepository(api, std::move(context), QStringLiteral("/twitch/")) {}

XRepository::XRepository(ApiClientFactory& api, QPointer<QObject> context)
    : SocialLinkRepository(api, std::move(context), QStringLiteral("/x/")) {}

}  // namespace kestrova
