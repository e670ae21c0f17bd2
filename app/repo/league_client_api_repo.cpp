#include "repo/league_client_api_repo.h"

#include "repo/api_client_factory.h"
#include "core/api/custom_api_error.h"
#include "core/decode_error.h"
#include "models/lol_game_data.h"

#include <QTcpSocket>
#include <QUrl>

#include <qcoro6/qcoro/qcoroabstractsocket.h>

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

QCoro::Task<std::optional<LOLGameData>> LeagueClientApiRepository::runningGame() {
    // Polled every second through a whole battle, mostly with no game running: a refused
    // connection is the usual answer, and it costs a connect, not a request that fails.
    const QUrl address(_api.liveClientTrust().baseUrl);
    {
        QTcpSocket probe;
        probe.connectToHost(address.host(), quint16(address.port(443)));
        const bool connected = co_await qCoro(probe).waitForConnected(std::chrono::seconds(1));
        if (!connected && probe.error() == QAbstractSocket::ConnectionRefusedError)
            co_return std::nullopt;
        probe.abort();
    }
    QCoro::Task<LOLGameData> read = getAccount();
    LOLGameData data = co_await std::move(read);
    co_return std::optional<LOLGameData>(std::move(data));
}

}  // namespace kestrova
