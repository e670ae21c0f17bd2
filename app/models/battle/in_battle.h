/*
 * Models the battle in progress as an immutable record whose fields are all optional, so partial
 * reports from either source still read. The players field nests BattlePlayer records and the two
 * times read as DateTime. Accessors return references into the shared field struct, and the schema
 * and the single Record instantiation are declared at the end.
 */
#pragma once

#include "core/date_time.h"
#include "models/battle/battle_player.h"
#include "models/record.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace kestrova {

struct InBattleFields {
    std::optional<QString> id;
    std::optional<QString> publicId;
    std::optional<DateTime> createdAt;
    std::optional<QString> matchStatus;
    std::optional<bool> isBotBattle;
    std::optional<DateTime> startedAt;
    std::optional<std::int64_t> vantorStakeInCoins;
    // A missing key gives none, while an empty JSON list gives an empty vector, so the two cases
    // stay distinguishable.
    std::optional<std::vector<BattlePlayer>> players;
    std::optional<QString> game;  // COUNTER_STRIKE or LEAGUE_OF_LEGENDS
};

// The battle in progress, as the back end and the real-time link report it.
class InBattle final : public Record<InBattle, InBattleFields> {
public:
    using Record::Record;

    const auto& id() const { return d().id; }
    const auto& publicId() const { return d().publicId; }
    const auto& createdAt() const { return d().createdAt; }
    const auto& matchStatus() const { return d().matchStatus; }
    const auto& isBotBattle() const { return d().isBotBattle; }
    const auto& startedAt() const { return d().startedAt; }
    const auto& vantorStakeInCoins() const { return d().vantorStakeInCoins; }
    const auto& players() const { return d().players; }
    const auto& game() const { return d().game; }
};

template <>
const RecordSchema& recordSchema<InBattle>();
extern template class Record<InBattle, InBattleFields>;

}  // namespace kestrova
