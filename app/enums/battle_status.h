#pragma once

#include "core/enum_traits.h"

namespace kestrova {

// Where the lobby stands with matchmaking. It never travels on the wire.
enum class BattleStatus {
    none,                            // idle
    connecting,                      // "matchmake" sent, not acknowledged yet
    matchmaking,                     // in the back end's queue
    validating,                      // the back end checks the last Counter-Strike 2 match
    waitingForOpponent,              // never entered
    waitingForYourConfirmation,      // a match is offered to the player
    waitingForOpponentConfirmation,  // the player confirmed, the opponent not yet
};

template <>
struct EnumTraits<BattleStatus> {
    static constexpr const char* name = "BattleStatus";
    static constexpr std::array<EnumValue<BattleStatus>, 7> values{{
        {BattleStatus::none, "none", "none"},
        {BattleStatus::connecting, "connecting", "connecting"},
        {BattleStatus::matchmaking, "matchmaking", "matchmaking"},
        {BattleStatus::validating, "validating", "validating"},
        {BattleStatus::waitingForOpponent, "waitingForOpponent", "waitingForOpponent"},
        {BattleStatus::waitingForYourConfirmation, "waitingForYourConfirmation", "waitingForYourConfirmation"},
        {BattleStatus::waitingForOpponentConfirmation, "waitingForOpponentConfirmation",
         "waitingForOpponentConfirmation"},
    }};
};

}  // namespace kestrova
