/*
 * Holds the league page's state: it reads the league, its rounds, the standings and a chosen
 * player's matches through one repository into loadable holders, and it keeps the current tab, the
 * selected player, the filtered standings and a one-second countdown. loadLeague is the entry
 * point; once a league is read, it starts the rounds read and, only while the standings were never
 * loaded, the standings read. Each coroutine takes a liveness token before it awaits and returns
 * without touching members if the state has gone by then. Change signals tell the views what to
 * redraw, and the join itself runs through free helpers that use their own repositories.
 */
#include "ui/league_page/league_page_state.h"

#include "core/async.h"
#include "core/clock.h"

#include <algorithm>

namespace kestrova {

namespace rules = league_page_rules;

LeaguePageState::LeaguePageState(ApiClientFactory& api, int leagueId, Clock& clock, QPointer<QObject> context,
                                 QObject* parent)
    // One of the two pages that tell a failure twice, as they are meant to (the hero store's
    // catalogue is the other): the client's bar with the back end's word, then the page's own.
    : QObject(parent), _leagueId(leagueId), _clock(clock), _api(api), _context(context), _repository(api, context) {
    // The join action's running state is relayed as joiningChanged, which canJoin depends on.
    connect(_join, &Action::runningChanged, this, &LeaguePageState::joiningChanged);
}

LeaguePageState::~LeaguePageState() = default;

QString LeaguePageState::ownUsername() const {
    return _currentUser ? _currentUser->username().value_or(QString()) : QString();
}

bool LeaguePageState::isCountingDown() const {
    // The countdown counts as running only while a timer exists and is active; tick cancels it
    // once zero is reached.
    return _timer && _timer->isActive();
}

bool LeaguePageState::isReady() const {
    // A failed rounds read still allows readiness once it has stopped loading, but a current user
    // and a league value are both required.
    return !_league.isLoading() && !_rounds.isLoading() && _league.hasValue() && _currentUser;
}

bool LeaguePageState::canJoin() const {
    // A missing join flag counts as closed, and joining is refused while a join is already
    // running.
    return _league.hasValue() && _league.value()->canPlayersJoin().value_or(false) && !isJoining();
}

// --- reads ---------------------------------------------------------------------------------

QCoro::Task<> LeaguePageState::loadLeague() {
    const Liveness alive = _life.liveness();
    const bool taken = co_await _league.load(_repository.get(_leagueId));
    if (!alive)
        co_return;
    // When the load reports that its result was not taken, only leagueRead is sent, and no change
    // signals.
    if (!taken) {
        Q_EMIT leagueRead();
        co_return;
    }
    if (_league.state() == Loadable<League>::State::value) {
        const League& league = *_league.value();
        // Only a published league with a start time counts down; a start already past clamps to 0,
        // and then no timer starts.
        if (league.status() == QLatin1String("PUBLISHED") && league.startsAt()) {
            _secondsRemaining = std::max<std::int64_t>(0, rules::secondsUntil(_clock.now(), *league.startsAt()));
            if (_secondsRemaining > 0)
                startTimer();
        }
    } else if (_league.failure()) {
        Q_EMIT leagueFailed(*_league.failure());
    }
    if (_league.hasValue()) {
        if (rules::opensOnRanking(*_league.value()))
            _currentTab = LeagueTab::ranking;
        // The rounds always; the standings once. A league that could not be read has neither, so
        // its failure is told once, not again by the reads of its parts.
        runDetached(this, loadRounds(), QStringLiteral("league rounds"));
        // Re-reading the league refreshes the rounds every time, but the standings only while they
        // have never been loaded.
        if (_ranking.state() == Loadable<std::vector<LeaguePlayer>>::State::idle)
            runDetached(this, loadRanking(), QStringLiteral("league ranking"));
    }
    // These signals also go out after a failure, so the views redraw with the failed state.
    Q_EMIT tabChanged();
    Q_EMIT leagueChanged();
    Q_EMIT frameChanged();
    Q_EMIT leagueRead();
}

QCoro::Task<> LeaguePageState::loadRounds() {
    const Liveness alive = _life.liveness();
    QCoro::Task<bool> reading = _rounds.load(_repository.listRounds(_leagueId));
    // The load is started before this signal, so isReady already sees the rounds as loading.
    Q_EMIT frameChanged();
    // A failure was told by the client's red snack bar; the page shows what it had.
    const bool taken = co_await std::move(reading);
    if (!taken || !alive)
        co_return;
    const std::vector<LeagueRound> rounds = _rounds.value().value_or(std::vector<LeagueRound>());
    const bool running = _league.hasValue() && _league.value()->status() == QLatin1String("IN_PROGRESS");
    const bool hasCurrent = std::any_of(rounds.begin(), rounds.end(), [](const LeagueRound& round) {
        return round.type() == RoundType::CURRENT_ROUND;
    });
    // A running league with no current round counts down to the first round, in list order, that
    // starts after now; if none does, the earlier seconds are kept and the timer still starts.
    if (_rounds.state() == Loadable<std::vector<LeagueRound>>::State::value && running && !hasCurrent) {
        const DateTime now = _clock.now();
        const auto next = std::find_if(rounds.begin(), rounds.end(), [&](const LeagueRound& round) {
            return round.startsAt() && round.startsAt()->isAfter(now);
        });
        if (next != rounds.end())
            _secondsRemaining = rules::secondsUntil(now, *next->startsAt());
        startTimer();
    }
    Q_EMIT roundsChanged();
    Q_EMIT frameChanged();
    Q_EMIT roundsRead();
}

QCoro::Task<> LeaguePageState::loadRanking() {
    const Liveness alive = _life.liveness();
    QCoro::Task<bool> reading = _ranking.load(_repository.ranking(_leagueId));
    Q_EMIT rankingChanged();
    const bool taken = co_await std::move(reading);
    if (!taken || !alive)
        co_return;
    if (_ranking.state() == Loadable<std::vector<LeaguePlayer>>::State::value)
        _filteredRanking = *_ranking.value();
    Q_EMIT rankingChanged();
    Q_EMIT rankingRead();
}

QCoro::Task<> LeaguePageState::loadBattles(QString username) {
    const Liveness alive = _life.liveness();
    QCoro::Task<bool> reading = _battles.load(_repository.getBattles(_leagueId, username));
    Q_EMIT battlesChanged();
    // Only the latest selection's reply is shown, whatever order the replies come in.
    const bool taken = co_await std::move(reading);
    if (!alive)
        co_return;
    // A reply that was not taken still ends with battlesRead, but without battlesChanged.
    if (taken)
        Q_EMIT battlesChanged();
    Q_EMIT battlesRead();
}

// --- countdown -----------------------------------------------------------------------------

void LeaguePageState::startTimer() {
    // Assigning the new timer replaces any earlier one, and the immediate signal shows the
    // starting value before the first tick.
    _timer = _clock.periodic(std::chrono::seconds(1), [this] { tick(); });
    Q_EMIT clockTicked();
}

void LeaguePageState::tick() {
    // The value is decremented until it reaches zero, and the timer is cancelled on the following
    // tick: 2 shows 1, then 0, then stops.
    if (_secondsRemaining != 0)
        --_secondsRemaining;
    else if (_timer)
        _timer->cancel();
    Q_EMIT clockTicked();
}

// --- commands ------------------------------------------------------------------------------

void LeaguePageState::setCurrentUser(std::optional<Account> user) {
    _currentUser = std::move(user);
    Q_EMIT frameChanged();
    Q_EMIT rankingChanged();
}

void LeaguePageState::selectTab(LeagueTab tab) {
    // Tabs other than matches only switch; the matches tab first selects the player's own row.
    if (tab != LeagueTab::matches) {
        setTab(tab);
        return;
    }
    const QString own = ownUsername();
    const std::vector<LeaguePlayer> none;
    // Without loaded standings, the search finds nothing, and select stores rank and score as 0.
    const std::vector<LeaguePlayer>& ranking = _ranking.value() ? *_ranking.value() : none;
    const auto row = std::find_if(ranking.begin(), ranking.end(),
                                  [&](const LeaguePlayer& player) { return player.username() == own; });
    // A player missing from the standings is still selected by name, with both values left absent.
    select(own, row != ranking.end() ? row->rank() : std::nullopt, row != ranking.end() ? row->score() : std::nullopt);
    setTab(LeagueTab::matches);
}

void LeaguePageState::showPlayerMatches(int filteredRow) {
    // The row indexes the filtered list, since that is the list the view shows.
    if (filteredRow < 0 || filteredRow >= int(_filteredRanking.size()))
        return;
    const LeaguePlayer player = _filteredRanking[filteredRow];
    // A row without a name names nobody whose matches could be read.
    if (!player.username())
        return;
    select(*player.username(), player.rank(), player.score());
    // The name is passed explicitly here, while selectTab passes none, so setTab falls back to the
    // player's own name.
    setTab(LeagueTab::matches, *player.username());
}

void LeaguePageState::select(const QString& username, std::optional<std::int64_t> rank, std::optional<double> score) {
    _selectedUsername = username;
    // A missing rank or score is stored as 0.
    _selectedRank = rank.value_or(0);
    _selectedScore = score.value_or(0);
}

void LeaguePageState::setTab(LeagueTab tab, std::optional<QString> username) {
    _currentTab = tab;
    Q_EMIT tabChanged();
    // Every switch to the matches tab starts a new battles read for the chosen name.
    if (tab == LeagueTab::matches)
        runDetached(this, loadBattles(username.value_or(ownUsername())), QStringLiteral("league matches"));
}

void LeaguePageState::filterRanking(const QString& search) {
    // The filter always starts from the full standings, so widening the search brings rows back.
    _filteredRanking = rules::filterRanking(_ranking.value().value_or(std::vector<LeaguePlayer>()), search);
    Q_EMIT rankingChanged();
}

namespace {

QCoro::Task<bool> hasJoined(ApiClientFactory& api, qint64 id) {
    // A repository of its own with a null context serves this follow-up read.
    LeagueRepository repository(api, nullptr);
    const League league = co_await repository.get(id);
    co_return league.hasJoined().value_or(false);
}

// Made without the client's bar, which is told once the outcome is known.
QCoro::Task<> joinSettled(ApiClientFactory& api, qint64 id, QPointer<QObject> context) {
    LeagueRepository repository(api, nullptr);
    QCoro::Task<> joining = settledBy(
        repository.join(id), [&api, id] { return hasJoined(api, id); }, context);
    co_await std::move(joining);
}

}  // namespace

QCoro::Task<> LeaguePageState::joinRequest() {
    // The league's own id is used when it is known; otherwise the page's id is used.
    const std::int64_t id = _league.value() ? _league.value()->id().value_or(_leagueId) : _leagueId;
    return joinSettled(_api, id, _context);
}

void LeaguePageState::markJoined(std::optional<Account> user) {
    // Nothing is marked before a league has been read.
    if (!_league.hasValue())
        return;
    LeagueFields joined = _league.value()->fields();
    // Only the membership flag changes in the copied fields, and the user is replaced only when
    // one is given.
    joined.hasJoined = true;
    _league.set(League(std::move(joined)));
    if (user)
        _currentUser = std::move(user);
    Q_EMIT leagueChanged();
}

}  // namespace kestrova
