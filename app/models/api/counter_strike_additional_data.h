#pragma once

#include "models/record.h"

#include <QString>

#include <optional>

namespace kestrova {

struct CounterStrikeAdditionalDataFields {
    std::optional<QString> authCode;  // grants access to the match history
    std::optional<QString> matchId;
};

// The two Counter-Strike 2 match-history codes that the player copies from Steam.
class CounterStrikeAdditionalData final
    : public Record<CounterStrikeAdditionalData, CounterStrikeAdditionalDataFields> {
public:
    using Record::Record;

    const auto& authCode() const { return d().authCode; }
    const auto& matchId() const { return d().matchId; }
};

template <>
const RecordSchema& recordSchema<CounterStrikeAdditionalData>();
extern template class Record<CounterStrikeAdditionalData, CounterStrikeAdditionalDataFields>;

}  // namespace kestrova
