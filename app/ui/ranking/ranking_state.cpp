#include "ui/ranking/ranking_state.h"

#include "repo/api_client_factory.h"
#include "core/async.h"
#include "core/error_sink.h"
#include "core/log.h"
#include "ui/ranking/ranking_rules.h"

#include <QPointer>

#include <stdexcept>
#include <utility>

namespace kestrova {

namespace {

QPointer<QObject> contextOf(QObject* state, QObject* parent) {
    return QPointer<QObject>(parent != nullptr ? parent : state);
}

}  // namespace

RankingState::RankingState(ApiClientFactory& api, QObject* parent)
    : QObject(parent),
      _rankingRepository(api, contextOf(this, parent), true),
      _battlePassRepository(api, contextOf(this, parent), true) {}

std::optional<Season> RankingState::season() const {
    return _ranking.value() ? std::optional<Season>(_ranking.value()->season) : std::nullopt;
}

std::optional<BattlePass> RankingState::battlePass() const {
    return _ranking.value() ? std::optional<BattlePass>(_ranking.value()->pass) : std::nullopt;
}

QCoro::Task<RankingState::SeasonRanking> RankingState::fetchRanking() {
    const Liveness alive = _life.liveness();
    Season season = co_await _rankingRepository.getCurrentSeason();
    // The state went: its load has been dropped, and nobody hears this.
    if (!alive)
        throw std::runtime_error("ranking state gone");
    BattlePass pass = co_await _battlePassRepository.getCurrentBattlePass();
    co_return SeasonRanking{std::move(season), std::move(pass)};
}

QCoro::Task<> RankingState::load() {
    _faulted = false;
    QCoro::Task<bool> pending = _ranking.load(fetchRanking());
    Q_EMIT rankingChanged();
    try {
        const bool taken = co_await std::move(pending);
        if (!taken)
            co_return;
    } catch (...) {
        // Ours to hear about; the page still shows its error.
        reportException(std::current_exception(), QStringLiteral("season ranking"));
        _faulted = true;
        Q_EMIT rankingChanged();
        co_return;
    }
    if (_ranking.state() == Loadable<SeasonRanking>::State::value)
        _rows = ranking_rules::rowsWithPlayer(_ranking.value()->season);
    Q_EMIT rankingChanged();
}

TournamentState::TournamentState(ApiClientFactory& api, qint64 tournamentId, QObject* parent)
    : QObject(parent), _tournamentId(tournamentId), _repository(api, contextOf(this, parent)) {}

void TournamentState::reload() {
    runDetached(this, fetchTournament(), QStringLiteral("tournament"));
    runDetached(this, fetchPlayers(), QStringLiteral("tournament ranking"));
}

QCoro::Task<> TournamentState::fetchTournament() {
    QCoro::Task<bool> pending = _tournament.load(_repository.get(_tournamentId));
    Q_EMIT tournamentChanged();
    const bool taken = co_await std::move(pending);
    if (!taken)
        co_return;
    if (const std::optional<Failure>& failure = _tournament.failure()) {
        logLine(failure->text);
        Q_EMIT tournamentUnread(*failure);
    }
    Q_EMIT tournamentChanged();
}

QCoro::Task<> TournamentState::fetchPlayers() {
    const bool taken = co_await _players.load(_repository.ranking(_tournamentId));
    if (!taken)
        co_return;
    // The client's snack bar has told a failure; the table keeps its rows.
    if (const std::optional<Failure>& failure = _players.failure())
        logLine(QStringLiteral("Ranking do torneio não lido: ") + failure->text);
    else
        Q_EMIT playersChanged();
}

QCoro::Task<> TournamentState::join() {
    return _repository.join(_tournamentId);
}

}  // namespace kestrova
