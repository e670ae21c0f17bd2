#pragma once

#include "demo_accounts.h"
#include "fake_backend.h"

#include <QObject>
#include <QSet>
#include <QStringList>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

class QDateTime;

namespace kestrova::testing {

// The text the back end shows for a league's status.
const char* demoLeagueStatusDisplay(const std::string& status);

// One scored League of Legends match of a league round, as the back end sends it.
Json leagueMatchJson(const char* score, int duration = 600);

// A player's scores in a league: one round holding `matches`.
Json leagueRoundScores(std::initializer_list<Json> matches);

// One league of the demo back end, as both the league list and the league page see it.
struct DemoLeague {
    Json league;          // as the back end answers it, `has_joined` aside
    Json rounds;          // null: the rounds follow from the league's start, count and duration
    QStringList players;  // the standings, best first
    QSet<std::int64_t> joined;
};

// The leagues of one run of the demo back end: the list's routes (demo_league_routes.cpp) and the
// league page's (demo_league_page_routes.cpp) read and change this one set, so that every league
// of the list opens on the page and a league made with the form is there too. Times are laid
// around the moment the back end starts.
class DemoLeagues : public QObject {
    Q_OBJECT
public:
    // The set installed on `backend`, made with the demo leagues on the first call.
    static DemoLeagues& of(FakeBackend& backend, std::shared_ptr<DemoAccounts> accounts);

    DemoAccounts& accounts() const { return *_accounts; }
    std::vector<DemoLeague>& all() { return _leagues; }
    // The league `id` names, when the caller may see it: a draft only by its owner.
    DemoLeague* find(const QString& id, const DemoAccounts::Entry* caller);
    // The league `id` names, whoever asks.
    DemoLeague* byId(const QString& id);
    DemoLeague& add(DemoLeague league);
    std::int64_t takeNextId() { return _nextId++; }

    // The league as `caller` reads it.
    static Json answer(const DemoLeague& league, const DemoAccounts::Entry* caller);
    // Its rounds as of `now`.
    static Json roundsOf(const DemoLeague& league, const QDateTime& now);
    static bool ownedBy(const Json& league, const Json& account);

private:
    DemoLeagues(FakeBackend& backend, std::shared_ptr<DemoAccounts> accounts);

    std::shared_ptr<DemoAccounts> _accounts;
    std::vector<DemoLeague> _leagues;
    std::int64_t _nextId = 100;
};

}  // namespace kestrova::testing
