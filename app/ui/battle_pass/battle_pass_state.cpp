#include "ui/battle_pass/battle_pass_state.h"

#include "app_services.h"
#include "core/api/custom_api_error.h"
#include "core/async.h"
#include "core/error_sink.h"
#include "core/log.h"
#include "core/decode_error.h"
#include "providers/balance_change.h"

#include <QWidget>

#include <algorithm>

namespace kestrova {

namespace {

const QString kClaimRefused = QStringLiteral("Erro ao resgatar recompensa.");
const QString kClaimFailed = QStringLiteral("Ocorreu um erro inesperado ao resgatar a recompensa.");
constexpr char kPassBought[] = "Passe de batalha adquirido com sucesso!";

// The first field error, in the reply's order; an empty list counts as none.
std::optional<QString> firstFieldError(const CustomApiError& error) {
    if (!error.fieldErrors || error.fieldErrors->empty())
        return std::nullopt;
    return error.fieldErrors->front().second;
}

// How an action ended: none when it went through. A fault of ours (not the back end's) is
// reported here and comes back as a failure without the back end's error, so that the page is
// not left waiting for it.
QCoro::Task<std::optional<Failure>> endOf(QCoro::Task<> action, QString where) {
    try {
        co_await std::move(action);
    } catch (...) {
        if (std::optional<Failure> failure = Failure::of(std::current_exception()))
            co_return failure;
        reportException(std::current_exception(), where);
        co_return Failure{Failure::Kind::unreadable, QString(), std::nullopt};
    }
    co_return std::nullopt;
}

}  // namespace

BattlePassState::BattlePassState(AppServices& services, QObject* parent)
    : QObject(parent),
      _services(services),
      _rankingRepository(services.api, context(), true),
      _battlePassRepository(services.api, context(), false) {}

QObject* BattlePassState::context() {
    return parent() != nullptr ? parent() : this;
}

void BattlePassState::start() {
    runDetached(this, fetchAccount(), QStringLiteral("battle pass account"));
    runDetached(this, fetchSeason(), QStringLiteral("battle pass season"));
    runDetached(this, load(), QStringLiteral("battle pass"));
}

const std::vector<BattlePassReward>& BattlePassState::rewards() const {
    static const std::vector<BattlePassReward> none;
    return _data.value() ? _data.value()->rewards : none;
}

const std::vector<BattlePassMission>& BattlePassState::missions() const {
    static const std::vector<BattlePassMission> none;
    return _data.value() ? _data.value()->missions : none;
}

QCoro::Task<BattlePassData> BattlePassState::readAll() {
    // The three reads run at once; each is awaited, whichever failed, and the first failure is
    // the read's.
    QCoro::Task<BattlePass> passTask = _battlePassRepository.getCurrentBattlePass();
    QCoro::Task<std::vector<BattlePassReward>> rewardsTask = _battlePassRepository.getBattlePassRewards();
    QCoro::Task<std::vector<BattlePassMission>> missionsTask = _battlePassRepository.getBattlePassMissions();
    Loadable<BattlePass> pass;
    Loadable<std::vector<BattlePassReward>> rewards;
    Loadable<std::vector<BattlePassMission>> missions;
    co_await pass.load(std::move(passTask));
    co_await rewards.load(std::move(rewardsTask));
    co_await missions.load(std::move(missionsTask));
    // The first failure passes on as it came: the back end's error, or a reply not understood.
    for (const std::optional<Failure>* failure : {&pass.failure(), &rewards.failure(), &missions.failure()}) {
        if (!*failure)
            continue;
        if ((*failure)->error)
            throw *(*failure)->error;
        throw DecodeError(DecodeError::Kind::WrongType, (*failure)->text);
    }
    co_return BattlePassData{*pass.value(), *rewards.value(), *missions.value()};
}

QCoro::Task<> BattlePassState::load() {
    const bool taken = co_await _data.load(readAll());
    if (!taken)
        co_return;
    if (const std::optional<Failure>& failure = _data.failure()) {
        logLine(QStringLiteral("Passe de batalha não carregado: ") + failure->text);
        Q_EMIT loadFailed(*failure);
    }
    Q_EMIT changed();
}

QCoro::Task<> BattlePassState::fetchAccount() {
    const QPointer<UserSession> user = _services.user();
    if (user == nullptr)
        co_return;
    // The header follows the session; a failed read leaves it as it was and the page goes on.
    QCoro::Task<std::optional<Account>> rereading =
        valueOrNone(user->refresh(context()), QStringLiteral("A conta não pôde ser relida"));
    co_await std::move(rereading);
}

QCoro::Task<> BattlePassState::fetchSeason() {
    const bool taken = co_await _season.load(_rankingRepository.getCurrentSeason());
    if (!taken)
        co_return;
    if (const std::optional<Failure>& failure = _season.failure())
        logLine(QStringLiteral("Temporada não carregada: ") + failure->text);
    else
        Q_EMIT changed();
}

QCoro::Task<> BattlePassState::claim(qint64 rewardId) {
    if (_claiming.contains(rewardId))
        co_return;
    const Liveness alive = _life.liveness();
    AppServices& services = _services;
    QPointer<QObject> errorContext = context();
    _claiming.insert(rewardId);
    Q_EMIT changed();
    const auto claimThenReread = [](BattlePassRepository& repository, qint64 id, AppServices& services,
                                    QPointer<QObject> errorContext) -> QCoro::Task<> {
        const Liveness servicesAlive = services.liveness();
        co_await repository.claimReward(id);
        // A reward may be coins or gems: the header follows even if this page has gone, while the
        // window stands.
        if (!servicesAlive)
            co_return;
        if (const QPointer<UserSession> user = services.user())
            co_await user->refresh(errorContext);
    };
    QCoro::Task<std::optional<Failure>> claiming =
        endOf(claimThenReread(_battlePassRepository, rewardId, services, errorContext), QStringLiteral("reward claim"));
    const std::optional<Failure> failure = co_await std::move(claiming);
    if (!alive)
        co_return;
    _claiming.remove(rewardId);
    if (failure) {
        Q_EMIT claimFailed(rewardId, *failure);
    } else if (_data.value() && !_data.isLoading()) {
        // A read under way brings the reward as the back end now has it.
        BattlePassData data = *_data.value();
        for (BattlePassReward& reward : data.rewards)
            if (reward.id() == rewardId)
                reward = reward.copyWith({.status = QStringLiteral("Reivindicado")});
        _data.set(std::move(data));
    }
    Q_EMIT changed();
    Q_EMIT claimEnded(rewardId);
}

QCoro::Task<> BattlePassState::buy(QString currency, QPointer<QWidget> window) {
    if (_purchasing)
        co_return;
    const Liveness alive = _life.liveness();
    setPurchasing(true);
    // The word of the purchase and the header's new balances do not wait for this page.
    QCoro::Task<> call =
        paidThenTold(_battlePassRepository.buyBattlePass(currency), _services, window, QString::fromUtf8(kPassBought));
    QCoro::Task<std::optional<Failure>> buying = endOf(std::move(call), QStringLiteral("battle pass purchase"));
    const std::optional<Failure> failure = co_await std::move(buying);
    if (!alive)
        co_return;
    if (failure) {
        setPurchasing(false);
        Q_EMIT purchaseFailed(*failure, currency);
        Q_EMIT purchaseEnded(false);
        co_return;
    }
    co_await load();
    if (!alive)
        co_return;
    setPurchasing(false);
    Q_EMIT purchaseEnded(true);
}

void BattlePassState::setPurchasing(bool purchasing) {
    if (_purchasing == purchasing)
        return;
    _purchasing = purchasing;
    Q_EMIT purchasingChanged(purchasing);
}

void BattlePassState::setMissionsExpanded(bool expanded) {
    if (_missionsExpanded == expanded)
        return;
    _missionsExpanded = expanded;
    Q_EMIT missionsExpandedChanged(expanded);
}

QString BattlePassState::claimFailureText(const Failure& failure) {
    if (!failure.error)
        return kClaimFailed;
    return firstFieldError(*failure.error).value_or(kClaimRefused);
}

QString BattlePassState::purchaseFailureTitle(const Failure& failure) {
    return failure.error ? QStringLiteral("Erro ao comprar o passe") : QStringLiteral("Ocorreu um erro inesperado");
}

QString BattlePassState::purchaseFailureText(const Failure& failure, const QString& currency) {
    if (!failure.error)
        return QStringLiteral("Tente novamente mais tarde.");
    if (const std::optional<QString> field = firstFieldError(*failure.error))
        return *field;
    // Only the back end's own refusal means the balance is short; a time-out or a failure of the
    // server says what it is.
    if (failure.kind == Failure::Kind::refused)
        return currency == QLatin1String("gem") ? QStringLiteral("Você não tem gemas suficientes.")
                                                : QStringLiteral("Você não tem moedas suficientes.");
    return failure.error->message;
}

}  // namespace kestrova
