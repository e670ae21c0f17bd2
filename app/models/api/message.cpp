/*
 * Supplies Message's schema, six keys from id to sender, with created_at and expiration_date bound
 * to DateTime members and sender to an Account, and defines Record's one instantiation for
 * Message.
 */
#include "models/api/message.h"

#include "models/record_schema.h"

namespace kestrova {

template <>
const RecordSchema& recordSchema<Message>() {
    using namespace schema;
    static const RecordSchema instance{
        "Message",
        field("id", "id", &MessageFields::id),
        field("title", "title", &MessageFields::title),
        field("content", "content", &MessageFields::content),
        field("created_at", "createdAt", &MessageFields::createdAt),
        field("expiration_date", "expirationDate", &MessageFields::expirationDate),
        field("sender", "sender", &MessageFields::sender),
    };
    return instance;
}

template class Record<Message, MessageFields>;

}  // namespace kestrova
