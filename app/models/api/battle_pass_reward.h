#pragma once

#include "models/record.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace kestrova {

struct RewardHeroFields {
    QString name;
    QString thumbnailName;  // the picture "assets/avatars/" + this + ".png"
};

// The hero that a battle pass reward gives.
class RewardHero final : public Record<RewardHero, RewardHeroFields> {
public:
    using Record::Record;

    const auto& name() const { return d().name; }
    const auto& thumbnailName() const { return d().thumbnailName; }
};

template <>
const RecordSchema& recordSchema<RewardHero>();
extern template class Record<RewardHero, RewardHeroFields>;

struct BattlePassRewardFields {
    std::int64_t id = 0;
    std::int64_t level = 0;
    QString category;    // FREE or PAID
    QString rewardType;  // COIN, GEM or HERO
    std::int64_t rewardAmount = 0;
    std::optional<RewardHero> hero;
    QString status;  // "Disponível" claimable, "Reivindicado" claimed, anything else locked
};

// The arguments of BattlePassReward::copyWith; each left out keeps its value.
struct BattlePassRewardChanges {
    Change<std::int64_t> id;
    Change<std::int64_t> level;
    Change<QString> category;
    Change<QString> rewardType;
    Change<std::int64_t> rewardAmount;
    Change<std::optional<RewardHero>> hero;
    Change<QString> status;
};

// One reward of the battle pass.
class BattlePassReward final : public Record<BattlePassReward, BattlePassRewardFields> {
public:
    using Record::Record;

    const auto& id() const { return d().id; }
    const auto& level() const { return d().level; }
    const auto& category() const { return d().category; }
    const auto& rewardType() const { return d().rewardType; }
    const auto& rewardAmount() const { return d().rewardAmount; }
    const auto& hero() const { return d().hero; }
    const auto& status() const { return d().status; }

    BattlePassReward copyWith(const BattlePassRewardChanges& changes) const;
};

template <>
const RecordSchema& recordSchema<BattlePassReward>();
extern template class Record<BattlePassReward, BattlePassRewardFields>;

}  // namespace kestrova
