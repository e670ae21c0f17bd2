#pragma once

#include "models/record.h"

#include <QString>

#include <optional>

namespace kestrova {

struct ScoreAttributeFields {
    std::optional<QString> label;
    std::optional<QString> attribute;  // the key of this column's value in each score map
};

// One score column of a finished battle.
class ScoreAttribute final : public Record<ScoreAttribute, ScoreAttributeFields> {
public:
    using Record::Record;

    const auto& label() const { return d().label; }
    const auto& attribute() const { return d().attribute; }
};

template <>
const RecordSchema& recordSchema<ScoreAttribute>();
extern template class Record<ScoreAttribute, ScoreAttributeFields>;

}  // namespace kestrova
