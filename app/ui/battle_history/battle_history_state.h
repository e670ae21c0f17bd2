#pragma once

#include "core/api/loadable.h"
#include "models/api/account.h"
#include "models/api/battle.h"
#include "models/api/battle_summary.h"
#include "repo/battle_repo.h"

#include <QObject>
#include <QString>

#include <qcoro6/qcoro/qcorotask.h>

#include <optional>
#include <vector>

namespace kestrova {

class ApiClientFactory;
class SessionManagerService;

// The battle history without its widgets: the first page of the player's battles, their summary
// figures and the player's account. A parent, when it has one, is where the HTTP client shows the
// back end's errors; the history does without what fails to come (it is only logged).
class BattleHistoryState : public QObject {
    Q_OBJECT
public:
    explicit BattleHistoryState(ApiClientFactory& api, SessionManagerService& session, QObject* parent = nullptr);

    // The first reads: the battles, the summary and the account.
    void start();

    const Loadable<std::vector<Battle>>& battles() const { return _battles; }
    const Loadable<BattleSummary>& summary() const { return _summary; }
    // The account stored at sign-in until the back end's copy arrives; kept through a failed read.
    const Loadable<Account>& account() const { return _account; }

    QCoro::Task<> fetchBattles();
    QCoro::Task<> fetchSummary();
    // The account the session holds at once, then the back end's.
    QCoro::Task<> fetchAccount();

Q_SIGNALS:
    // A read began or ended (a failure keeps the value read before).
    void battlesChanged();
    void summaryChanged();
    void accountChanged();

private:
    QObject* context();

    SessionManagerService& _session;
    BattleRepository _repository;
    Loadable<std::vector<Battle>> _battles;
    Loadable<BattleSummary> _summary;
    Loadable<Account> _account;
};

// One finished battle as its result dialog reads it, with the account that says which side is
// the player's. A parent, when it has one, is where the HTTP client shows the back end's errors.
class BattleResultState : public QObject {
    Q_OBJECT
public:
    BattleResultState(ApiClientFactory& api, SessionManagerService& session, QString publicId, QObject* parent = nullptr);

    const QString& publicId() const { return _publicId; }
    const Loadable<Battle>& battle() const { return _battle; }
    // The account the session held when the battle was asked for.
    const std::optional<Account>& account() const { return _account; }

    // Reads the battle. An empty id sends nothing and throws (a fault of ours) once the state has
    // been told.
    QCoro::Task<> fetchBattle();

Q_SIGNALS:
    // The read began or ended; a failure is in battle().failure().
    void battleChanged();

private:
    QObject* context();

    SessionManagerService& _session;
    const QString _publicId;
    BattleRepository _repository;
    Loadable<Battle> _battle;
    std::optional<Account> _account;
};

}  // namespace kestrova
