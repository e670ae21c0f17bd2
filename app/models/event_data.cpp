/*
 * Maps the game client's PascalCase event keys onto EventData's camelCase fields, and instantiates
 * its Record here so every other file links against this one copy.
 */
#include "models/event_data.h"

#include "models/record_schema.h"

namespace kestrova {

template <>
const RecordSchema& recordSchema<EventData>() {
    using namespace schema;
    // Built once, on the first call.
    static const RecordSchema instance{
        "EventData",
        field("EventID", "eventId", &EventDataFields::eventId),
        field("EventName", "eventName", &EventDataFields::eventName),
        field("EventTime", "eventTime", &EventDataFields::eventTime),
        field("DragonType", "dragonType", &EventDataFields::dragonType),
        field("KillerName", "killerName", &EventDataFields::killerName),
        field("VictimName", "victimName", &EventDataFields::victimName),
        field("Result", "result", &EventDataFields::result),
    };
    return instance;
}

template class Record<EventData, EventDataFields>;

}  // namespace kestrova
