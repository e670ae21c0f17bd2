/*
 * Models one player of the match. Name, team and scores always hold a value, while items is
 * optional, so a player with no item list is told apart from one with an empty list.
 */
#pragma once

#include "models/lol_item.h"
#include "models/record.h"
#include "models/scores.h"

#include <QString>

#include <optional>
#include <vector>

namespace kestrova {

struct PlayerFields {
    QString summonerName;
    Scores scores;
    QString team;
    QString riotIdGameName;
    std::optional<std::vector<LolItem>> items;
};

// One player of the match.
class Player final : public Record<Player, PlayerFields> {
public:
    using Record::Record;

    const auto& summonerName() const { return d().summonerName; }
    const auto& scores() const { return d().scores; }
    const auto& team() const { return d().team; }
    const auto& riotIdGameName() const { return d().riotIdGameName; }
    const auto& items() const { return d().items; }
};

template <>
const RecordSchema& recordSchema<Player>();
extern template class Record<Player, PlayerFields>;

}  // namespace kestrova
