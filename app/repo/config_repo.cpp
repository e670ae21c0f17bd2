#include "repo/config_repo.h"

#include "core/api/back_end.h"

namespace kestrova {

QCoro::Task<HttpResponse> ConfigRepository::getAppVersion() {
    co_return co_await callBackEnd(_api, _context, true, getRequest(QStringLiteral("/minimum_version/")));
}

}  // namespace kestrova
