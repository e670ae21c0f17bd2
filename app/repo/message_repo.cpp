#include "repo/message_repo.h"

#include "core/api/back_end.h"

namespace kestrova {

QCoro::Task<std::optional<DateTime>> MessageRepository::getLastMessageDateTime() {
    const HttpResponse reply = co_await callBackEnd(_api, _context, _withInterceptors,
                                                    getRequest(QStringLiteral("/messages/last_message_time/")));
    if (!reply.isJson || !reply.data.is_object())
        co_return std::nullopt;
    const auto found = reply.data.find("last_message_time");
    if (found == reply.data.end() || !found->is_string())
        co_return std::nullopt;
    co_return DateTime::parse(jsonText(*found));
}

}  // namespace kestrova
