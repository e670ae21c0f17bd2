#pragma once

#include "models/record.h"

#include <cstdint>
#include <optional>

namespace kestrova {

struct ScoresFields {
    std::int64_t assists = 0;
    std::int64_t creepScore = 0;
    std::int64_t deaths = 0;
    std::int64_t kills = 0;
    std::int64_t wardScore = 0;
};

// A player's statistics in the match.
class Scores final : public Record<Scores, ScoresFields> {
public:
    using Record::Record;

    const auto& assists() const { return d().assists; }
    const auto& creepScore() const { return d().creepScore; }
    const auto& deaths() const { return d().deaths; }
    const auto& kills() const { return d().kills; }
    const auto& wardScore() const { return d().wardScore; }
};

template <>
const RecordSchema& recordSchema<Scores>();
extern template class Record<Scores, ScoresFields>;

}  // namespace kestrova
