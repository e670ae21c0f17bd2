#pragma once

#include "models/api/league.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <qcoro6/qcoro/qcorotask.h>

#include <vector>

namespace kestrova {

class ApiClientFactory;
class LeaguePlayer;
class LeagueRound;
class LeagueRoundScore;

// One page of the league list; only the first page is ever asked for.
struct LeagueResponse {
    std::vector<League> results;  // in reply order
    bool hasNext = false;         // the back end has a further page
};

// The player-run leagues. Holds no data: each method makes one request for the screen that built
// it and decodes the reply. Every failure of the request is shown on that screen (a red snack bar)
// and arrives as CustomApiError; a reply of the wrong shape arrives as DecodeError.
class LeagueRepository {
public:
    LeagueRepository(ApiClientFactory& api, QPointer<QObject> context);

    // The filters are lists of wire values joined by commas, sent as they are; the search text is
    // encoded whole.
    QCoro::Task<LeagueResponse> list(QString typeFilter, QString search, QString statusFilter);
    QCoro::Task<League> get(qint64 id);
    // The league is sent whole, every key present (an absent value as null).
    QCoro::Task<League> create(League league);
    // By the league's own id; a league without one is refused before any request.
    QCoro::Task<League> update(League league);
    QCoro::Task<> publish(qint64 id);
    QCoro::Task<> join(qint64 id);
    QCoro::Task<std::vector<LeagueRound>> listRounds(qint64 id);
    QCoro::Task<std::vector<LeaguePlayer>> ranking(qint64 id);
    // An empty username asks for every match, with no query at all.
    QCoro::Task<std::vector<LeagueRoundScore>> getBattles(qint64 id, QString username);

    static constexpr const char* kListedStatuses = "PUBLISHED,IN_PROGRESS,FINISHED";
    static constexpr const char* kListedTypes = "DAILY,SERIES";

private:
    ApiClientFactory& _api;
    QPointer<QObject> _context;
};

}  // namespace kestrova
