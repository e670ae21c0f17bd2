#pragma once

#include "models/record.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace kestrova {

struct RankingRewardFields {
    std::int64_t position = 0;
    QString reward;  // the prize as display text
};

// One prize of the season.
class RankingReward final : public Record<RankingReward, RankingRewardFields> {
public:
    using Record::Record;

    const auto& position() const { return d().position; }
    const auto& reward() const { return d().reward; }
};

template <>
const RecordSchema& recordSchema<RankingReward>();
extern template class Record<RankingReward, RankingRewardFields>;

}  // namespace kestrova
