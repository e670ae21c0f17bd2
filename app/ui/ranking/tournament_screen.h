#pragma once

#include "core/lifeline.h"
#include "models/api/tournament.h"
#include "models/api/tournament_player.h"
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
class TournamentState;
class VantorAuraElevatedButton;

// The tournament: its name, its standings and, until the player has joined, a free entry behind a
// question. The header shrinks as the standings scroll. Until the tournament has been read the
// page offers only a way back and, after a failed read, to try again. A view over its
// TournamentState.
class TournamentScreen : public QWidget {
    Q_OBJECT
public:
    // `router` holds the page: its back button leaves through it.
    TournamentScreen(AppServices& services, StackRouter& router, qint64 tournamentId, QWidget* parent = nullptr);
    ~TournamentScreen() override;

    qint64 tournamentId() const;
    bool isLoading() const;
    bool isJoining() const;
    const std::optional<Tournament>& tournament() const;
    TournamentState& state() const { return *_state; }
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
    void refreshView();
    void leave();

    AppServices& _services;
    StackRouter& _router;
    Lifeline _life{this};
    TournamentState* _state;
    ScreenAction* _action;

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
