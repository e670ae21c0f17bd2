/*
 * Defines the Banner schema over its five members and instantiates Record for Banner once for the
 * program.
 */
#include "models/api/banner.h"

#include "models/record_schema.h"

namespace kestrova {

template <>
const RecordSchema& recordSchema<Banner>() {
    using namespace schema;
    // The entries follow BannerFields' declaration order one to one; the static is built on the
    // first call and shared afterwards.
    static const RecordSchema instance{
        "Banner",
        field("id", "id", &BannerFields::id),
        field("deeplink", "deeplink", &BannerFields::deeplink),
        field("is_active", "isActive", &BannerFields::isActive),
        field("created_at", "createdAt", &BannerFields::createdAt),
        field("background_image", "backgroundImage", &BannerFields::backgroundImage),
    };
    return instance;
}

template class Record<Banner, BannerFields>;

}  // namespace kestrova
