/*
 * Declares the battle pass and its two nested records. A BattlePass holds a list of
 * BattlePassLevel and one PlayerProgress by value. Each record reads its fields through d() and
 * exposes them as const references. The three schema specializations and extern templates send
 * every includer to the single definitions in battle_pass.cpp.
 */
#pragma once

#include "models/record.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace kestrova {

struct BattlePassLevelFields {
    // Both members are plain integers that default to 0.
    std::int64_t level = 0;
    std::int64_t xpToUnlock = 0;  // the total XP at which the level is reached
};

// One level of the battle pass.
class BattlePassLevel final : public Record<BattlePassLevel, BattlePassLevelFields> {
public:
    using Record::Record;

    const auto& level() const { return d().level; }
    const auto& xpToUnlock() const { return d().xpToUnlock; }
};

template <>
const RecordSchema& recordSchema<BattlePassLevel>();
extern template class Record<BattlePassLevel, BattlePassLevelFields>;

// Plain values, so a default PlayerProgress is at level 0, with no XP and no paid pass.
struct PlayerProgressFields {
    std::int64_t level = 0;
    // Compared against each level's running-total xpToUnlock: with levels at 100 and 300, a
    // currentXp of 250 has reached the first and is 50 short of the second.
    std::int64_t currentXp = 0;
    bool hasPaidPass = false;
};

// The player's standing in the battle pass.
class PlayerProgress final : public Record<PlayerProgress, PlayerProgressFields> {
public:
    using Record::Record;

    const auto& level() const { return d().level; }
    const auto& currentXp() const { return d().currentXp; }
    const auto& hasPaidPass() const { return d().hasPaidPass; }
};

template <>
const RecordSchema& recordSchema<PlayerProgress>();
extern template class Record<PlayerProgress, PlayerProgressFields>;

// Apart from the four image paths, every member is a required value with a default.
struct BattlePassFields {
    std::int64_t id = 0;
    QString name;
    QString description;
    std::int64_t priceGems = 0;
    std::int64_t priceCoins = 0;
    std::vector<BattlePassLevel> levels;  // in the order received
    // Held by value rather than optional, so every pass carries a progress record.
    PlayerProgress playerProgress;
    std::optional<QString> levelDecoratorImage;
    std::optional<QString> backgroundImage;
    std::optional<QString> rewardsPreviewImage;
    std::optional<QString> buyModalBackgroundImage;
};

// The current season's battle pass.
class BattlePass final : public Record<BattlePass, BattlePassFields> {
public:
    using Record::Record;

    const auto& id() const { return d().id; }
    const auto& name() const { return d().name; }
    const auto& description() const { return d().description; }
    const auto& priceGems() const { return d().priceGems; }
    const auto& priceCoins() const { return d().priceCoins; }
    const auto& levels() const { return d().levels; }
    const auto& playerProgress() const { return d().playerProgress; }
    const auto& levelDecoratorImage() const { return d().levelDecoratorImage; }
    const auto& backgroundImage() const { return d().backgroundImage; }
    const auto& rewardsPreviewImage() const { return d().rewardsPreviewImage; }
    const auto& buyModalBackgroundImage() const { return d().buyModalBackgroundImage; }
};

template <>
const RecordSchema& recordSchema<BattlePass>();
extern template class Record<BattlePass, BattlePassFields>;

}  // namespace kestrova
