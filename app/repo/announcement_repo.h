#pragma once

#include <QObject>
#include <QPointer>

#include <qcoro6/qcoro/qcorotask.h>

#include <vector>

namespace kestrova {

class Announcement;
class ApiClientFactory;

// The back end's announcements. With `withInterceptors` a failure is shown for the screen (the
// server's error text in a red snack bar) before it arrives as CustomApiError.
class AnnouncementRepository {
public:
    AnnouncementRepository(ApiClientFactory& api, QPointer<QObject> context, bool withInterceptors)
        : _api(api), _context(std::move(context)), _withInterceptors(withInterceptors) {}

    // The reply's "results", in its order; DecodeError for a reply without them.
    QCoro::Task<std::vector<Announcement>> getActiveAnnouncements();

private:
    ApiClientFactory& _api;
    QPointer<QObject> _context;
    bool _withInterceptors;
};

}  // namespace kestrova
