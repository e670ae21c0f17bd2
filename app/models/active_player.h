#pragma once

#include "models/record.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace kestrova {

struct ActivePlayerFields {
    QString summonerName;
    std::int64_t currentGold = 0;
};

// The player on this machine, as the game client reports it.
class ActivePlayer final : public Record<ActivePlayer, ActivePlayerFields> {
public:
    using Record::Record;

    const auto& summonerName() const { return d().summonerName; }
    const auto& currentGold() const { return d().currentGold; }
};

template <>
const RecordSchema& recordSchema<ActivePlayer>();
extern template class Record<ActivePlayer, ActivePlayerFields>;

}  // namespace kestrova
