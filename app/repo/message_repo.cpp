#include "repo/message_repo.h"

#include "repo/back_end.h"
#include "models/api/message.h"
#include "core/decode_error.h"

namespace kestrova {

QCoro::Task<std::vector<Message>> MessageRepository::listMessages() {
    QCoro::Task<HttpResponse> call =
        callBackEnd(_api, _context, _withInterceptors, getRequest(QStringLiteral("/messages/")));
    const HttpResponse reply = co_await std::move(call);
    if (!reply.isJson || !reply.data.is_object() || !reply.data.contains("results"))
        throw DecodeError(DecodeError::Kind::WrongType, QStringLiteral("The messages reply has no \"results\""));
    co_return recordsFromJson<Message>(reply.data["results"]);
}

QCoro::Task<std::optional<DateTime>> MessageRepository::getLastMessageDateTime() {
    QCoro::Task<HttpResponse> call =
        callBackEnd(_api, _context, _withInterceptors, getRequest(QStringLiteral("/messages/last_message_time/")));
    const HttpResponse reply = co_await std::move(call);
    if (!reply.isJson || !reply.data.is_object())
        co_return std::nullopt;
    const auto found = reply.data.find("last_message_time");
    if (found == reply.data.end() || !found->is_string())
        co_return std::nullopt;
    co_return DateTime::parse(jsonText(*found));
}

}  // namespace kestrova
