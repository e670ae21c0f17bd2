#pragma once

#include "core/api/loadable.h"
#include "core/lifeline.h"
#include "models/api/tournament.h"
#include "models/api/tournament_player.h"
#include "repo/tournament_repo.h"
#include "widgets/list_model.h"

#include <QWidget>

#include <optional>
#include <vector>

class QLabel;
class QScrollArea;
class QStackedLayout;
class QVBoxLayout;

namespace kestrova {

class AppServices;
class ScreenAction;
class StackRouter;
class VantorAuraElevatedButton;

// The tournament: its name, its standings and, until the player has joined, a free entry behind a
// question. The header shrinks as the standings scroll. Until the tournament has been read the
// page offers only a way back and, after a failed read, to try again.
class TournamentScreen : public QWidget {
    Q_OBJECT
public:
    // `router` holds the page: its back button leaves through it.
    TournamentScreen(AppServices& services, StackRouter& router, qint64 tournamentId, QWidget* parent = nullptr);
    ~TournamentScreen() override;

    qint64 tournamentId() const { return _tournamentId; }
    bool isLoading() const { return _tournament.isLoading(); }
    bool isJoining() const;
    const std::optional<Tournament>& tournament() const { return _tournament.value(); }
    const std::vector<TournamentPlayer>& tournamentPlayers() const { return _rows->records(); }

    QCoro::Task<> fetchTournament();
    QCoro::Task<> fetchTournamentRanking();
    // The join button: the question, then joining when the answer is yes.
    QCoro::Task<> askToJoin();
    QCoro::Task<> joinTournament();

    static constexpr int kHeaderTall = 175;
    static constexpr int kHeaderShort = 125;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Both reads, neither waiting for the other.
    void startReads();
    void refreshView();
    void leave();

    AppServices& _services;
    StackRouter& _router;
    qint64 _tournamentId;
    Lifeline _life{this};
    TournamentRepository _tournamentRepository;
    ScreenAction* _action;
    Loadable<Tournament> _tournament;

    QStackedLayout* _views;
    QWidget* _loadingView;
    QWidget* _retry;
    QWidget* _page;
    QWidget* _header;
    QLabel* _name;
    VantorAuraElevatedButton* _joinButton;
    QScrollArea* _scroll;
    RecordListModel<TournamentPlayer>* _rows;
};

}  // namespace kestrova
