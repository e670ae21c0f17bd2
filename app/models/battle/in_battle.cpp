/*
 * Defines the field list that maps the back end's snake_case keys for a battle in progress onto
 * InBattle's fields, and instantiates its Record here so other files link against this copy.
 */
#include "models/battle/in_battle.h"

#include "models/record_schema.h"

namespace kestrova {

template <>
const RecordSchema& recordSchema<InBattle>() {
    using namespace schema;
    // A function-local static, so the list is built on the first call and shared after that.
    static const RecordSchema instance{
        "InBattle",
        field("id", "id", &InBattleFields::id),
        field("public_id", "publicId", &InBattleFields::publicId),
        field("created_at", "createdAt", &InBattleFields::createdAt),
        field("match_status", "matchStatus", &InBattleFields::matchStatus),
        field("is_bot_battle", "isBotBattle", &InBattleFields::isBotBattle),
        field("started_at", "startedAt", &InBattleFields::startedAt),
        field("vantor_stake_in_coins", "vantorStakeInCoins", &InBattleFields::vantorStakeInCoins),
        field("players", "players", &InBattleFields::players),
        field("game", "game", &InBattleFields::game),
    };
    return instance;
}

template class Record<InBattle, InBattleFields>;

}  // namespace kestrova
