/*
 * Turns a real-time frame into the friends list with a presence status for each. The frame must be
 * a JSON object carrying the onlineUsers event and a list of user objects. Each friend is then
 * looked up by username, rebuilt with its status, and stably sorted by rank.
 */
#include "models/online_users.h"

#include "core/json.h"

#include <algorithm>

namespace kestrova {

namespace {

// Sort key: online 0, in battle 1, offline 2; a friend with no status ranks as offline.
int onlineRank(const std::optional<FriendStatus>& status) {
    switch (status.value_or(FriendStatus::offline)) {
        case FriendStatus::online:
            return 0;
        case FriendStatus::inBattle:
            return 1;
        case FriendStatus::offline:
            return 2;
    }
    return 2;
}

OnlineUsersReading unreadableOnlineUsers(const char* problem) {
    OnlineUsersReading reading;
    reading.kind = OnlineUsersReading::Kind::unreadable;
    reading.problem = QString::fromLatin1(problem);
    return reading;
}

}  // namespace

OnlineUsersReading readOnlineUsers(const QString& frame, const std::vector<Friendship>& friends) {
    return readOnlineUsers(parseJson(frame), friends);
}

OnlineUsersReading readOnlineUsers(const std::optional<Json>& message, const std::vector<Friendship>& friends) {
    if (!message || !message->is_object())
        return unreadableOnlineUsers("a frame that is not a JSON object");
    const auto event = message->find("event");
    // An object with another event, or with none, is not an error; the default-built reading says
    // otherFrame.
    if (event == message->end() || !event->is_string() || event->get<std::string>() != "onlineUsers")
        return {};
    const auto logged = message->find("logged_users");
    // Each entry is checked to be an object here, so the lookups below can call find on it without
    // a type check.
    if (logged == message->end() || !logged->is_array() ||
        !std::all_of(logged->begin(), logged->end(), [](const Json& entry) { return entry.is_object(); }))
        return unreadableOnlineUsers("an onlineUsers frame without a list of users");

    OnlineUsersReading reading;
    reading.kind = OnlineUsersReading::Kind::answer;
    reading.friends.reserve(friends.size());
    for (const Friendship& friendship : friends) {
        const std::string username = friendship.friend_().value_or(QString()).toStdString();
        // A linear search per friend, so the first entry with a matching name wins; an entry
        // without a text username never matches.
        const auto match = std::find_if(logged->begin(), logged->end(), [&username](const Json& entry) {
            const auto name = entry.find("username");
            return name != entry.end() && name->is_string() && name->get<std::string>() == username;
        });
        FriendStatus status = FriendStatus::offline;
        if (match != logged->end()) {
            const auto inMatch = match->find("is_in_match");
            if (inMatch == match->end() || !inMatch->is_boolean())
                return unreadableOnlineUsers("an onlineUsers frame whose user has no is_in_match");
            status = inMatch->get<bool>() ? FriendStatus::inBattle : FriendStatus::online;
        }
        // Records are immutable, so a new Friendship is built; the id, friend and creation date
        // carry over and only the status changes.
        reading.friends.push_back(Friendship({.id = friendship.id(),
                                              .friend_ = friendship.friend_(),
                                              .createdAt = friendship.createdAt(),
                                              .status = status}));
    }
    std::stable_sort(reading.friends.begin(), reading.friends.end(), [](const Friendship& a, const Friendship& b) {
        return onlineRank(a.status()) < onlineRank(b.status());
    });
    return reading;
}

}  // namespace kestrova
