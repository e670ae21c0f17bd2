#include "repo/league_repo.h"

#include "repo/back_end.h"
#include "core/api/path.h"
#include "models/api/league.h"
#include "models/api/league_player.h"
#include "models/api/league_round.h"
#include "models/api/league_round_score.h"
#include "repo/economy_reply.h"

#include <stdexcept>

namespace kestrova {

namespace {

QString leaguePath(qint64 id, const QString& rest = QString()) {
    return QStringLiteral("/leagues/") + pathSegment(id) + QLatin1Char('/') + rest;
}

// A filter is a list of wire values: its commas separate them and stay as they are; anything else
// that could end the value is encoded.
// Never a null text: the query then still carries "key=" with nothing after it.
QString queryValue(const QByteArray& encoded) {
    return encoded.isEmpty() ? QStringLiteral("") : QString::fromLatin1(encoded);
}

QString filterValue(const QString& filter) {
    return queryValue(QUrl::toPercentEncoding(filter, ","));
}

QString userValue(const QString& text) {
    return queryValue(QUrl::toPercentEncoding(text));
}

}  // namespace

LeagueRepository::LeagueRepository(ApiClientFactory& api, QPointer<QObject> context)
    : _api(api), _context(std::move(context)) {}

QCoro::Task<LeagueResponse> LeagueRepository::list(QString typeFilter, QString search, QString statusFilter) {
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("status"), filterValue(statusFilter));
    query.addQueryItem(QStringLiteral("league_type"), filterValue(typeFilter));
    query.addQueryItem(QStringLiteral("page"), QStringLiteral("1"));
    query.addQueryItem(QStringLiteral("search"), userValue(search));
    QCoro::Task<HttpResponse> call = callBackEnd(_api, _context, true, getRequest(QStringLiteral("/leagues/"), query));
    const HttpResponse reply = co_await std::move(call);
    const Json& page = economy_reply::object(reply);
    LeagueResponse response;
    response.results = economy_reply::results<League>(reply);
    const auto next = page.find("next");
    response.hasNext = next != page.end() && !next->is_null();
    co_return response;
}

QCoro::Task<League> LeagueRepository::get(qint64 id) {
    QCoro::Task<HttpResponse> call = callBackEnd(_api, _context, true, getRequest(leaguePath(id)));
    const HttpResponse reply = co_await std::move(call);
    co_return economy_reply::record<League>(reply);
}

QCoro::Task<League> LeagueRepository::create(League league) {
    HttpRequest request = sendRequest("POST", QStringLiteral("/leagues/"), league.toJson());
    QCoro::Task<HttpResponse> call = callBackEnd(_api, _context, true, std::move(request));
    const HttpResponse reply = co_await std::move(call);
    co_return economy_reply::record<League>(reply);
}

QCoro::Task<League> LeagueRepository::update(League league) {
    if (!league.id())
        throw std::invalid_argument("A league is updated by its id, and this one has none");
    HttpRequest request = sendRequest("PUT", leaguePath(*league.id()), league.toJson());
    QCoro::Task<HttpResponse> call = callBackEnd(_api, _context, true, std::move(request));
    const HttpResponse reply = co_await std::move(call);
    co_return economy_reply::record<League>(reply);
}

QCoro::Task<> LeagueRepository::publish(qint64 id) {
    QCoro::Task<HttpResponse> call =
        callBackEnd(_api, _context, true, economy_reply::bodiless("POST", leaguePath(id, QStringLiteral("publish/"))));
    co_await std::move(call);
}

QCoro::Task<> LeagueRepository::join(qint64 id) {
    QCoro::Task<HttpResponse> call = callBackEnd(
        _api, _context, true, economy_reply::bodiless("POST", leaguePath(id, QStringLiteral("participants/"))));
    co_await std::move(call);
}

QCoro::Task<std::vector<LeagueRound>> LeagueRepository::listRounds(qint64 id) {
    QCoro::Task<HttpResponse> call =
        callBackEnd(_api, _context, true, getRequest(leaguePath(id, QStringLiteral("rounds/"))));
    const HttpResponse reply = co_await std::move(call);
    co_return economy_reply::list<LeagueRound>(reply);
}

QCoro::Task<std::vector<LeaguePlayer>> LeagueRepository::ranking(qint64 id) {
    // The back end wants the key even with nothing to look for.
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("username"), QStringLiteral(""));
    QCoro::Task<HttpResponse> call =
        callBackEnd(_api, _context, true, getRequest(leaguePath(id, QStringLiteral("rankings/")), query));
    const HttpResponse reply = co_await std::move(call);
    co_return economy_reply::list<LeaguePlayer>(reply);
}

QCoro::Task<std::vector<LeagueRoundScore>> LeagueRepository::getBattles(qint64 id, QString username) {
    const QUrlQuery query = username.isEmpty() ? QUrlQuery() : queryParam(QStringLiteral("username"), username);
    QCoro::Task<HttpResponse> call =
        callBackEnd(_api, _context, true, getRequest(leaguePath(id, QStringLiteral("get_battles/")), query));
    const HttpResponse reply = co_await std::move(call);
    co_return economy_reply::list<LeagueRoundScore>(reply);
}

}  // namespace kestrova
