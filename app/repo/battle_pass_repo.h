#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <qcoro6/qcoro/qcorotask.h>

#include <vector>

namespace kestrova {

class ApiClientFactory;
class BattlePass;
class BattlePassMission;
class BattlePassReward;

// The current season's battle pass. Every call shows the back end's error on the screen (a red
// snack bar) only when built with `showErrors`; failures arrive as CustomApiError either way.
class BattlePassRepository {
public:
    BattlePassRepository(ApiClientFactory& api, QPointer<QObject> context, bool showErrors);

    QCoro::Task<BattlePass> getCurrentBattlePass();
    QCoro::Task<std::vector<BattlePassReward>> getBattlePassRewards();
    QCoro::Task<std::vector<BattlePassMission>> getBattlePassMissions();
    QCoro::Task<> claimReward(qint64 rewardId);
    // `currency` is "coin" or "gem".
    QCoro::Task<> buyBattlePass(QString currency);

private:
    ApiClientFactory& _api;
    QPointer<QObject> _context;
    bool _showErrors;
};

}  // namespace kestrova
