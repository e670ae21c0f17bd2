/*
 * Declares one battle of the player's history and the Battle record over it. The fields combine
 * typed values, nested types from score_attribute.h and selected_extra_mission.h, and raw JSON for
 * the per-side scores. The order given by scoreOrder names the attributes that are read as keys
 * from each scores object. The schema and the single instantiation are defined in battle.cpp.
 */
#pragma once

#include "core/date_time.h"
#include "models/api/score_attribute.h"
#include "models/api/selected_extra_mission.h"
#include "models/raw_json.h"
#include "models/record.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace kestrova {

// Every member is optional, so each accessor returns an optional that the caller must check before
// reading.
struct BattleFields {
    std::optional<QString> publicId;
    std::optional<DateTime> createdAt;
    std::optional<QString> result;  // WON, LOST, IN_PROGRESS, SURRENDERED or FORFEIT
    std::optional<QString> resultDisplay;
    std::optional<QString> opponentUsername;
    // score is a double, while season_points, coins, gems and gemsEarned are integers.
    std::optional<double> score;
    // Spelled in snake_case, unlike its neighbours; the accessor and the schema use the same
    // spelling, so a rename has to change all three together.
    std::optional<std::int64_t> season_points;
    std::optional<std::int64_t> coins;
    std::optional<std::int64_t> gems;
    std::optional<QString> game;
    std::optional<std::vector<ScoreAttribute>> scoreOrder;  // the score columns in display order
    std::optional<std::vector<RawJson>>
        scores;  // one object per side, kept as it came; the columns' attributes are its keys
    std::optional<bool> missionsWon;
    std::optional<std::int64_t> gemsEarned;
    // Held as a nested value when present, not as raw JSON like scores.
    std::optional<SelectedExtraMission> selectedExtraMission;
};

// One finished battle of the player's history.
class Battle final : public Record<Battle, BattleFields> {
public:
    using Record::Record;

    const auto& publicId() const { return d().publicId; }
    const auto& createdAt() const { return d().createdAt; }
    const auto& result() const { return d().result; }
    const auto& resultDisplay() const { return d().resultDisplay; }
    const auto& opponentUsername() const { return d().opponentUsername; }
    const auto& score() const { return d().score; }
    const auto& season_points() const { return d().season_points; }
    const auto& coins() const { return d().coins; }
    const auto& gems() const { return d().gems; }
    const auto& game() const { return d().game; }
    const auto& scoreOrder() const { return d().scoreOrder; }
    const auto& scores() const { return d().scores; }
    const auto& missionsWon() const { return d().missionsWon; }
    const auto& gemsEarned() const { return d().gemsEarned; }
    const auto& selectedExtraMission() const { return d().selectedExtraMission; }
};

template <>
const RecordSchema& recordSchema<Battle>();
extern template class Record<Battle, BattleFields>;

}  // namespace kestrova
