#pragma once

#include "ui/leagues/league_list_state.h"
#include "widgets/load_view.h"

#include <QWidget>

#include <optional>
#include <vector>

class QGridLayout;
class QLabel;
class QStackedLayout;

namespace kestrova {

class AnimatedValue;
class AppServices;
class Clock;
class StackRouter;

// "LIGAS": the two leagues that start latest as highlights, the others as a grid of cards beside
// a filter panel that filters nothing yet. Loads at start, right after the league form closes and
// half a second after a league page closes; only the latest load's reply is shown. A view over its
// `LeagueListState`.
class LeagueListScreen : public QWidget {
    Q_OBJECT
public:
    LeagueListScreen(AppServices& services, StackRouter& router, Clock* clock = nullptr, QWidget* parent = nullptr);
    ~LeagueListScreen() override;

    // For the tests, which read what the list holds.
    const LeagueListState& state() const { return *_state; }
    const std::vector<League>& leagues() const { return _state->leagues(); }
    const std::vector<League>& highlightLeagues() const { return _state->highlightLeagues(); }
    const std::vector<League>& otherLeagues() const { return _state->otherLeagues(); }
    const std::optional<Account>& currentUser() const { return _state->currentUser(); }
    bool isLoadingLeagues() const { return _state->isLoadingLeagues(); }
    bool isLoadingAccount() const { return _state->isLoadingAccount(); }
    bool showFilters() const { return _showFilters; }
    // The panel's opening, 0 closed to 1 open: it moves the panel's, the toggle area's and the
    // title spacer's widths over 300 ms.
    AnimatedValue* filterOpening() const { return _filterOpening; }
    int filterPanelWidth() const;
    int toggleAreaWidth() const;
    // A delayed load waits to start.
    bool isReloadPending() const { return _state->isReloadPending(); }
    void toggleFilters();

    // Loads the list with `search`; a reply that a later load overtook is dropped.
    QCoro::Task<> fetchLeagues(QString search = QString()) { return _state->loadLeagues(std::move(search)); }
    // Opens the league's page; half a second after it closes, the list loads again.
    void goToLeagueDetailsScreen(const League& league);
    // Opens the league form on `league`; as soon as it closes, the list loads again.
    void goToCreateLeagueScreen(const League& league);
    // (Re)starts the half-second wait before a load with `search`.
    void onSearchChanged(const QString& search) { _state->searchChanged(search); }

    static constexpr std::chrono::milliseconds kSearchDebounce = LeagueListState::kSearchDebounce;
    static constexpr int kColumns = 4;
    static constexpr int kColumnsWithFilters = 3;

Q_SIGNALS:
    // Each time a load has ended and its outcome (or the failure) shows.
    void leaguesLoaded();

private:
    QWidget* buildContent();
    QWidget* buildOthersHeader();
    QWidget* buildOthersRow();
    QWidget* filterPanel();
    void tellLeaguesFailure(const Failure& failure);
    void rebuild();
    void rebuildGrid();
    void placeFilters();

    StackRouter& _router;
    LeagueListState* _state;
    bool _showFilters = false;

    LoadView _looks;  // loading, "Nenhuma liga encontrada" or the cards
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
