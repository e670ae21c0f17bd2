#pragma once

#include "core/api/loadable.h"
#include "core/clock.h"
#include "core/lifeline.h"
#include "models/api/account.h"
#include "models/api/league.h"
#include "repo/account_repo.h"
#include "repo/league_repo.h"

#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

class QGridLayout;
class QLabel;
class QStackedLayout;

namespace kestrova {

class AnimatedValue;

class AppServices;
class StackRouter;

// "LIGAS": the two leagues that start latest as highlights, the others as a grid of cards beside
// a filter panel that filters nothing yet. Loads at start, right after the league form closes and
// half a second after a league page closes; only the latest load's reply is shown.
class LeagueListScreen : public QWidget {
    Q_OBJECT
public:
    LeagueListScreen(AppServices& services, StackRouter& router, Clock* clock = nullptr, QWidget* parent = nullptr);
    ~LeagueListScreen() override;

    const std::vector<League>& leagues() const { return _leagues; }
    const std::vector<League>& highlightLeagues() const { return _highlightLeagues; }
    const std::vector<League>& otherLeagues() const { return _otherLeagues; }
    const std::optional<Account>& currentUser() const { return _currentUser; }
    bool isLoadingLeagues() const { return _isLoadingLeagues; }
    bool isLoadingAccount() const { return _isLoadingAccount; }
    bool showFilters() const { return _showFilters; }
    // The panel's opening, 0 closed to 1 open: it moves the panel's, the toggle area's and the
    // title spacer's widths over 300 ms.
    AnimatedValue* filterOpening() const { return _filterOpening; }
    int filterPanelWidth() const;
    int toggleAreaWidth() const;
    // A delayed load waits to start.
    bool isReloadPending() const { return _debounce && _debounce->isActive(); }
    void toggleFilters();

    // Loads the list with `search`; a reply that a later load overtook is dropped.
    QCoro::Task<> fetchLeagues(QString search = QString());
    // Opens the league's page; half a second after it closes, the list loads again.
    void goToLeagueDetailsScreen(const League& league);
    // Opens the league form on `league`; as soon as it closes, the list loads again.
    void goToCreateLeagueScreen(const League& league);
    // (Re)starts the half-second wait before a load with `search`.
    void onSearchChanged(const QString& search);

    static constexpr std::chrono::milliseconds kSearchDebounce{500};
    static constexpr int kColumns = 4;
    static constexpr int kColumnsWithFilters = 3;

Q_SIGNALS:
    // Each time a load has ended and its outcome (or the failure) shows.
    void leaguesLoaded();

private:
    QCoro::Task<> fetchAccount();
    void rebuild();
    void rebuildGrid();
    QWidget* filterPanel();
    void placeFilters();

    AppServices& _services;
    StackRouter& _router;
    Clock& _clock;
    Lifeline _life{this};
    LeagueRepository _leagueRepository;
    std::optional<Account> _currentUser;
    bool _isLoadingAccount = false;
    bool _isLoadingLeagues = false;
    bool _showFilters = false;
    std::vector<League> _leagues;
    std::vector<League> _highlightLeagues;
    std::vector<League> _otherLeagues;
    const QString _statusFilter = QString::fromLatin1(LeagueRepository::kListedStatuses);
    const QString _typeFilter = QString::fromLatin1(LeagueRepository::kListedTypes);
    QString _searchText;  // no field edits it yet: the reloads search for nothing
    std::unique_ptr<ClockTimer> _debounce;
    Loadable<LeagueResponse> _leagueLoad;

    QStackedLayout* _states;
    QWidget* _loading;
    QWidget* _empty;
    QWidget* _content;
    QWidget* _highlightHeading;
    QGridLayout* _highlightGrid;
    QWidget* _othersHeader;
    QWidget* _filterLabel;
    QWidget* _toggleArea;
    QWidget* _titleSpacer;
    QWidget* _othersRow;
    QGridLayout* _cardGrid;
    QWidget* _filters;  // clips the panel while it opens and closes
    AnimatedValue* _filterOpening;
};

}  // namespace kestrova
