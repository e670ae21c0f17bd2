/*
 * Defines BattlePlayer's schema for one side of a battle: eighteen keys cover the player, the
 * match's confirmation and lol progress flags with their times, the score and the outcome, and
 * battle_event is kept as raw JSON. It also compiles BattlePlayer's Record code here.
 */
#include "models/battle/battle_player.h"

#include "models/record_schema.h"

namespace kestrova {

template <>
const RecordSchema& recordSchema<BattlePlayer>() {
    using namespace schema;
    static const RecordSchema instance{
        "BattlePlayer",
        field("id", "id", &BattlePlayerFields::id),
        field("match_id", "matchId", &BattlePlayerFields::matchId),
        field("user", "user", &BattlePlayerFields::user),
        field("account_id", "accountId", &BattlePlayerFields::accountId),
        field("is_match_finished", "isMatchFinished", &BattlePlayerFields::isMatchFinished),
        field("is_match_confirmed", "isMatchConfirmed", &BattlePlayerFields::isMatchConfirmed),
        field("match_confirmed_at", "matchConfirmedAt", &BattlePlayerFields::matchConfirmedAt),
        field("is_lol_match_started", "isLolMatchStarted", &BattlePlayerFields::isLolMatchStarted),
        field("lol_match_started_at", "lolMatchStartedAt", &BattlePlayerFields::lolMatchStartedAt),
        field("is_lol_match_finished", "isLolMatchFinished", &BattlePlayerFields::isLolMatchFinished),
        field("battle_event", "battleEvent", &BattlePlayerFields::battleEvent, rawValue),
        field("score", "score", &BattlePlayerFields::score),
        field("username", "username", &BattlePlayerFields::username),
        field("vantor_stake", "vantorStake", &BattlePlayerFields::vantorStake),
        field("won", "won", &BattlePlayerFields::won),
        field("game", "game", &BattlePlayerFields::game),
        field("match_result", "matchResult", &BattlePlayerFields::matchResult),
        field("last_known_share_code", "lastKnownShareCode", &BattlePlayerFields::lastKnownShareCode),
    };
    return instance;
}

template class Record<BattlePlayer, BattlePlayerFields>;

}  // namespace kestrova
