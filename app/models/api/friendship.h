#pragma once

#include "core/date_time.h"
#include "enums/friend_status.h"
#include "models/record.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace kestrova {

struct FriendshipFields {
    std::optional<std::int64_t> id;
    std::optional<QString> friend_;  // the friend's username
    std::optional<DateTime> createdAt;
    std::optional<FriendStatus> status;  // the friend's presence
};

// The arguments of Friendship::copyWith; each left out keeps its value.
struct FriendshipChanges {
    Change<std::optional<std::int64_t>> id;
    Change<std::optional<QString>> friend_;
    Change<std::optional<DateTime>> createdAt;
    Change<std::optional<FriendStatus>> status;
};

// One friend of the signed-in player.
class Friendship final : public Record<Friendship, FriendshipFields> {
public:
    using Record::Record;

    const auto& id() const { return d().id; }
    const auto& friend_() const { return d().friend_; }
    const auto& createdAt() const { return d().createdAt; }
    const auto& status() const { return d().status; }

    Friendship copyWith(const FriendshipChanges& changes) const;
};

template <>
const RecordSchema& recordSchema<Friendship>();
extern template class Record<Friendship, FriendshipFields>;

}  // namespace kestrova
