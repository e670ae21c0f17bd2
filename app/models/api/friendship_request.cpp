/*
 * Supplies the schema that ties FriendshipRequest's five keys, each a snake_case key paired with a
 * camelCase name, to FriendshipRequestFields members, and holds the one compiled copy of Record
 * for this type.
 */
#include "models/api/friendship_request.h"

#include "models/record_schema.h"

namespace kestrova {

template <>
const RecordSchema& recordSchema<FriendshipRequest>() {
    using namespace schema;
    // A function-local static, built once on the first call, so every caller gets a reference to
    // the same object.
    static const RecordSchema instance{
        "FriendshipRequest",
        field("id", "id", &FriendshipRequestFields::id),
        field("from_user", "fromUser", &FriendshipRequestFields::fromUser),
        field("to_user", "toUser", &FriendshipRequestFields::toUser),
        field("status", "status", &FriendshipRequestFields::status),
        field("created_at", "createdAt", &FriendshipRequestFields::createdAt),
    };
    return instance;
}

template class Record<FriendshipRequest, FriendshipRequestFields>;

}  // namespace kestrova
