#include "models/active_player.h"

#include "models/record_schema.h"

namespace kestrova {

template <>
const RecordSchema& recordSchema<ActivePlayer>() {
    using namespace schema;
    static const RecordSchema instance{
        "ActivePlayer",
        field("summonerName", "summonerName", &ActivePlayerFields::summonerName),
        field("currentGold", "currentGold", &ActivePlayerFields::currentGold),
    };
    return instance;
}

template class Record<ActivePlayer, ActivePlayerFields>;

}  // namespace kestrova
