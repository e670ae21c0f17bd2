/*
 * Defines SteamGamerName's schema, which nests CounterStrikeAdditionalData under a long key, and
 * decides whether Counter-Strike is linked from the name and the game's auth code.
 */
#include "models/api/steam_gamer_name.h"

#include "models/record_schema.h"

namespace kestrova {

template <>
const RecordSchema& recordSchema<SteamGamerName>() {
    using namespace schema;
    static const RecordSchema instance{
        "SteamGamerName",
        field("id", "id", &SteamGamerNameFields::id),
        field("created_at", "createdAt", &SteamGamerNameFields::createdAt),
        field("updated_at", "updatedAt", &SteamGamerNameFields::updatedAt),
        field("provider_id", "providerId", &SteamGamerNameFields::providerId),
        field("gamer_name", "gamerName", &SteamGamerNameFields::gamerName),
        field("type", "type", &SteamGamerNameFields::type),
        field("counter_strike_additional_data", "counterStrikeAdditionalData",
              &SteamGamerNameFields::counterStrikeAdditionalData),
    };
    return instance;
}

template class Record<SteamGamerName, SteamGamerNameFields>;

bool SteamGamerName::isCounterStrikeLinked() const {
    // A value counts as filled when it is present and not blank after trimming, so "  " counts as
    // missing.
    const auto filled = [](const std::optional<QString>& text) { return text && !text->trimmed().isEmpty(); };
    const auto& data = counterStrikeAdditionalData();
    // The data check runs before data->, so an absent game block gives false rather than a
    // dereference. All three conditions must hold.
    return filled(gamerName()) && data && filled(data->authCode());
}

}  // namespace kestrova
