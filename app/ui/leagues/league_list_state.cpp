#include "ui/leagues/league_list_state.h"

#include "core/async.h"
#include "core/clock.h"
#include "session/user_session.h"
#include "ui/leagues/league_rules.h"

namespace kestrova {

LeagueListState::LeagueListState(ApiClientFactory& api, Clock& clock, QPointer<QObject> context, QObject* parent)
    : QObject(parent), _clock(clock), _context(context), _repository(api, std::move(context)) {}

LeagueListState::~LeagueListState() = default;

const std::vector<League>& LeagueListState::leagues() const {
    static const std::vector<League> none;
    return _leagueLoad.value() ? _leagueLoad.value()->results : none;
}

bool LeagueListState::isReloadPending() const {
    return _debounce && _debounce->isActive();
}

QCoro::Task<> LeagueListState::loadLeagues(QString search) {
    QCoro::Task<bool> reading = _leagueLoad.load(_repository.list(_typeFilter, search, _statusFilter));
    Q_EMIT changed();
    // An overtaken load leaves the outcome to the latest one.
    const bool taken = co_await std::move(reading);
    if (!taken)
        co_return;
    if (const std::optional<Failure>& failure = _leagueLoad.failure()) {
        Q_EMIT leaguesFailed(*failure);
    } else {
        league_rules::LeagueSplit split = league_rules::splitLeagues(_leagueLoad.value()->results);
        _highlightLeagues = std::move(split.highlights);
        _otherLeagues = std::move(split.others);
    }
    Q_EMIT changed();
    Q_EMIT leaguesLoaded();
}

QCoro::Task<> LeagueListState::loadAccount(QPointer<UserSession> user) {
    const Liveness alive = _life.liveness();
    _isLoadingAccount = true;
    Q_EMIT changed();
    if (user) {
        _currentUser = user->account();
        // The list does not depend on the account; the client's snack bar has told a failure.
        QCoro::Task<std::optional<Account>> rereading =
            valueOrNone(user->refresh(_context), QStringLiteral("Account not read"));
        std::optional<Account> fresh = co_await std::move(rereading);
        if (!alive)
            co_return;
        if (fresh)
            _currentUser = std::move(fresh);
    }
    _isLoadingAccount = false;
    Q_EMIT changed();
}

void LeagueListState::searchChanged(const QString& search) {
    if (_debounce)
        _debounce->cancel();
    QPointer<LeagueListState> self(this);
    _debounce = _clock.singleShot(kSearchDebounce, [self, search] {
        if (self)
            runDetached(self, self->loadLeagues(search), QStringLiteral("league list"));
    });
}

void LeagueListState::leaguePageClosed() {
    searchChanged(_searchText);
}

QCoro::Task<> LeagueListState::formClosed() {
    return loadLeagues();
}

}  // namespace kestrova
