#pragma once

#include "models/api/player_mission.h"
#include "models/api/stake_coins.h"
#include "models/record.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace kestrova {

struct ExtraMissionFields {
    std::optional<StakeCoins> stakeCoins;
    std::vector<PlayerMission> missions;  // never none
    std::int64_t lives = 3;
};

// The extra-missions offer of a battle; built without arguments it is the empty offer.
class ExtraMission final : public Record<ExtraMission, ExtraMissionFields> {
public:
    using Record::Record;

    const auto& stakeCoins() const { return d().stakeCoins; }
    const auto& missions() const { return d().missions; }
    const auto& lives() const { return d().lives; }
};

template <>
const RecordSchema& recordSchema<ExtraMission>();
extern template class Record<ExtraMission, ExtraMissionFields>;

}  // namespace kestrova
