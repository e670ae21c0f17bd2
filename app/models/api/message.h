/*
 * Declares an inbox message: MessageFields with every member optional, the Message record exposing
 * each by const reference, and the declarations that send other files to message.cpp for the
 * schema and Record code.
 */
#pragma once

#include "core/date_time.h"
#include "models/api/account.h"
#include "models/record.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace kestrova {

struct MessageFields {
    std::optional<std::int64_t> id;
    std::optional<QString> title;
    std::optional<QString> content;
    std::optional<DateTime> createdAt;
    // Kept as received; nothing in this file hides or removes a message once this date passes.
    std::optional<DateTime> expirationDate;
    std::optional<Account> sender;  // none for a message of the platform itself
};

// One inbox message.
class Message final : public Record<Message, MessageFields> {
public:
    using Record::Record;

    const auto& id() const { return d().id; }
    const auto& title() const { return d().title; }
    const auto& content() const { return d().content; }
    const auto& createdAt() const { return d().createdAt; }
    const auto& expirationDate() const { return d().expirationDate; }
    const auto& sender() const { return d().sender; }
};

template <>
const RecordSchema& recordSchema<Message>();
extern template class Record<Message, MessageFields>;

}  // namespace kestrova
