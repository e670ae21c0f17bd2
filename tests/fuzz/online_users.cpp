// The back end's answer to "verifyUsers" on the real-time link, {"event": "onlineUsers",
// "logged_users": [{"username": ..., "is_in_match": ...}]}, read for a fixed list of friends as
// the friends panel reads it: every friend keeps its id and name, and available friends come
// first, then those in a battle, then the absent ones.
//
// Input: the frame's text.

#include "fuzz_support.h"

#include "models/online_users.h"

#include <QStringList>

using namespace kestrova;

namespace {

const std::vector<Friendship>& fuzzFriends() {
    static const std::vector<Friendship> friends = [] {
        std::vector<Friendship> list;
        std::int64_t id = 1;
        for (const char* name : {"ana", "bia", "", "ana", "zé"})
            list.push_back(Friendship({.id = id++, .friend_ = QString::fromUtf8(name)}));
        return list;
    }();
    return friends;
}

int rankOf(const Friendship& friendship) {
    switch (friendship.status().value_or(FriendStatus::offline)) {
        case FriendStatus::online:
            return 0;
        case FriendStatus::inBattle:
            return 1;
        case FriendStatus::offline:
            return 2;
    }
    return 2;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const OnlineUsersReading reading = readOnlineUsers(QString::fromUtf8(fuzz::bytesOf(data, size)), fuzzFriends());
    if (reading.kind != OnlineUsersReading::Kind::answer) {
        if (!reading.friends.empty())
            fuzz::fail("a frame that is no answer gave statuses", QString::number(reading.friends.size()));
        return 0;
    }
    if (reading.friends.size() != fuzzFriends().size())
        fuzz::fail("an answer lost or added a friend", QString::number(reading.friends.size()));
    QList<std::int64_t> ids;
    for (std::size_t i = 0; i < reading.friends.size(); ++i) {
        const Friendship& friendship = reading.friends[i];
        if (!friendship.status())
            fuzz::fail("a friend without a status", friendship.toString());
        if (i > 0 && rankOf(reading.friends[i - 1]) > rankOf(friendship))
            fuzz::fail("friends out of status order", friendship.toString());
        const std::int64_t id = friendship.id().value_or(0);
        if (id < 1 || id > std::int64_t(fuzzFriends().size()) ||
            fuzzFriends()[std::size_t(id - 1)].friend_() != friendship.friend_() || ids.contains(id))
            fuzz::fail("a friend changed its id or name", friendship.toString());
        ids.append(id);
    }
    return 0;
}
