/*
 * Computes a player's progress inside the battle-pass level reached. Levels are sorted by number,
 * the current and next entries are found by number, and the XP gained since the current threshold
 * is measured against the gap to the next one. Every subtraction saturates instead of overflowing.
 */
#include "game/battle_pass_progress.h"

#include "models/api/battle_pass.h"

#include <algorithm>

namespace kestrova {

namespace {

// a - b, held at the end of the range it would pass: levels and XP come from the back end.
std::int64_t difference(std::int64_t a, std::int64_t b) {
    std::int64_t result = 0;
    if (!__builtin_sub_overflow(a, b, &result))
        return result;
    // a - b can pass the top only when b is negative, and the bottom only when b is positive.
    return b < 0 ? INT64_MAX : INT64_MIN;
}

}  // namespace

RankProgress rankProgress(const std::vector<BattlePassLevel>& levels, std::int64_t level, std::int64_t currentXp) {
    std::vector<BattlePassLevel> sorted = levels;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const BattlePassLevel& a, const BattlePassLevel& b) { return a.level() < b.level(); });
    const auto numbered = [&sorted](std::int64_t number) {
        return std::find_if(sorted.begin(), sorted.end(),
                            [number](const BattlePassLevel& entry) { return entry.level() == number; });
    };
    const auto current = numbered(level);
    const std::int64_t currentStart = current != sorted.end() ? current->xpToUnlock() : 0;
    // No next level can exist above INT64_MAX, so level + 1 is never formed there.
    const auto next = level < INT64_MAX ? numbered(level + 1) : sorted.end();

    if (next == sorted.end()) {
        // With no level numbered level + 1, the ring is full and spans the step between the two
        // highest thresholds, or 1 with fewer than two levels.
        if (sorted.size() < 2)
            return {1.0, 1, 1};
        const std::int64_t span =
            std::max<std::int64_t>(1, difference(sorted.back().xpToUnlock(), sorted[sorted.size() - 2].xpToUnlock()));
        return {1.0, span, span};
    }
    const std::int64_t span = difference(next->xpToUnlock(), currentStart);
    // The next threshold is at or below the current one: all or nothing, by whether the next
    // threshold is reached.
    if (span <= 0) {
        const bool reached = currentXp >= next->xpToUnlock();
        return {reached ? 1.0 : 0.0, reached ? 1 : 0, 1};
    }
    // Example: current threshold 100, next 300, XP 250 gives value 150 of span 200, fraction 0.75;
    // XP below 100 gives 0.
    const std::int64_t value = std::clamp<std::int64_t>(difference(currentXp, currentStart), 0, span);
    return {std::clamp(double(value) / double(span), 0.0, 1.0), value, span};
}

}  // namespace kestrova
