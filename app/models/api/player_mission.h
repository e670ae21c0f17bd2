#pragma once

#include "models/record.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace kestrova {

struct PlayerMissionFields {
    std::optional<std::int64_t> id;  // sent when the mission is accepted
    std::optional<QString> name;
    std::optional<QString> description;
    std::optional<QString> metric;  // what the mission measures, e.g. "victory"
    std::optional<std::int64_t> tier;
    double multiplier = 1.0;  // travels as text; what does not read as a number gives 1.0
};

// One offered extra mission.
class PlayerMission final : public Record<PlayerMission, PlayerMissionFields> {
public:
    using Record::Record;

    const auto& id() const { return d().id; }
    const auto& name() const { return d().name; }
    const auto& description() const { return d().description; }
    const auto& metric() const { return d().metric; }
    const auto& tier() const { return d().tier; }
    const auto& multiplier() const { return d().multiplier; }
};

template <>
const RecordSchema& recordSchema<PlayerMission>();
extern template class Record<PlayerMission, PlayerMissionFields>;

}  // namespace kestrova
