/*
 * Declares an avatar's three fields and the Avatar record that exposes them through const
 * accessors. Every member is optional, so callers check each value before use. The schema and the
 * instantiation are defined in avatar.cpp.
 */
#pragma once

#include "models/record.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace kestrova {

struct AvatarFields {
    std::optional<std::int64_t> id;
    std::optional<QString> image;
    std::optional<QString> profileImage;
};

// An avatar picture that the player can choose.
class Avatar final : public Record<Avatar, AvatarFields> {
public:
    using Record::Record;

    const auto& id() const { return d().id; }
    const auto& image() const { return d().image; }
    const auto& profileImage() const { return d().profileImage; }
};

template <>
const RecordSchema& recordSchema<Avatar>();
extern template class Record<Avatar, AvatarFields>;

}  // namespace kestrova
