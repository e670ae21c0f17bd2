#pragma once

#include "core/api/loadable.h"
#include "core/lifeline.h"
#include "models/api/battle_pass.h"
#include "models/api/ranking_entry.h"
#include "models/api/season.h"
#include "models/api/tournament.h"
#include "models/api/tournament_player.h"
#include "repo/battle_pass_repo.h"
#include "repo/ranking_repo.h"
#include "repo/tournament_repo.h"

#include <QObject>

#include <qcoro6/qcoro/qcorotask.h>

#include <optional>
#include <vector>

namespace kestrova {

class ApiClientFactory;

// The season ranking without its widgets: the current season with its ranked players and the
// battle pass, read together, and the rows the table lists (the player's own among them). A
// parent, when it has one, is where the HTTP client shows the back end's errors.
class RankingState : public QObject {
    Q_OBJECT
public:
    struct SeasonRanking {
        Season season;
        BattlePass pass;
    };

    explicit RankingState(ApiClientFactory& api, QObject* parent = nullptr);

    // The last read kept through a reload and a failed one; failure() says why the last failed.
    const Loadable<SeasonRanking>& ranking() const { return _ranking; }
    std::optional<Season> season() const;
    std::optional<BattlePass> battlePass() const;
    const std::vector<RankingEntry>& rankingRows() const { return _rows; }
    // The last load ended in a fault of ours (neither a refusal nor a bad reply); it was reported.
    bool isFaulted() const { return _faulted; }

    // Reads the season and then the battle pass; a later load overtakes one under way.
    QCoro::Task<> load();

Q_SIGNALS:
    // A load began or ended.
    void rankingChanged();

private:
    QCoro::Task<SeasonRanking> fetchRanking();

    Lifeline _life{this};
    RankingRepository _rankingRepository;
    BattlePassRepository _battlePassRepository;
    Loadable<SeasonRanking> _ranking;
    std::vector<RankingEntry> _rows;
    bool _faulted = false;
};

// One tournament without its widgets: the tournament and its standings, read side by side, and
// the entry. A parent, when it has one, is where the HTTP client shows the back end's errors.
class TournamentState : public QObject {
    Q_OBJECT
public:
    TournamentState(ApiClientFactory& api, qint64 tournamentId, QObject* parent = nullptr);

    qint64 tournamentId() const { return _tournamentId; }
    const Loadable<Tournament>& tournament() const { return _tournament; }
    // The standings as last read; the table does without a failed read (it is only logged).
    const Loadable<std::vector<TournamentPlayer>>& players() const { return _players; }

    // Both reads, neither waiting for the other.
    void reload();
    QCoro::Task<> fetchTournament();
    QCoro::Task<> fetchPlayers();
    // The call that joins the tournament; whoever runs it reads again once it has ended.
    QCoro::Task<> join();

Q_SIGNALS:
    // A read of the tournament began or ended.
    void tournamentChanged();
    // A read of the tournament gave nothing; the tournament read before stays.
    void tournamentUnread(const Failure& failure);
    // A read gave the standings.
    void playersChanged();

private:
    qint64 _tournamentId;
    TournamentRepository _repository;
    Loadable<Tournament> _tournament;
    Loadable<std::vector<TournamentPlayer>> _players;
};

}  // namespace kestrova
