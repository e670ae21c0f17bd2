/*
 * Sends the tournament calls under "/tournaments/<id>/" and hands each reply to the economy_reply
 * helpers, which decode a single record, a list, or nothing at all.
 */
#include "repo/tournament_repo.h"

#include "repo/back_end.h"
#include "core/api/path.h"
#include "models/api/tournament.h"
#include "models/api/tournament_player.h"
#include "repo/economy_reply.h"

namespace kestrova {

namespace {

// The id segment always ends in a slash: id 7 with "ranking/" gives "/tournaments/" +
// pathSegment(7) + "/ranking/", and with no rest the path ends at "/".
QString tournamentPath(qint64 id, const QString& rest = QString()) {
    return QStringLiteral("/tournaments/") + pathSegment(id) + QLatin1Char('/') + rest;
}

}  // namespace

TournamentRepository::TournamentRepository(ApiClientFactory& api, QPointer<QObject> context)
    : _api(api), _context(std::move(context)) {}

QCoro::Task<Tournament> TournamentRepository::get(qint64 id) {
    QCoro::Task<HttpResponse> call = callBackEnd(_api, _context, true, getRequest(tournamentPath(id)));
    const HttpResponse reply = co_await std::move(call);
    co_return economy_reply::record<Tournament>(reply);
}

QCoro::Task<std::vector<TournamentPlayer>> TournamentRepository::ranking(qint64 id) {
    QCoro::Task<HttpResponse> call =
        callBackEnd(_api, _context, true, getRequest(tournamentPath(id, QStringLiteral("ranking/"))));
    const HttpResponse reply = co_await std::move(call);
    co_return economy_reply::list<TournamentPlayer>(reply);
}

// The reply is awaited only so that a failure is raised; its body is discarded.
QCoro::Task<> TournamentRepository::join(qint64 id) {
    QCoro::Task<HttpResponse> call =
        callBackEnd(_api, _context, true, economy_reply::bodiless("POST", tournamentPath(id, QStringLiteral("join/"))));
    co_await std::move(call);
}

}  // namespace kestrova
