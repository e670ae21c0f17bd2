/*
 * Declares the tournament the client shows as twelve optional members with const accessors.
 * Decoding goes through the Record base and the schema in tournament.cpp.
 */
#pragma once

#include "core/date_time.h"
#include "models/record.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace kestrova {

struct TournamentFields {
    // There are two identifiers, a numeric id and a text publicId, each read from its own key.
    std::optional<std::int64_t> id;
    std::optional<DateTime> createdAt;
    std::optional<DateTime> updatedAt;
    std::optional<QString> publicId;
    std::optional<QString> name;
    std::optional<QString> description;
    // startsAt and endsAt are separate from createdAt and updatedAt, and nothing here checks that
    // the start comes first.
    std::optional<DateTime> startsAt;
    std::optional<DateTime> endsAt;
    // status and its display text come from separate keys, and both are free text.
    std::optional<QString> status;
    std::optional<QString> statusDisplay;
    // The reward is a whole number, with no unit recorded beside it.
    std::optional<std::int64_t> reward;
    // Optional, so an absent has_joined is not the same as false.
    std::optional<bool> hasJoined;
};

// The one tournament that the client shows.
class Tournament final : public Record<Tournament, TournamentFields> {
public:
    using Record::Record;

    const auto& id() const { return d().id; }
    const auto& createdAt() const { return d().createdAt; }
    const auto& updatedAt() const { return d().updatedAt; }
    const auto& publicId() const { return d().publicId; }
    const auto& name() const { return d().name; }
    const auto& description() const { return d().description; }
    const auto& startsAt() const { return d().startsAt; }
    const auto& endsAt() const { return d().endsAt; }
    const auto& status() const { return d().status; }
    const auto& statusDisplay() const { return d().statusDisplay; }
    const auto& reward() const { return d().reward; }
    const auto& hasJoined() const { return d().hasJoined; }
};

template <>
const RecordSchema& recordSchema<Tournament>();
// Keeps Record<Tournament> compiled only in tournament.cpp.
extern template class Record<Tournament, TournamentFields>;

}  // namespace kestrova
