#pragma once

#include "core/date_time.h"
#include "models/api/counter_strike_additional_data.h"
#include "models/record.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace kestrova {

struct SteamGamerNameFields {
    std::optional<std::int64_t> id;
    std::optional<DateTime> createdAt;
    std::optional<DateTime> updatedAt;
    std::optional<QString> providerId;
    std::optional<QString> gamerName;
    std::optional<QString> type;
    std::optional<CounterStrikeAdditionalData> counterStrikeAdditionalData;
};

// The player's linked Steam identity.
class SteamGamerName final : public Record<SteamGamerName, SteamGamerNameFields> {
public:
    using Record::Record;

    const auto& id() const { return d().id; }
    const auto& createdAt() const { return d().createdAt; }
    const auto& updatedAt() const { return d().updatedAt; }
    const auto& providerId() const { return d().providerId; }
    const auto& gamerName() const { return d().gamerName; }
    const auto& type() const { return d().type; }
    const auto& counterStrikeAdditionalData() const { return d().counterStrikeAdditionalData; }

    // Counter-Strike 2 counts as linked, in the lobby and on the profile alike, once the Steam name
    // and the game's authentication code are known: game data that is there but empty is not.
    bool isCounterStrikeLinked() const;
};

template <>
const RecordSchema& recordSchema<SteamGamerName>();
extern template class Record<SteamGamerName, SteamGamerNameFields>;

}  // namespace kestrova
