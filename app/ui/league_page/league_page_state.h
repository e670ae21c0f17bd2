#pragma once

#include "core/api/action.h"
#include "core/api/loadable.h"
#include "core/lifeline.h"
#include "models/api/account.h"
#include "models/api/league.h"
#include "models/api/league_player.h"
#include "models/api/league_round.h"
#include "models/api/league_round_score.h"
#include "repo/league_repo.h"
#include "ui/league_page/league_page_rules.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace kestrova {

class ApiClientFactory;
class Clock;
class ClockTimer;

using league_page_rules::LeagueTab;

// What the league page knows of one league and what it does with it, apart from its widgets: the
// league and its rounds, the standings with their search, the matches of the chosen player, the
// countdown, the open tab and the join under way. The views listen to its signals.
class LeaguePageState : public QObject {
    Q_OBJECT
public:
    // `context` is the view on which the HTTP client tells a failed request (none: logged only).
    LeaguePageState(ApiClientFactory& api, int leagueId, Clock& clock, QPointer<QObject> context,
                    QObject* parent = nullptr);
    ~LeaguePageState() override;

    int leagueId() const { return _leagueId; }  // for the tests, which check the page they opened
    const Loadable<League>& league() const { return _league; }
    const Loadable<std::vector<LeagueRound>>& rounds() const { return _rounds; }
    const Loadable<std::vector<LeaguePlayer>>& ranking() const { return _ranking; }
    // The standings rows the search keeps.
    const std::vector<LeaguePlayer>& filteredRanking() const { return _filteredRanking; }
    const Loadable<std::vector<LeagueRoundScore>>& battles() const { return _battles; }
    const std::optional<Account>& currentUser() const { return _currentUser; }
    // The signed-in player's name, empty when unknown.
    QString ownUsername() const;
    LeagueTab currentTab() const { return _currentTab; }
    std::int64_t secondsRemaining() const { return _secondsRemaining; }
    bool isCountingDown() const;
    bool isJoining() const { return _join->isRunning(); }
    // The join's request: one at a time.
    Action& joinAction() const { return *_join; }
    // Whose matches the matches tab shows.
    const QString& selectedUsername() const { return _selectedUsername; }
    std::int64_t selectedRank() const { return _selectedRank; }
    double selectedScore() const { return _selectedScore; }
    // The page shows its frame only with the league, its rounds and the player known.
    bool isReady() const;
    // The join button acts: entries open and no join under way.
    bool canJoin() const;

    // Reads the league, then its rounds and (the first time) its standings.
    QCoro::Task<> loadLeague();
    void setCurrentUser(std::optional<Account> user);
    // OVERVIEW and RANKING select their tab; MINHAS PARTIDAS reads the signed-in player's matches,
    // with the player's own standings row as the selection.
    void selectTab(LeagueTab tab);
    // A name of the shown standings: that player's matches.
    void showPlayerMatches(int filteredRow);
    void filterRanking(const QString& search);

    // The join request itself; the view wraps it in what a payment leaves behind. Left without an
    // answer, the league read again says whether the player is in; its failure is told once known.
    QCoro::Task<> joinRequest();
    // The back end took the fee: the league counts the player in, `user` is the account after it.
    void markJoined(std::optional<Account> user);

Q_SIGNALS:
    // After each read has ended, well or not: what the tests wait on.
    void leagueRead();
    void roundsRead();
    void rankingRead();
    // Also for a matches reply that a later selection overtook.
    void battlesRead();

    // What the views redraw.
    void frameChanged();
    void leagueChanged();
    void roundsChanged();
    void rankingChanged();
    void battlesChanged();
    void tabChanged();
    void joiningChanged();
    void clockTicked();
    // A failure the page tells in its own words.
    void leagueFailed(const Failure& failure);

private:
    QCoro::Task<> loadRounds();
    QCoro::Task<> loadRanking();
    QCoro::Task<> loadBattles(QString username);
    void setTab(LeagueTab tab, std::optional<QString> username = std::nullopt);
    void select(const QString& username, std::optional<std::int64_t> rank, std::optional<double> score);
    void startTimer();
    void tick();

    Lifeline _life{this};
    int _leagueId;
    Clock& _clock;
    ApiClientFactory& _api;
    QPointer<QObject> _context;
    LeagueRepository _repository;

    Loadable<League> _league;
    Loadable<std::vector<LeagueRound>> _rounds;
    Loadable<std::vector<LeaguePlayer>> _ranking;
    std::vector<LeaguePlayer> _filteredRanking;
    QString _search;
    Loadable<std::vector<LeagueRoundScore>> _battles;
    std::optional<Account> _currentUser;
    LeagueTab _currentTab = LeagueTab::overview;
    std::unique_ptr<ClockTimer> _timer;
    std::int64_t _secondsRemaining = 0;
    Action* _join = new Action(this);
    QString _selectedUsername;
    std::int64_t _selectedRank = 0;
    double _selectedScore = 0;
};

}  // namespace kestrova
