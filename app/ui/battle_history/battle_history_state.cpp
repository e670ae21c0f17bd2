#include "ui/battle_history/battle_history_state.h"

#include "app_services.h"
#include "core/async.h"
#include "core/log.h"

#include <QPointer>

#include <utility>

namespace kestrova {

BattleHistoryState::BattleHistoryState(AppServices& services, QObject* parent)
    : QObject(parent), _services(services), _repository(services.api, QPointer<QObject>(context())) {}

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
    UserSession* user = _services.user();
    if (user == nullptr)
        co_return;
    _account.set(user->account());
    Q_EMIT accountChanged();
    const QPointer<QObject> errorContext = context();
    const bool taken = co_await _account.load(user->refresh(errorContext));
    if (!taken)
        co_return;
    if (_account.failure())
        logFailure(QStringLiteral("Account not read"), _account);
    else
        Q_EMIT accountChanged();
}

BattleResultState::BattleResultState(AppServices& services, QString publicId, QObject* parent)
    : QObject(parent),
      _services(services),
      _publicId(std::move(publicId)),
      _repository(services.api, QPointer<QObject>(context())) {}

QObject* BattleResultState::context() {
    return parent() != nullptr ? parent() : this;
}

QCoro::Task<> BattleResultState::fetchBattle() {
    if (const UserSession* user = _services.user())
        _account = user->account();
    const std::function<void()> notify = [this] { Q_EMIT battleChanged(); };
    const bool taken = co_await noticedLoad(_battle.load(_repository.retrieve(_publicId)), notify);
    if (!taken)
        co_return;
    logFailure(QStringLiteral("Battle result not read"), _battle);
    Q_EMIT battleChanged();
}

}  // namespace kestrova
