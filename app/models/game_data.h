/*
 * Holds the live match information as an immutable record with every field optional, so a document
 * lacking any key still reads. Accessors return references into the shared fields, and the schema
 * is declared below for the Record machinery.
 */
#pragma once

#include "models/record.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace kestrova {

struct GameDataFields {
    std::optional<QString> gameMode;
    std::optional<double> gameTime;
    std::optional<QString> mapName;
    std::optional<std::int64_t> mapNumber;
    std::optional<QString> mapTerrain;
};

// The match information.
class GameData final : public Record<GameData, GameDataFields> {
public:
    using Record::Record;

    const auto& gameMode() const { return d().gameMode; }
    const auto& gameTime() const { return d().gameTime; }
    const auto& mapName() const { return d().mapName; }
    const auto& mapNumber() const { return d().mapNumber; }
    const auto& mapTerrain() const { return d().mapTerrain; }
};

template <>
const RecordSchema& recordSchema<GameData>();
extern template class Record<GameData, GameDataFields>;

}  // namespace kestrova
