/*
 * Loads the battle history's data, and a single battle's result, through a BattleRepository. Each
 * read is a coroutine that fills a Loadable and emits a change signal twice: once when the read
 * begins and again when it ends. Both classes give the repository their parent, or themselves when
 * they have none, as the object the HTTP client reports errors on. When a load comes back not
 * taken, the read stops without logging or a second signal. Otherwise a failure is logged and the
 * change is signalled, except for the account, which signals only on success.
 */
#include "ui/battle_history/battle_history_state.h"

#include "repo/api_client_factory.h"
#include "session/session_manager_service.h"
#include "session/user_session.h"
#include "core/async.h"
#include "core/log.h"

#include <QPointer>

#include <utility>

namespace kestrova {

BattleHistoryState::BattleHistoryState(ApiClientFactory& api, SessionManagerService& session, QObject* parent)
    : QObject(parent), _session(session), _repository(api, QPointer<QObject>(context())) {}

// This runs in the constructor's initializer, after QObject has taken the parent, so the
// repository gets the parent whenever one is given.
QObject* BattleHistoryState::context() {
    return parent() != nullptr ? parent() : this;
}

void BattleHistoryState::start() {
    runDetached(this, fetchBattles(), QStringLiteral("battle history"));
    runDetached(this, fetchSummary(), QStringLiteral("battle summary"));
    runDetached(this, fetchAccount(), QStringLiteral("battle history account"));
}

QCoro::Task<> BattleHistoryState::fetchBattles() {
    QCoro::Task<bool> load = _battles.load(_repository.list());
    // The signal goes out after the load has started but before it is awaited, so listeners can
    // see the read under way.
    Q_EMIT battlesChanged();
    const bool taken = co_await std::move(load);
    if (!taken)
        co_return;
    // Without them the table stays as it was; the client's snack bar has told why.
    logFailure(QStringLiteral("Battle history not read"), _battles);
    Q_EMIT battlesChanged();
}

QCoro::Task<> BattleHistoryState::fetchSummary() {
    QCoro::Task<bool> load = _summary.load(_repository.getSummary());
    Q_EMIT summaryChanged();
    const bool taken = co_await std::move(load);
    if (!taken)
        co_return;
    logFailure(QStringLiteral("Battle summary not read"), _summary);
    Q_EMIT summaryChanged();
}

QCoro::Task<> BattleHistoryState::fetchAccount() {
    UserSession* user = _session.user();
    if (user == nullptr)
        co_return;
    _account.set(user->account());
    Q_EMIT accountChanged();
    const QPointer<QObject> errorContext = context();
    const bool taken = co_await _account.load(user->refresh(errorContext));
    if (!taken)
        co_return;
    // A failed account read is only logged, with no signal, so listeners keep showing the
    // session's stored account set earlier.
    if (_account.failure())
        logFailure(QStringLiteral("Account not read"), _account);
    else
        Q_EMIT accountChanged();
}

BattleResultState::BattleResultState(ApiClientFactory& api, SessionManagerService& session, QString publicId, QObject* parent)
    : QObject(parent),
      _session(session),
      _publicId(std::move(publicId)),
      _repository(api, QPointer<QObject>(context())) {}

QObject* BattleResultState::context() {
    return parent() != nullptr ? parent() : this;
}

QCoro::Task<> BattleResultState::fetchBattle() {
    if (const UserSession* user = _session.user())
        _account = user->account();
    const std::function<void()> notify = [this] { Q_EMIT battleChanged(); };
    const bool taken = co_await noticedLoad(_battle.load(_repository.retrieve(_publicId)), notify);
    if (!taken)
        co_return;
    logFailure(QStringLiteral("Battle result not read"), _battle);
    Q_EMIT battleChanged();
}

}  // namespace kestrova
