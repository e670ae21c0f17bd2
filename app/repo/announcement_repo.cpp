/*
 * Fetches the active announcements through callBackEnd and decodes the reply's "results" member
 * into records.
 */
#include "repo/announcement_repo.h"

#include "repo/back_end.h"
#include "models/api/announcement.h"
#include "core/decode_error.h"

namespace kestrova {

QCoro::Task<std::vector<Announcement>> AnnouncementRepository::getActiveAnnouncements() {
    QCoro::Task<HttpResponse> call =
        callBackEnd(_api, _context, _withInterceptors, getRequest(QStringLiteral("/announcements/active/")));
    const HttpResponse reply = co_await std::move(call);
    // A non-JSON reply, a non-object or one without "results" fails with DecodeError; the type of
    // "results" itself is left to recordsFromJson.
    if (!reply.isJson || !reply.data.is_object() || !reply.data.contains("results"))
        throw DecodeError(DecodeError::Kind::WrongType, QStringLiteral("The announcements reply has no \"results\""));
    co_return recordsFromJson<Announcement>(reply.data["results"]);
}

}  // namespace kestrova
