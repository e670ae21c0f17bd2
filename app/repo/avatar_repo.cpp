#include "repo/avatar_repo.h"

#include "repo/back_end.h"
#include "models/api/avatar.h"

namespace kestrova {

QCoro::Task<std::vector<Avatar>> AvatarRepository::getAvatars() {
    QCoro::Task<HttpResponse> call = callBackEnd(_api, _context, true, getRequest(QStringLiteral("/avatars/")));
    const HttpResponse reply = co_await std::move(call);
    // A reply that is not JSON at all is not a list either.
    std::vector<Avatar> avatars = recordsFromJson<Avatar>(reply.isJson ? reply.data : Json());
    co_return avatars;
}

}  // namespace kestrova
