/*
 * Declares the pair of optional coin stake limits for the extra missions.
 */
#pragma once

#include "models/record.h"

#include <cstdint>
#include <optional>

namespace kestrova {

struct StakeCoinsFields {
    // Nothing here checks that min is at most max, and either limit may be none on its own.
    std::optional<std::int64_t> min;
    std::optional<std::int64_t> max;
};

// The coin stake limits of the extra missions.
class StakeCoins final : public Record<StakeCoins, StakeCoinsFields> {
public:
    using Record::Record;

    const auto& min() const { return d().min; }
    const auto& max() const { return d().max; }
};

template <>
const RecordSchema& recordSchema<StakeCoins>();
extern template class Record<StakeCoins, StakeCoinsFields>;

}  // namespace kestrova
