#pragma once

#include "core/date_time.h"

#include <QObject>
#include <QPointer>

#include <qcoro6/qcoro/qcorotask.h>

#include <optional>
#include <vector>

namespace kestrova {

class ApiClientFactory;
class Message;

// The inbox messages of the signed-in player. With `withInterceptors` a failure is shown for the
// screen (the server's error text in a red snack bar) before it arrives as CustomApiError.
class MessageRepository {
public:
    MessageRepository(ApiClientFactory& api, QPointer<QObject> context, bool withInterceptors)
        : _api(api), _context(std::move(context)), _withInterceptors(withInterceptors) {}

    // The reply's "results", in its order (no further page); DecodeError without them.
    QCoro::Task<std::vector<Message>> listMessages();
    // When the newest message arrived; none when the reply has no such time.
    QCoro::Task<std::optional<DateTime>> getLastMessageDateTime();

private:
    ApiClientFactory& _api;
    QPointer<QObject> _context;
    bool _withInterceptors;
};

}  // namespace kestrova
