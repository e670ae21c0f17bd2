#include "repo/league_client_api_repo.h"

#include "repo/api_client_factory.h"
#include "core/api/custom_api_error.h"
#include "core/decode_error.h"
#include "models/lol_game_data.h"

namespace kestrova {

LeagueClientApiRepository::LeagueClientApiRepository(ApiClientFactory& api, QPointer<QObject> context)
    : _api(api), _context(std::move(context)) {}

QCoro::Task<LOLGameData> LeagueClientApiRepository::getAccount() {
    const QString baseUrl = _api.liveClientTrust().baseUrl;
    std::unique_ptr<HttpClient> client = co_await _api.getClient(baseUrl, _context, false);
    HttpRequest request;
    request.path = QStringLiteral("/liveclientdata/allgamedata");
    request.options.insert(QStringLiteral("withNoToken"));
    std::optional<HttpResponse> reply;
    std::optional<CustomApiError> failure;
    try {
        reply = co_await client->send(std::move(request));
    } catch (const TransportError& error) {
        failure = toCustomApiError(error);
    }
    if (failure)
        throw *failure;
    // The game client's content type is not relied on: the body is read as JSON either way.
    const std::optional<Json> document = reply->isJson ? std::optional<Json>(reply->data) : parseJson(reply->body);
    if (!document || !document->is_object())
        throw DecodeError(DecodeError::Kind::WrongType, QStringLiteral("The live-client reply is not a JSON object"));
    co_return LOLGameData::fromJson(*document);
}

}  // namespace kestrova
