/*
 * Defines BattleUser's schema, mapping seven keys of the user nested in each BattlePlayer, among
 * them the connection and in-match flags and the gamer name, and compiles its Record code here.
 */
#include "models/battle/battle_user.h"

#include "models/record_schema.h"

namespace kestrova {

template <>
const RecordSchema& recordSchema<BattleUser>() {
    using namespace schema;
    static const RecordSchema instance{
        "BattleUser",
        field("connected_id", "connectedId", &BattleUserFields::connectedId),
        field("account_id", "accountId", &BattleUserFields::accountId),
        field("is_connection_verified", "isConnectionVerified", &BattleUserFields::isConnectionVerified),
        field("is_in_match", "isInMatch", &BattleUserFields::isInMatch),
        field("gamer_name", "gamerName", &BattleUserFields::gamerName),
        field("username", "username", &BattleUserFields::username),
        field("avatar", "avatar", &BattleUserFields::avatar),
    };
    return instance;
}

// Compiles Record<BattleUser> code in this file.
template class Record<BattleUser, BattleUserFields>;

}  // namespace kestrova
