/*
 * Declares one season ranking row as plain members behind const accessors. Decoding is left to the
 * Record base and the schema in ranking_entry.cpp.
 */
#pragma once

#include "models/record.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace kestrova {

struct RankingEntryFields {
    // This member and score are not optional, unlike the rest: a default-built entry holds empty
    // text here and 0 in score.
    QString username;
    std::int64_t score = 0;  // ranking points
    // This is a double, while score is a whole number.
    std::optional<double> battleScore;
    std::optional<std::int64_t> wins;
    std::optional<std::int64_t> position;
};

// One row of the season ranking.
class RankingEntry final : public Record<RankingEntry, RankingEntryFields> {
public:
    using Record::Record;

    const auto& username() const { return d().username; }
    const auto& score() const { return d().score; }
    const auto& battleScore() const { return d().battleScore; }
    const auto& wins() const { return d().wins; }
    const auto& position() const { return d().position; }
};

template <>
const RecordSchema& recordSchema<RankingEntry>();
// The schema is specialised in ranking_entry.cpp. The extern declaration stops every includer from
// compiling Record's members itself.
extern template class Record<RankingEntry, RankingEntryFields>;

}  // namespace kestrova
