/*
 * Lists a player's JSON keys, which are identical to the field names, including the nested scores
 * record and the item list, and instantiates Player's Record once in this file.
 */
#include "models/player.h"

#include "models/record_schema.h"

namespace kestrova {

template <>
const RecordSchema& recordSchema<Player>() {
    using namespace schema;
    static const RecordSchema instance{
        "Player",
        field("summonerName", "summonerName", &PlayerFields::summonerName),
        field("scores", "scores", &PlayerFields::scores),
        field("team", "team", &PlayerFields::team),
        field("riotIdGameName", "riotIdGameName", &PlayerFields::riotIdGameName),
        field("items", "items", &PlayerFields::items),
    };
    return instance;
}

template class Record<Player, PlayerFields>;

}  // namespace kestrova
