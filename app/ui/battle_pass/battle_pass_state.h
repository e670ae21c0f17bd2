#pragma once

#include "core/api/action.h"
#include "core/api/loadable.h"
#include "ui/payment.h"
#include "core/lifeline.h"
#include "models/api/battle_pass.h"
#include "models/api/battle_pass_mission.h"
#include "models/api/battle_pass_reward.h"
#include "models/api/season.h"
#include "repo/battle_pass_repo.h"
#include "repo/ranking_repo.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <qcoro6/qcoro/qcorotask.h>

#include <map>
#include <optional>
#include <vector>

namespace kestrova {

class ApiClientFactory;
class SessionManagerService;

// The pass as one read gives it: the pass with the player's progress, its rewards and missions.
struct BattlePassData {
    BattlePass pass;
    std::vector<BattlePassReward> rewards;
    std::vector<BattlePassMission> missions;
};

// The battle pass page without its widgets: what was read, the claims and the purchase under way,
// whether the missions panel is open, and the page's commands. A parent widget, when it has one,
// is where the HTTP client shows the back end's errors.
class BattlePassState : public QObject {
    Q_OBJECT
public:
    BattlePassState(ApiClientFactory& api, SessionManagerService& session, QObject* parent = nullptr);

    // The first reads: the account for the header, the season and the pass.
    void start();

    // Where the read stands; the tests read it, the page reads pass(), rewards() and missions().
    const Loadable<BattlePassData>& data() const { return _data; }
    const Loadable<Season>& season() const { return _season; }
    // Until the first read of the pass has ended, and while it is read again.
    bool isLoading() const { return _data.state() == Loadable<BattlePassData>::State::idle || _data.isLoading(); }
    // The pass shown, none before the first read gave one.
    const BattlePass* pass() const { return _data.value() ? &_data.value()->pass : nullptr; }
    const std::vector<BattlePassReward>& rewards() const;
    const std::vector<BattlePassMission>& missions() const;
    QSet<qint64> claimingRewardIds() const;
    bool isPurchasing() const { return _purchase->isRunning(); }
    // The purchase, which the dialog's buttons bind to.
    Action& purchase() const { return *_purchase; }
    bool missionsExpanded() const { return _missionsExpanded; }

    // Reads the pass, its rewards and missions at once; the last value stays on a failure.
    QCoro::Task<> load();
    // Claims an available reward; nothing while that reward's claim runs.
    QCoro::Task<> claim(qint64 rewardId);
    // Buys the paid track with "coin" or "gem": `word` says so and the header's balances follow
    // also when the page has gone. Nothing while a purchase runs.
    QCoro::Task<> buy(QString currency, PaymentWord word = {});
    void setMissionsExpanded(bool expanded);

    // What the player reads of a failed claim: the back end's first field error, or the page's
    // own words.
    static QString claimFailureText(const Failure& failure);
    // Title and text of a failed purchase of `currency`.
    static QString purchaseFailureTitle(const Failure& failure);
    static QString purchaseFailureText(const Failure& failure, const QString& currency);

Q_SIGNALS:
    // After each change of what the page shows.
    void changed();
    void missionsExpandedChanged(bool expanded);
    void purchasingChanged(bool purchasing);
    // A read of the pass that gave nothing; the page still shows what it had.
    void loadFailed(const Failure& failure);
    void claimFailed(qint64 rewardId, const Failure& failure);
    // After a claim or a purchase has ended, either way; a failure is told first.
    void claimEnded(qint64 rewardId);
    void purchaseFailed(const Failure& failure, const QString& currency);
    // Bought: the purchase still runs, so that its buttons stay off; `purchase().finish()` ends it.
    void purchaseEnded(bool bought);

private:
    QObject* context();
    QCoro::Task<BattlePassData> readAll();
    QCoro::Task<> fetchAccount();
    QCoro::Task<> fetchSeason();
    Action& claimAction(qint64 rewardId);

    Lifeline _life{this};
    ApiClientFactory& _api;
    SessionManagerService& _session;
    RankingRepository _rankingRepository;
    BattlePassRepository _battlePassRepository;
    Loadable<BattlePassData> _data;
    Loadable<Season> _season;
    // A claim for each reward pressed, each its own action.
    std::map<qint64, Action*> _claims;
    Action* _purchase;
    bool _missionsExpanded = false;
};

}  // namespace kestrova
