/*
 * Declares a pop-up announcement's fields and the Announcement record that wraps them, with one
 * const accessor per field that reads through d(). The schema specialization and the extern
 * template are declared here, so every including file uses the one definition and instantiation in
 * announcement.cpp instead of making its own.
 */
#pragma once

#include "core/date_time.h"
#include "models/record.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace kestrova {

struct AnnouncementFields {
    // id, title, isActive and the two timestamps are plain values, so a default-built announcement
    // has id 0 and is inactive; only imageUrl and deeplink may be absent.
    std::int64_t id = 0;
    QString title;
    std::optional<QString> imageUrl;
    std::optional<QString> deeplink;  // a route path; an empty text means no link
    bool isActive = false;
    DateTime createdAt;
    DateTime updatedAt;
};

// One pop-up announcement.
class Announcement final : public Record<Announcement, AnnouncementFields> {
public:
    using Record::Record;

    const auto& id() const { return d().id; }
    const auto& title() const { return d().title; }
    const auto& imageUrl() const { return d().imageUrl; }
    const auto& deeplink() const { return d().deeplink; }
    const auto& isActive() const { return d().isActive; }
    const auto& createdAt() const { return d().createdAt; }
    const auto& updatedAt() const { return d().updatedAt; }
};

template <>
const RecordSchema& recordSchema<Announcement>();
extern template class Record<Announcement, AnnouncementFields>;

}  // namespace kestrova
