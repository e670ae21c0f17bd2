/*
 * Declares the fields of a friend request, each optional, and FriendshipRequest, whose getters
 * return const references to them; the schema specialization and Record instantiation declared at
 * the end are defined in friendship_request.cpp.
 */
#pragma once

#include "core/date_time.h"
#include "models/record.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace kestrova {

struct FriendshipRequestFields {
    std::optional<std::int64_t> id;
    std::optional<QString> fromUser;
    std::optional<QString> toUser;
    std::optional<QString> status;  // the request's state as the back end names it
    std::optional<DateTime> createdAt;
};

// A friend request, sent or received.
class FriendshipRequest final : public Record<FriendshipRequest, FriendshipRequestFields> {
public:
    using Record::Record;

    const auto& id() const { return d().id; }
    const auto& fromUser() const { return d().fromUser; }
    const auto& toUser() const { return d().toUser; }
    const auto& status() const { return d().status; }
    const auto& createdAt() const { return d().createdAt; }
};

// Declared here so that any file using recordSchema<FriendshipRequest> calls the .cpp's
// specialization rather than instantiating the primary template.
template <>
const RecordSchema& recordSchema<FriendshipRequest>();
extern template class Record<FriendshipRequest, FriendshipRequestFields>;

}  // namespace kestrova
