/*
 * Defines the schemas of the three battle pass records and instantiates Record for each of them.
 * BattlePass nests the other two: its levels member is a list of BattlePassLevel, and its
 * playerProgress member is a PlayerProgress. Each schema is a function-local static, built on its
 * first call.
 */
#include "models/api/battle_pass.h"

#include "models/record_schema.h"

namespace kestrova {

template <>
const RecordSchema& recordSchema<BattlePassLevel>() {
    using namespace schema;
    // Two entries: the level number and the XP that unlocks it.
    static const RecordSchema instance{
        "BattlePassLevel",
        field("level", "level", &BattlePassLevelFields::level),
        field("xp_to_unlock", "xpToUnlock", &BattlePassLevelFields::xpToUnlock),
    };
    return instance;
}

template class Record<BattlePassLevel, BattlePassLevelFields>;

template <>
const RecordSchema& recordSchema<PlayerProgress>() {
    using namespace schema;
    // Three entries mapping PlayerProgressFields one to one: level, XP so far, and whether the
    // paid pass was bought.
    static const RecordSchema instance{
        "PlayerProgress",
        field("level", "level", &PlayerProgressFields::level),
        field("current_xp", "currentXp", &PlayerProgressFields::currentXp),
        field("has_paid_pass", "hasPaidPass", &PlayerProgressFields::hasPaidPass),
    };
    return instance;
}

template class Record<PlayerProgress, PlayerProgressFields>;

template <>
const RecordSchema& recordSchema<BattlePass>() {
    using namespace schema;
    // Eleven entries, one per BattlePassFields member. The levels and player_progress values have
    // the record types whose schemas are defined above.
    static const RecordSchema instance{
        "BattlePass",
        field("id", "id", &BattlePassFields::id),
        field("name", "name", &BattlePassFields::name),
        field("description", "description", &BattlePassFields::description),
        field("price_gems", "priceGems", &BattlePassFields::priceGems),
        field("price_coins", "priceCoins", &BattlePassFields::priceCoins),
        field("levels", "levels", &BattlePassFields::levels),
        field("player_progress", "playerProgress", &BattlePassFields::playerProgress),
        field("level_decorator_image", "levelDecoratorImage", &BattlePassFields::levelDecoratorImage),
        field("background_image", "backgroundImage", &BattlePassFields::backgroundImage),
        field("rewards_preview_image", "rewardsPreviewImage", &BattlePassFields::rewardsPreviewImage),
        field("buy_modal_background_image", "buyModalBackgroundImage", &BattlePassFields::buyModalBackgroundImage),
    };
    return instance;
}

template class Record<BattlePass, BattlePassFields>;

}  // namespace kestrova
