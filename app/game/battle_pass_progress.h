#pragma once

#include <QString>

#include <cstdint>
#include <vector>

namespace kestrova {

class BattlePassLevel;

// The player's XP inside the level reached: `value` of `span`, and their ratio (0 to 1).
struct RankProgress {
    double fraction = 0;
    std::int64_t value = 0;
    std::int64_t span = 1;

    QString label() const { return QString::number(value) + QLatin1Char('/') + QString::number(span); }
    bool operator==(const RankProgress&) const = default;
};

// Progress at `level` with `currentXp` over the pass levels (any order). A level missing from the
// list starts at 0 XP; at the top level the ring is full, spanning the last step of the pass.
RankProgress rankProgress(const std::vector<BattlePassLevel>& levels, std::int64_t level, std::int64_t currentXp);

}  // namespace kestrova
