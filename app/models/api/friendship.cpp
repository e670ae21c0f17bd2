/*
 * Defines the Friendship schema, instantiates Record for it, and implements copyWith, which
 * returns an edited copy.
 */
#include "models/api/friendship.h"

#include "models/record_schema.h"

namespace kestrova {

template <>
const RecordSchema& recordSchema<Friendship>() {
    using namespace schema;
    // The name friend maps to member friend_, whose trailing underscore avoids the C++ keyword.
    static const RecordSchema instance{
        "Friendship",
        field("id", "id", &FriendshipFields::id),
        field("friend", "friend", &FriendshipFields::friend_),
        field("created_at", "createdAt", &FriendshipFields::createdAt),
        field("status", "status", &FriendshipFields::status),
    };
    return instance;
}

template class Record<Friendship, FriendshipFields>;

// Copies the four fields and applies each Change through applyTo. It then builds a new Friendship,
// leaving this one unchanged; updating only status, for example, keeps the id, friend and date.
Friendship Friendship::copyWith(const FriendshipChanges& changes) const {
    FriendshipFields next = fields();
    changes.id.applyTo(next.id);
    changes.friend_.applyTo(next.friend_);
    changes.createdAt.applyTo(next.createdAt);
    changes.status.applyTo(next.status);
    return Friendship(std::move(next));
}

}  // namespace kestrova
