#pragma once

#include "models/record.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace kestrova {

struct PlatformNotificationFields {
    std::optional<QString> title;
    QString message;
    std::optional<std::int64_t> seconds;  // how long the toast stays
};

// A message that the back end pushes to the player over the real-time link, shown as a toast.
class PlatformNotification final : public Record<PlatformNotification, PlatformNotificationFields> {
public:
    using Record::Record;

    const auto& title() const { return d().title; }
    const auto& message() const { return d().message; }
    const auto& seconds() const { return d().seconds; }
};

template <>
const RecordSchema& recordSchema<PlatformNotification>();
extern template class Record<PlatformNotification, PlatformNotificationFields>;

}  // namespace kestrova
