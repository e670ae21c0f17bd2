#pragma once

#include "core/lifeline.h"
#include "models/api/account.h"
#include "models/api/league.h"
#include "models/api/league_player.h"
#include "models/api/league_round.h"
#include "models/api/league_round_score.h"
#include "repo/account_repo.h"
#include "repo/league_repo.h"
#include "ui/league_page/league_page_rules.h"
#include "widgets/list_model.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QStackedLayout;
class QVBoxLayout;

namespace kestrova {

class AppServices;
class Clock;
class ClockTimer;
class SlicedCornerContainer;
class StackRouter;
class VantorAuraElevatedButton;

using league_page_rules::LeagueTab;

// One league: a summary card with the join button at the left, and the tabs OVERVIEW (rounds,
// description, rules, prizes), RANKING (standings with a search) and MINHAS PARTIDAS (one
// player's scored matches) at the right. Joining checks the linked game account and the balance,
// asks for confirmation, then reads the league again.
class LeagueScreen : public QWidget {
    Q_OBJECT
public:
    LeagueScreen(AppServices& services, StackRouter& router, int leagueId, Clock* clock = nullptr,
                 QWidget* parent = nullptr);
    ~LeagueScreen() override;

    int leagueId() const { return _leagueId; }
    const std::optional<League>& league() const { return _league; }
    const std::vector<LeagueRound>& rounds() const { return _rounds; }
    const std::optional<Account>& currentUser() const { return _currentUser; }
    bool isLoadingLeague() const { return _isLoadingLeague; }
    bool isLoadingRounds() const { return _isLoadingRounds; }
    bool isLoadingRanking() const { return _isLoadingRanking; }
    bool isLoadingBattles() const { return _isLoadingBattles; }
    bool isJoining() const { return _isJoining; }
    LeagueTab currentTab() const { return _currentTab; }
    std::int64_t secondsRemaining() const { return _secondsRemaining; }
    bool isCountingDown() const;
    const std::vector<LeaguePlayer>& ranking() const { return _ranking; }
    const std::vector<LeaguePlayer>& filteredRanking() const { return _filteredRanking; }
    const std::optional<std::vector<LeagueRoundScore>>& roundScores() const { return _roundScores; }
    const QString& selectedUsername() const { return _selectedUsername; }
    std::int64_t selectedRank() const { return _selectedRank; }
    double selectedScore() const { return _selectedScore; }

    VantorAuraElevatedButton* joinButton() const { return _joinButton; }
    QLineEdit* searchField() const { return _searchField; }

    // The tab labels: OVERVIEW and RANKING select their tab; MINHAS PARTIDAS shows the signed-in
    // player's matches.
    void selectTab(LeagueTab tab);
    // Selects the matches tab and reads the matches of `username`, else the signed-in player's.
    void setTab(LeagueTab tab, std::optional<QString> username = std::nullopt);
    // A click on a name of the shown standings.
    void showPlayerMatches(int filteredRow);
    // The join button.
    void openDialogToJoinLeague();

Q_SIGNALS:
    // After each read has ended, well or not (a matches reply overtaken by a later selection too).
    void accountRead();
    void leagueRead();
    void roundsRead();
    void rankingRead();
    void battlesRead();
    void joinFinished();

private:
    QCoro::Task<> fetchAccount(bool fromApi);
    QCoro::Task<> fetchLeague();
    QCoro::Task<> fetchLeagueRounds();
    QCoro::Task<> fetchRanking();
    QCoro::Task<> fetchBattles(QString username);
    QCoro::Task<> joinLeague(QPointer<QWidget> dialog);
    QCoro::Task<> recharge(QPointer<QWidget> dialog);
    bool userCanJoinLeagueOrMessageError();
    void openInsufficientBalanceDialog();
    void openConfirmationDialog();
    void closeDialog(const QPointer<QWidget>& dialog);
    void startTimer();
    void tick();
    void onRankingSearchChanged(const QString& text);

    void refreshFrame();
    void refreshTabs();
    void refreshJoinButton();
    void refreshClockTexts();
    void rebuildSummary();
    void rebuildOverview();
    void rebuildRankingRows();
    void rebuildMatches();
    QWidget* buildTabArea();
    QWidget* buildRankingTab();

    Lifeline _life{this};
    AppServices& _services;
    StackRouter& _router;
    int _leagueId;
    Clock& _clock;
    LeagueRepository _leagueRepository;
    AccountRepository _accountRepository;

    std::optional<League> _league;
    std::vector<LeagueRound> _rounds;
    std::optional<Account> _currentUser;
    bool _isLoadingLeague = false;
    bool _isLoadingRounds = false;
    bool _isJoining = false;
    LeagueTab _currentTab = LeagueTab::overview;
    std::unique_ptr<ClockTimer> _timer;
    std::int64_t _secondsRemaining = 0;

    bool _isLoadingRanking = false;
    std::vector<LeaguePlayer> _ranking;
    std::vector<LeaguePlayer> _filteredRanking;
    bool _isLoadingBattles = false;
    std::uint64_t _battlesRequest = 0;  // the latest matches read; earlier replies are dropped
    std::optional<std::vector<LeagueRoundScore>> _roundScores;
    QString _selectedUsername;
    std::int64_t _selectedRank = 0;
    double _selectedScore = 0;

    SlicedCornerContainer* _panel = nullptr;
    QStackedLayout* _frame = nullptr;
    QVBoxLayout* _summary = nullptr;
    VantorAuraElevatedButton* _joinButton = nullptr;
    QLabel* _countdown = nullptr;
    QList<QLabel*> _tabLabels;
    QStackedLayout* _tabs = nullptr;
    QVBoxLayout* _overview = nullptr;
    QList<QPair<int, QLabel*>> _roundChips;  // round index and its chip
    QLineEdit* _searchField = nullptr;
    QStackedLayout* _rankingArea = nullptr;
    RecordListModel<LeaguePlayer>* _standings = nullptr;
    QVBoxLayout* _matches = nullptr;
};

}  // namespace kestrova
