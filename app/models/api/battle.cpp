/*
 * Defines the Battle schema, mapping fifteen optional members to field names, and instantiates
 * Record for Battle. All entries except one pass only the two names and a member pointer.
 */
#include "models/api/battle.h"

#include "models/record_schema.h"

namespace kestrova {

template <>
const RecordSchema& recordSchema<Battle>() {
    using namespace schema;
    // season_points is the one entry whose two names are identical; the others pair a snake_case
    // name with a camelCase one.
    static const RecordSchema instance{
        "Battle",
        field("public_id", "publicId", &BattleFields::publicId),
        field("created_at", "createdAt", &BattleFields::createdAt),
        field("result", "result", &BattleFields::result),
        field("result_display", "resultDisplay", &BattleFields::resultDisplay),
        field("opponent_username", "opponentUsername", &BattleFields::opponentUsername),
        field("score", "score", &BattleFields::score),
        field("season_points", "season_points", &BattleFields::season_points),
        field("coins", "coins", &BattleFields::coins),
        field("gems", "gems", &BattleFields::gems),
        field("game", "game", &BattleFields::game),
        field("score_order", "scoreOrder", &BattleFields::scoreOrder),
        field("scores", "scores", &BattleFields::scores, rawMapList),
        field("missions_won", "missionsWon", &BattleFields::missionsWon),
        field("gems_earned", "gemsEarned", &BattleFields::gemsEarned),
        field("selected_extra_mission", "selectedExtraMission", &BattleFields::selectedExtraMission),
    };
    return instance;
}

template class Record<Battle, BattleFields>;

}  // namespace kestrova
