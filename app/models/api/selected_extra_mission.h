/*
 * Declares the extra mission a player chose for a battle: the mission's name, description, metric
 * and tier, plus its stake, reward and outcome, all optional and read through const accessors.
 */
#pragma once

#include "models/record.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace kestrova {

struct SelectedExtraMissionFields {
    // This is the selection's own id, kept apart from missionId.
    std::optional<std::int64_t> id;
    // Read from mission_id, separately from id.
    std::optional<std::int64_t> missionId;
    std::optional<QString> name;
    std::optional<QString> description;
    std::optional<QString> metric;
    std::optional<std::int64_t> tier;
    // The state is free text; no set of states is enforced here.
    std::optional<QString> state;
    // True, false or none: none is not the same as a loss.
    std::optional<bool> win;
    std::optional<QString> multiplier;  // text here, unlike the offered mission
    // The stake and reward are whole numbers from stake_coins and reward_gems. No code here
    // derives one from the other or from the multiplier.
    std::optional<std::int64_t> stakeCoins;
    std::optional<std::int64_t> rewardGems;
    std::optional<QString> resolutionTime;  // text, not read as a date
};

// The extra mission chosen for a battle, with its outcome.
class SelectedExtraMission final : public Record<SelectedExtraMission, SelectedExtraMissionFields> {
public:
    using Record::Record;

    const auto& id() const { return d().id; }
    const auto& missionId() const { return d().missionId; }
    const auto& name() const { return d().name; }
    const auto& description() const { return d().description; }
    const auto& metric() const { return d().metric; }
    const auto& tier() const { return d().tier; }
    const auto& state() const { return d().state; }
    const auto& win() const { return d().win; }
    const auto& multiplier() const { return d().multiplier; }
    const auto& stakeCoins() const { return d().stakeCoins; }
    const auto& rewardGems() const { return d().rewardGems; }
    const auto& resolutionTime() const { return d().resolutionTime; }
};

template <>
const RecordSchema& recordSchema<SelectedExtraMission>();
// Keeps Record<SelectedExtraMission> compiled only in selected_extra_mission.cpp.
extern template class Record<SelectedExtraMission, SelectedExtraMissionFields>;

}  // namespace kestrova
