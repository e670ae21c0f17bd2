/*
 * Lists the match-information keys for GameData's reading, writing, comparison and text form; here
 * the JSON keys and the field names coincide. Its Record is instantiated once in this file.
 */
#include "models/game_data.h"

#include "models/record_schema.h"

namespace kestrova {

template <>
const RecordSchema& recordSchema<GameData>() {
    using namespace schema;
    static const RecordSchema instance{
        "GameData",
        field("gameMode", "gameMode", &GameDataFields::gameMode),
        field("gameTime", "gameTime", &GameDataFields::gameTime),
        field("mapName", "mapName", &GameDataFields::mapName),
        field("mapNumber", "mapNumber", &GameDataFields::mapNumber),
        field("mapTerrain", "mapTerrain", &GameDataFields::mapTerrain),
    };
    return instance;
}

template class Record<GameData, GameDataFields>;

}  // namespace kestrova
