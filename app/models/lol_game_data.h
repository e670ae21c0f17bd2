/*
 * Models the game client's whole live-data document by composing the active player, every player,
 * the event lists and the match information. These fields are plain values, not optionals, so a
 * record built without one holds that type's default.
 */
#pragma once

#include "models/active_player.h"
#include "models/event_data.h"
#include "models/game_data.h"
#include "models/player.h"
#include "models/record.h"
#include "models/text_map.h"

#include <optional>
#include <vector>

namespace kestrova {

struct LOLGameDataFields {
    ActivePlayer activePlayer;
    std::vector<Player> allPlayers;
    // As a map, it compares equal whatever the order of its keys.
    TextMap<std::vector<EventData>> events;  // each key with its events; the match's are under "Events"
    GameData gameData;
};

// The game client's whole live-data document.
class LOLGameData final : public Record<LOLGameData, LOLGameDataFields> {
public:
    using Record::Record;

    const auto& activePlayer() const { return d().activePlayer; }
    const auto& allPlayers() const { return d().allPlayers; }
    const auto& events() const { return d().events; }
    const auto& gameData() const { return d().gameData; }
};

template <>
const RecordSchema& recordSchema<LOLGameData>();
extern template class Record<LOLGameData, LOLGameDataFields>;

}  // namespace kestrova
