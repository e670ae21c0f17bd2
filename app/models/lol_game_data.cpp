/*
 * Lists the four top-level keys of the live-data document, each reading into a nested record, list
 * or map, and instantiates LOLGameData's Record here.
 */
#include "models/lol_game_data.h"

#include "models/record_schema.h"

namespace kestrova {

template <>
const RecordSchema& recordSchema<LOLGameData>() {
    using namespace schema;
    static const RecordSchema instance{
        "LOLGameData",
        field("activePlayer", "activePlayer", &LOLGameDataFields::activePlayer),
        field("allPlayers", "allPlayers", &LOLGameDataFields::allPlayers),
        field("events", "events", &LOLGameDataFields::events),
        field("gameData", "gameData", &LOLGameDataFields::gameData),
    };
    return instance;
}

template class Record<LOLGameData, LOLGameDataFields>;

}  // namespace kestrova
