#pragma once

#include "core/api/loadable.h"
#include "core/lifeline.h"
#include "models/api/account.h"
#include "models/api/league.h"
#include "repo/league_repo.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

namespace kestrova {

class ApiClientFactory;
class Clock;
class ClockTimer;
class UserSession;

// What the league list reads and keeps, apart from its widgets: the leagues with their split into
// highlights and the others, the signed-in player (whose drafts get "Editar"), and when to read
// the list again: half a second after the search last changed or a league page closed, at once
// when the league form closed. Only the latest load's reply counts.
class LeagueListState : public QObject {
    Q_OBJECT
public:
    // `context` is the view on which the HTTP client tells a failed request (none: logged only).
    LeagueListState(ApiClientFactory& api, Clock& clock, QPointer<QObject> context, QObject* parent = nullptr);
    ~LeagueListState() override;

    const Loadable<LeagueResponse>& leagueLoad() const { return _leagueLoad; }
    // The last leagues read; a failed read keeps them.
    const std::vector<League>& leagues() const;
    const std::vector<League>& highlightLeagues() const { return _highlightLeagues; }
    const std::vector<League>& otherLeagues() const { return _otherLeagues; }
    const std::optional<Account>& currentUser() const { return _currentUser; }
    bool isLoadingLeagues() const { return _leagueLoad.isLoading(); }
    bool isLoadingAccount() const { return _isLoadingAccount; }
    // A delayed load waits to start.
    bool isReloadPending() const;

    // Loads the list with `search`; a reply that a later load overtook is dropped.
    QCoro::Task<> loadLeagues(QString search = QString());
    // The stored account at once, then the back end's; the list does without the latter.
    QCoro::Task<> loadAccount(QPointer<UserSession> user);
    // (Re)starts the half-second wait before a load with `search`.
    void searchChanged(const QString& search);
    // A league page opened from the list has closed: the list loads again after the wait.
    void leaguePageClosed();
    // The league form opened from the list has closed: the list loads again at once.
    QCoro::Task<> formClosed();

    static constexpr std::chrono::milliseconds kSearchDebounce{500};

Q_SIGNALS:
    // What the view redraws: a load started or ended, the player changed.
    void changed();
    // A taken load failed; the lists stay as they were.
    void leaguesFailed(const Failure& failure);
    // Each time a taken load has ended, after `changed`.
    void leaguesLoaded();

private:
    Lifeline _life{this};
    Clock& _clock;
    QPointer<QObject> _context;
    LeagueRepository _repository;
    Loadable<LeagueResponse> _leagueLoad;
    std::vector<League> _highlightLeagues;
    std::vector<League> _otherLeagues;
    std::optional<Account> _currentUser;
    bool _isLoadingAccount = false;
    const QString _statusFilter = QString::fromLatin1(LeagueRepository::kListedStatuses);
    const QString _typeFilter = QString::fromLatin1(LeagueRepository::kListedTypes);
    QString _searchText;  // no field edits it yet: the reloads search for nothing
    std::unique_ptr<ClockTimer> _debounce;
};

}  // namespace kestrova
