/*
 * Defines the schemas of a battle pass reward and of the hero it may give, instantiates Record for
 * both, and implements BattlePassReward::copyWith. The reward's hero entry nests an optional
 * RewardHero, whose schema is defined first.
 */
#include "models/api/battle_pass_reward.h"

#include "models/record_schema.h"

namespace kestrova {

template <>
const RecordSchema& recordSchema<RewardHero>() {
    using namespace schema;
    static const RecordSchema instance{
        "RewardHero",
        field("name", "name", &RewardHeroFields::name),
        field("thumbnail_name", "thumbnailName", &RewardHeroFields::thumbnailName),
    };
    return instance;
}

template class Record<RewardHero, RewardHeroFields>;

template <>
const RecordSchema& recordSchema<BattlePassReward>() {
    using namespace schema;
    // Seven entries, one per BattlePassRewardFields member; hero is optional, so its field may be
    // absent.
    static const RecordSchema instance{
        "BattlePassReward",
        field("id", "id", &BattlePassRewardFields::id),
        field("level", "level", &BattlePassRewardFields::level),
        field("category", "category", &BattlePassRewardFields::category),
        field("reward_type", "rewardType", &BattlePassRewardFields::rewardType),
        field("reward_amount", "rewardAmount", &BattlePassRewardFields::rewardAmount),
        field("hero", "hero", &BattlePassRewardFields::hero),
        field("status", "status", &BattlePassRewardFields::status),
    };
    return instance;
}

template class Record<BattlePassReward, BattlePassRewardFields>;

// Builds a new reward rather than editing this one. It copies the current fields, then lets each
// Change in changes overwrite its member through applyTo, and finally constructs the result from
// the edited copy. For example, passing only status as "Reivindicado" gives the same reward marked
// as claimed.
BattlePassReward BattlePassReward::copyWith(const BattlePassRewardChanges& changes) const {
    BattlePassRewardFields next = fields();
    changes.id.applyTo(next.id);
    changes.level.applyTo(next.level);
    changes.category.applyTo(next.category);
    changes.rewardType.applyTo(next.rewardType);
    changes.rewardAmount.applyTo(next.rewardAmount);
    changes.hero.applyTo(next.hero);
    changes.status.applyTo(next.status);
    // The edited copy is moved into the new reward; this object keeps its old fields.
    return BattlePassReward(std::move(next));
}

}  // namespace kestrova
