#pragma once

#include "core/lifeline.h"
#include "ui/league_page/league_page_parts.h"
#include "ui/league_page/league_page_state.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QLineEdit;
class QStackedLayout;
class QVBoxLayout;

namespace kestrova {

class AppServices;
class Clock;
class SlicedCornerContainer;
class StackRouter;
class VantorAuraElevatedButton;

// One league: a summary card with the join button at the left, and the tabs OVERVIEW (rounds,
// description, rules, prizes), RANKING (standings with a search) and MINHAS PARTIDAS (one
// player's scored matches) at the right. A view over its `LeaguePageState`; each part is built
// in its own file. Joining checks the linked game account and the balance, asks for
// confirmation, then reads the league again.
class LeagueScreen : public QWidget {
    Q_OBJECT
public:
    LeagueScreen(AppServices& services, StackRouter& router, int leagueId, Clock* clock = nullptr,
                 QWidget* parent = nullptr);
    ~LeagueScreen() override;

    // For the tests, which read what the page holds and press and type as the player does.
    const LeaguePageState& state() const { return *_state; }
    VantorAuraElevatedButton* joinButton() const { return _summaryCard.joinButton; }
    QLineEdit* searchField() const { return _ranking.search; }

    // The tab labels.
    void selectTab(LeagueTab tab) { _state->selectTab(tab); }
    // A click on a name of the shown standings.
    void showPlayerMatches(int filteredRow) { _state->showPlayerMatches(filteredRow); }
    // The join button.
    void openDialogToJoinLeague();

Q_SIGNALS:
    // After each read of the account has ended, well or not.
    void accountRead();
    void joinFinished();

private:
    QCoro::Task<> fetchAccount(bool fromApi);
    QCoro::Task<> joinLeague(QPointer<QWidget> dialog);
    QCoro::Task<> recharge(QPointer<QWidget> dialog);
    bool userCanJoinLeagueOrMessageError();
    void openInsufficientBalanceDialog();
    void openConfirmationDialog();
    void closeDialog(const QPointer<QWidget>& dialog);

    void listenToState();
    QWidget* buildTabArea();
    void refreshFrame();
    void refreshTabs();
    void refreshJoinButton();
    void refreshClockTexts();
    void rebuildSummary();
    void rebuildOverview();
    void rebuildMatches();
    void tellLeagueFailure(const Failure& failure);

    Lifeline _life{this};
    AppServices& _services;
    StackRouter& _router;
    Clock& _clock;
    LeaguePageState* _state;

    SlicedCornerContainer* _panel = nullptr;
    LoadView _frame;  // "Carregando..." until the league, its rounds and the player are known
    QVBoxLayout* _summary = nullptr;
    league_page_parts::SummaryCard _summaryCard;
    QList<QLabel*> _tabLabels;
    QStackedLayout* _tabs = nullptr;
    QVBoxLayout* _overview = nullptr;
    league_page_parts::RoundChips _roundChips;
    league_page_parts::RankingTab _ranking;
    QVBoxLayout* _matches = nullptr;
};

}  // namespace kestrova
