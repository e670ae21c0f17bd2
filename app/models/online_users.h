#pragma once

#include "core/json.h"
#include "models/api/friendship.h"

#include <QString>

#include <optional>
#include <vector>

namespace kestrova {

// What a real-time frame says of the player's friends: the back end's answer to "verifyUsers" is
// {"event": "onlineUsers", "logged_users": [{"username": ..., "is_in_match": ...}, ...]}.
struct OnlineUsersReading {
    enum class Kind {
        otherFrame,  // a JSON object with another event, or none: not for the friends
        unreadable,  // not a JSON object, or an answer that cannot be read
        answer,
    };
    Kind kind = Kind::otherFrame;
    // With an answer: each friend with the status it gives (the first entry of a name counts;
    // a name it does not list is offline), available friends first, then those in a battle, then
    // the absent ones, each group in the friends' order.
    std::vector<Friendship> friends;
    QString problem;  // why a frame is unreadable
};

OnlineUsersReading readOnlineUsers(const QString& frame, const std::vector<Friendship>& friends);
// The same, for a frame already read: none when it is not JSON.
OnlineUsersReading readOnlineUsers(const std::optional<Json>& message, const std::vector<Friendship>& friends);

}  // namespace kestrova
