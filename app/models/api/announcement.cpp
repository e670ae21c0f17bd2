/*
 * Defines which field names the seven Announcement members map to, through its schema
 * specialization, and emits the single explicit instantiation of its Record base that the header's
 * extern declaration defers to.
 */
#include "models/api/announcement.h"

#include "models/record_schema.h"

namespace kestrova {

template <>
const RecordSchema& recordSchema<Announcement>() {
    using namespace schema;
    // Built once on the first call, then returned by reference on every later call.
    static const RecordSchema instance{
        "Announcement",
        field("id", "id", &AnnouncementFields::id),
        field("title", "title", &AnnouncementFields::title),
        field("image_url", "imageUrl", &AnnouncementFields::imageUrl),
        field("deeplink", "deeplink", &AnnouncementFields::deeplink),
        field("is_active", "isActive", &AnnouncementFields::isActive),
        field("created_at", "createdAt", &AnnouncementFields::createdAt),
        field("updated_at", "updatedAt", &AnnouncementFields::updatedAt),
    };
    return instance;
}

template class Record<Announcement, AnnouncementFields>;

}  // namespace kestrova
