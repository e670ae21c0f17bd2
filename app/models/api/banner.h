/*
 * Declares a carousel banner's fields and the Banner record that exposes them through const
 * accessors reading d(). The extern template and the schema declaration point every includer to
 * the single definitions in banner.cpp.
 */
#pragma once

#include "core/date_time.h"
#include "models/record.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace kestrova {

struct BannerFields {
    // id, isActive and createdAt are plain values, so a default banner has id 0 and is inactive;
    // only deeplink and backgroundImage may be absent.
    std::int64_t id = 0;
    std::optional<QString> deeplink;  // a route path
    bool isActive = false;
    DateTime createdAt;
    std::optional<QString> backgroundImage;
};

// One banner of the lobby's carousel.
class Banner final : public Record<Banner, BannerFields> {
public:
    using Record::Record;

    const auto& id() const { return d().id; }
    const auto& deeplink() const { return d().deeplink; }
    const auto& isActive() const { return d().isActive; }
    const auto& createdAt() const { return d().createdAt; }
    const auto& backgroundImage() const { return d().backgroundImage; }
};

template <>
const RecordSchema& recordSchema<Banner>();
extern template class Record<Banner, BannerFields>;

}  // namespace kestrova
