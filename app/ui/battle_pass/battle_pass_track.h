#pragma once

#include "models/api/battle_pass.h"
#include "models/api/battle_pass_reward.h"

#include <QSet>

#include <functional>
#include <optional>
#include <vector>

class QScrollArea;
class QWidget;

namespace kestrova {

class RiveAssetCache;

// The free row's rewards, one per level in the order of the levels (none for an empty cell), and
// the paid row's, in the order received.
std::vector<std::optional<BattlePassReward>> freeRewardRow(const BattlePass& pass,
                                                           const std::vector<BattlePassReward>& rewards);
std::vector<BattlePassReward> paidRewardRow(const std::vector<BattlePassReward>& rewards);

// What the track panel shows and runs.
struct TrackContent {
    const BattlePass& pass;
    const std::vector<BattlePassReward>& rewards;
    const QSet<qint64>& claiming;  // rewards whose claim runs: their tiles spin
    RiveAssetCache& heroes;
    std::function<void(qint64)> onClaim;
    std::function<void(int)> onScroll;  // an arrow's press: by how much
};

struct TrackPanel {
    QWidget* panel = nullptr;
    QScrollArea* track = nullptr;  // the rewards' rows and the level bar between them
};

// The level track between its arrows: the paid rewards above, the level bar, the free ones below.
TrackPanel buildTrackPanel(const TrackContent& content);

}  // namespace kestrova
