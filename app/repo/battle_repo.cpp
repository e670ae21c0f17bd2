#include "repo/battle_repo.h"

#include "core/api/back_end.h"
#include "core/api/path.h"
#include "models/api/battle.h"
#include "models/decode_error.h"

#include <stdexcept>

namespace kestrova {

QCoro::Task<Battle> BattleRepository::retrieve(QString publicId) {
    if (publicId.isEmpty())
        throw std::invalid_argument("A battle is read by its public id, and this one is empty");
    HttpRequest request = getRequest(QStringLiteral("/battles/") + pathSegment(publicId) + QLatin1Char('/'));
    const HttpResponse reply = co_await callBackEnd(_api, _context, true, std::move(request));
    if (!reply.isJson || !reply.data.is_object())
        throw DecodeError(DecodeError::Kind::WrongType, QStringLiteral("The battle is not a JSON object"));
    co_return Battle::fromJson(reply.data);
}

}  // namespace kestrova
