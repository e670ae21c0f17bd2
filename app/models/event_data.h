#pragma once

#include "models/record.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace kestrova {

struct EventDataFields {
    std::int64_t eventId = 0;
    QString eventName;  // DragonKill, BaronKill, TurretKilled, GameEnd, ...
    double eventTime = 0.0;
    std::optional<QString> dragonType;  // on DragonKill: Elder or another kind
    std::optional<QString> killerName;
    std::optional<QString> victimName;
    std::optional<QString> result;  // on GameEnd: Win or Lose
};

// One event of the match, named by the game client.
class EventData final : public Record<EventData, EventDataFields> {
public:
    using Record::Record;

    const auto& eventId() const { return d().eventId; }
    const auto& eventName() const { return d().eventName; }
    const auto& eventTime() const { return d().eventTime; }
    const auto& dragonType() const { return d().dragonType; }
    const auto& killerName() const { return d().killerName; }
    const auto& victimName() const { return d().victimName; }
    const auto& result() const { return d().result; }
};

template <>
const RecordSchema& recordSchema<EventData>();
extern template class Record<EventData, EventDataFields>;

}  // namespace kestrova
