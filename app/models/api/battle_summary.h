/*
 * Declares the player's battle statistics and the BattleSummary record that exposes them through
 * const accessors. The schema and the instantiation are defined in battle_summary.cpp.
 */
#pragma once

#include "models/record.h"

#include <cstdint>
#include <optional>

namespace kestrova {

// All four are optional. The two counts are integers and score and winRate are doubles; winRate is
// stored, not computed from victories and battlesCount.
struct BattleSummaryFields {
    std::optional<std::int64_t> battlesCount;
    std::optional<std::int64_t> victories;
    std::optional<double> score;
    std::optional<double> winRate;
};

// The player's battle statistics.
class BattleSummary final : public Record<BattleSummary, BattleSummaryFields> {
public:
    using Record::Record;

    const auto& battlesCount() const { return d().battlesCount; }
    const auto& victories() const { return d().victories; }
    const auto& score() const { return d().score; }
    const auto& winRate() const { return d().winRate; }
};

template <>
const RecordSchema& recordSchema<BattleSummary>();
extern template class Record<BattleSummary, BattleSummaryFields>;

}  // namespace kestrova
