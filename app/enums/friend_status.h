#pragma once

#include "core/enum_traits.h"

namespace kestrova {

// A friend's presence.
enum class FriendStatus {
    online,    // connected and free to battle
    offline,   // not connected
    inBattle,  // connected and in a battle
};

template <>
struct EnumTraits<FriendStatus> {
    static constexpr const char* name = "FriendStatus";
    static constexpr std::array<EnumValue<FriendStatus>, 3> values{{
        {FriendStatus::online, "online", "online"},
        {FriendStatus::offline, "offline", "offline"},
        {FriendStatus::inBattle, "inBattle", "inBattle"},
    }};
};

}  // namespace kestrova
