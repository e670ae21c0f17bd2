#pragma once

#include "core/json.h"

#include <utility>

namespace kestrova::testing {

// The account's Steam record as the back end returns it, with the Counter-Strike 2 codes given.
inline Json steamRecord(Json gamerName, Json authCode, Json matchId) {
    return {{"id", 31},
            {"created_at", "2026-02-01T10:00:00.000000Z"},
            {"updated_at", "2026-02-01T10:00:00.000000Z"},
            {"provider_id", "76561190000000001"},
            {"gamer_name", std::move(gamerName)},
            {"type", "STEAM"},
            {"counter_strike_additional_data", {{"auth_code", std::move(authCode)}, {"match_id", std::move(matchId)}}}};
}

// The demo player's Steam record, the save of its codes and the check of its last match.
inline const QString kSteamPath = QStringLiteral("/api/v1/accounts/1/steam_gamer_name/");
inline const QString kSavePath = QStringLiteral("/api/v1/accounts/1/steam_additional_data/");
inline const QString kValidatePath = QStringLiteral("/api/v1/accounts/1/last_counter_strike_match_id/");

}  // namespace kestrova::testing
