/*
 * Binds a pushed notification's title, message and seconds keys to PlatformNotificationFields,
 * where message alone is not optional, and instantiates Record for PlatformNotification once here.
 */
#include "models/api/platform_notification.h"

#include "models/record_schema.h"

namespace kestrova {

template <>
const RecordSchema& recordSchema<PlatformNotification>() {
    using namespace schema;
    static const RecordSchema instance{
        "PlatformNotification",
        field("title", "title", &PlatformNotificationFields::title),
        field("message", "message", &PlatformNotificationFields::message),
        field("seconds", "seconds", &PlatformNotificationFields::seconds),
    };
    return instance;
}

template class Record<PlatformNotification, PlatformNotificationFields>;

}  // namespace kestrova
