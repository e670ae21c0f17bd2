#pragma once

#include <QObject>
#include <QPointer>

#include <optional>

#include <qcoro6/qcoro/qcorotask.h>

namespace kestrova {

class ApiClientFactory;
class LOLGameData;

// The League of Legends game client's local live-data service, on the player's own machine. Its
// certificate must chain to the game maker's root, which the client factory trusts for that
// address alone; no request carries the session token and no failure is shown on the screen.
class LeagueClientApiRepository {
public:
    LeagueClientApiRepository(ApiClientFactory& api, QPointer<QObject> context);

    // The whole document of the running match. A failed request (no game running, refused,
    // timed out, a status other than 2xx, an untrusted certificate) throws CustomApiError; a
    // document that does not decode throws DecodeError.
    QCoro::Task<LOLGameData> getAccount();
    // The same document, or none when nobody listens at the game client's address (no game is
    // running): an expected answer, found without a request; any other failure throws as above.
    QCoro::Task<std::optional<LOLGameData>> runningGame();

private:
    ApiClientFactory& _api;
    QPointer<QObject> _context;
};

}  // namespace kestrova
