/*
 * Holds the data and the running work behind the battle pass page: the pass with its rewards and
 * missions read together, the current season, and the account refreshed through the session. start
 * launches these reads detached. The page hears of results through `changed`, and of failures
 * through their own signals carrying a Failure. Each reward id gets its own Action, and a
 * successful claim patches the cached data in place. A single purchase Action stays running after
 * a success, while the pass is read again. The toast texts for failed claims and purchases are
 * also derived here.
 */
#include "ui/battle_pass/battle_pass_state.h"

#include "core/api/custom_api_error.h"
#include "core/api/http_client.h"
#include "core/async.h"
#include "core/decode_error.h"
#include "core/error_sink.h"
#include "core/log.h"
#include "session/session_manager_service.h"
#include "session/user_session.h"

#include <algorithm>

namespace kestrova {

namespace {

const QString kClaimRefused = QStringLiteral("Erro ao resgatar recompensa.");
const QString kClaimFailed = QStringLiteral("Ocorreu um erro inesperado ao resgatar a recompensa.");
constexpr char kPassBought[] = "Passe de batalha adquirido com sucesso!";

// The first field error, in the reply's order; an empty list counts as none.
std::optional<QString> firstFieldError(const CustomApiError& error) {
    // Field errors are pairs; the second member is the message that is shown.
    if (!error.fieldErrors || error.fieldErrors->empty())
        return std::nullopt;
    return error.fieldErrors->front().second;
}

}  // namespace

// Both repositories take context(), so they report against the page when there is one. Each change
// in the purchase action's running state is passed on as purchasingChanged.
BattlePassState::BattlePassState(ApiClientFactory& api, SessionManagerService& session, QObject* parent)
    : QObject(parent),
      _api(api),
      _session(session),
      _rankingRepository(api, context(), true),
      _battlePassRepository(api, context(), false),
      _purchase(new Action(this)) {
    connect(_purchase, &Action::runningChanged, this, &BattlePassState::purchasingChanged);
}

QObject* BattlePassState::context() {
    // The parent is the page when the state belongs to one; otherwise the state itself is the
    // context.
    return parent() != nullptr ? parent() : this;
}

void BattlePassState::start() {
    runDetached(this, fetchAccount(), QStringLiteral("battle pass account"));
    runDetached(this, fetchSeason(), QStringLiteral("battle pass season"));
    runDetached(this, load(), QStringLiteral("battle pass"));
}

const std::vector<BattlePassReward>& BattlePassState::rewards() const {
    // A static empty list lets callers take a reference before the data loads or after a failed
    // load.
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
    // No failure was thrown, so all three values are present.
    co_return BattlePassData{*pass.value(), *rewards.value(), *missions.value()};
}

QCoro::Task<> BattlePassState::load() {
    const bool taken = co_await _data.load(readAll());
    // If the load reports false, no signal is sent.
    if (!taken)
        co_return;
    // A failure is logged and reported, and `changed` follows either way, so the page can leave
    // its loading body.
    if (const std::optional<Failure>& failure = _data.failure()) {
        logLine(QStringLiteral("Passe de batalha não carregado: ") + failure->text);
        Q_EMIT loadFailed(*failure);
    }
    Q_EMIT changed();
}

QCoro::Task<> BattlePassState::fetchAccount() {
    const QPointer<UserSession> user = _session.user();
    // With no signed-in user there is nothing to refresh.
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
    // A failed season read is only logged, and the page is not rebuilt for it.
    if (const std::optional<Failure>& failure = _season.failure())
        logLine(QStringLiteral("Temporada não carregada: ") + failure->text);
    else
        Q_EMIT changed();
}

QSet<qint64> BattlePassState::claimingRewardIds() const {
    // Finished actions stay in the map, so only the ones still running count.
    QSet<qint64> claiming;
    for (const auto& [id, action] : _claims)
        if (action->isRunning())
            claiming.insert(id);
    return claiming;
}

Action& BattlePassState::claimAction(qint64 rewardId) {
    // The reference into the map stores a new Action in place. Each reward id has one Action,
    // created on its first claim and owned by the state.
    Action*& action = _claims[rewardId];
    if (action == nullptr)
        action = new Action(this);
    return *action;
}

namespace {

QCoro::Task<bool> rewardClaimed(ApiClientFactory& api, qint64 id) {
    // A repository without a context, so the check does not depend on the page.
    BattlePassRepository repository(api, nullptr, false);
    const std::vector<BattlePassReward> rewards = co_await repository.getBattlePassRewards();
    co_return std::any_of(rewards.begin(), rewards.end(), [id](const BattlePassReward& reward) {
        return reward.id() == id && reward.status() == QLatin1String("Reivindicado");
    });
}

// A reward may be coins or gems: the header follows even if the page has gone, while the session
// stands.
QCoro::Task<> claimThenReread(BattlePassRepository& repository, ApiClientFactory& api, qint64 id,
                              QPointer<UserSession> user, QPointer<QObject> errorContext) {
    // settledBy receives the claim together with rewardClaimed, which rereads the rewards and
    // reports whether this id now has the status "Reivindicado".
    QCoro::Task<> claiming = settledBy(repository.claimReward(id), [&api, id] { return rewardClaimed(api, id); });
    co_await std::move(claiming);
    if (user)
        co_await user->refresh(errorContext);
}

}  // namespace

QCoro::Task<> BattlePassState::claim(qint64 rewardId) {
    Action& action = claimAction(rewardId);
    // A repeated claim for a reward whose claim is still running is ignored.
    if (action.isRunning())
        co_return;
    const QPointer<UserSession> user = _session.user();
    // The claim's work is given QPointers and references instead of this, so the user and error
    // context read null if they go.
    const QPointer<QObject> errorContext = context();
    BattlePassRepository& repository = _battlePassRepository;
    ApiClientFactory& api = _api;
    QCoro::Task<std::optional<ActionEnd<std::monostate>>> claiming =
        action.run([&repository, &api, rewardId, user, errorContext] {
            return claimThenReread(repository, api, rewardId, user, errorContext);
        });
    // Sent before awaiting, so the reward's tile shows that it is being claimed.
    Q_EMIT changed();
    const std::optional<ActionEnd<std::monostate>> end = co_await std::move(claiming);
    if (!end)
        co_return;
    if (end->failure) {
        Q_EMIT claimFailed(rewardId, *end->failure);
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

namespace {

// Whether the player holds the paid pass, by a read that may outlive the page.
QCoro::Task<bool> holdsPaidPass(ApiClientFactory& api) {
    BattlePassRepository repository(api, nullptr, false);
    // Reads the current pass again, with no context.
    const BattlePass pass = co_await repository.getCurrentBattlePass();
    co_return pass.playerProgress().hasPaidPass();
}

}  // namespace

QCoro::Task<> BattlePassState::buy(QString currency, PaymentWord word) {
    BattlePassRepository& repository = _battlePassRepository;
    ApiClientFactory& api = _api;
    const QPointer<UserSession> user = _session.user();
    // The header's new balances do not wait for this page.
    QCoro::Task<std::optional<ActionEnd<std::monostate>>> buying = _purchase->run(
        [&repository, &api, currency, user, word] {
            return paidThenReread(repository.buyBattlePass(currency), user, word, QString::fromUtf8(kPassBought),
                                  [&api] { return holdsPaidPass(api); });
        },
        Action::AfterValue::stayRunning);
    // The liveness is taken before awaiting and checked after the reload, so purchaseEnded(true)
    // is not sent from a state that has gone.
    const Liveness alive = _life.liveness();
    const std::optional<ActionEnd<std::monostate>> end = co_await std::move(buying);
    if (!end)
        co_return;
    if (end->failure) {
        Q_EMIT purchaseFailed(*end->failure, currency);
        Q_EMIT purchaseEnded(false);
        co_return;
    }
    // Reloads the pass, rewards and missions, so the page shows the paid track.
    co_await load();
    if (!alive)
        co_return;
    // Still running: whoever closes the dialog ends it once the dialog has gone.
    Q_EMIT purchaseEnded(true);
}

void BattlePassState::setMissionsExpanded(bool expanded) {
    // Setting the same value sends no signal.
    if (_missionsExpanded == expanded)
        return;
    _missionsExpanded = expanded;
    Q_EMIT missionsExpandedChanged(expanded);
}

QString BattlePassState::claimFailureText(const Failure& failure) {
    // A failure without a back end error gets the generic text; one with an error gets its first
    // field error, else the refusal text.
    if (!failure.error)
        return kClaimFailed;
    return firstFieldError(*failure.error).value_or(kClaimRefused);
}

QString BattlePassState::purchaseFailureTitle(const Failure& failure) {
    // The title depends only on whether the back end answered with an error.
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
    // Any other back end failure shows its own message.
    return failure.error->message;
}

}  // namespace kestrova
