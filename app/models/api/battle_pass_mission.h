/*
 * Declares a battle pass mission and the player's progress on it. BattlePassMission holds one
 * MissionPlayerProgress by value. Both records expose their fields through const accessors over
 * d(), and their schemas and instantiations are defined in battle_pass_mission.cpp.
 */
#pragma once

#include "models/record.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace kestrova {

struct MissionPlayerProgressFields {
    // isCompleted is stored as its own flag, not computed from currentProgress and targetValue.
    std::int64_t currentProgress = 0;
    bool isCompleted = false;
};

// The player's progress on one battle pass mission.
class MissionPlayerProgress final : public Record<MissionPlayerProgress, MissionPlayerProgressFields> {
public:
    using Record::Record;

    const auto& currentProgress() const { return d().currentProgress; }
    const auto& isCompleted() const { return d().isCompleted; }
};

template <>
const RecordSchema& recordSchema<MissionPlayerProgress>();
extern template class Record<MissionPlayerProgress, MissionPlayerProgressFields>;

struct BattlePassMissionFields {
    std::int64_t id = 0;
    QString category;
    QString name;
    QString description;
    std::int64_t xpReward = 0;
    // The goal that playerProgress counts toward: with a targetValue of 5 and a currentProgress of
    // 3, the mission is two steps short.
    std::int64_t targetValue = 0;
    // Held by value, so every mission carries progress, which is zero and not completed when
    // default-built.
    MissionPlayerProgress playerProgress;
};

// One mission of the battle pass.
class BattlePassMission final : public Record<BattlePassMission, BattlePassMissionFields> {
public:
    using Record::Record;

    const auto& id() const { return d().id; }
    const auto& category() const { return d().category; }
    const auto& name() const { return d().name; }
    const auto& description() const { return d().description; }
    const auto& xpReward() const { return d().xpReward; }
    const auto& targetValue() const { return d().targetValue; }
    const auto& playerProgress() const { return d().playerProgress; }
};

template <>
const RecordSchema& recordSchema<BattlePassMission>();
extern template class Record<BattlePassMission, BattlePassMissionFields>;

}  // namespace kestrova
