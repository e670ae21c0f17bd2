/*
 * Defines the Avatar schema, mapping its three optional members to field names, and instantiates
 * Record for Avatar once for the program.
 */
#include "models/api/avatar.h"

#include "models/record_schema.h"

namespace kestrova {

template <>
const RecordSchema& recordSchema<Avatar>() {
    using namespace schema;
    static const RecordSchema instance{
        "Avatar",
        field("id", "id", &AvatarFields::id),
        field("image", "image", &AvatarFields::image),
        field("profile_image", "profileImage", &AvatarFields::profileImage),
    };
    return instance;
}

template class Record<Avatar, AvatarFields>;

}  // namespace kestrova
