#include "repo/hero_repo.h"

#include "repo/back_end.h"
#include "core/api/path.h"
#include "models/api/account_hero.h"
#include "models/api/hero.h"
#include "repo/economy_reply.h"

namespace kestrova {

HeroRepository::HeroRepository(ApiClientFactory& api, QPointer<QObject> context, bool showErrors)
    : _api(api), _context(std::move(context)), _showErrors(showErrors) {}

QCoro::Task<std::vector<Hero>> HeroRepository::getStoreHeroes() {
    QCoro::Task<HttpResponse> call =
        callBackEnd(_api, _context, _showErrors, getRequest(QStringLiteral("/heroes/store/")));
    const HttpResponse reply = co_await std::move(call);
    co_return economy_reply::list<Hero>(reply);
}

QCoro::Task<std::vector<AccountHero>> HeroRepository::getInventory() {
    QCoro::Task<HttpResponse> call =
        callBackEnd(_api, _context, _showErrors, getRequest(QStringLiteral("/heroes/inventory/")));
    const HttpResponse reply = co_await std::move(call);
    co_return economy_reply::list<AccountHero>(reply);
}

QCoro::Task<> HeroRepository::buyHero(QString currency, qint64 heroId) {
    const Json body = {{"currency", currency.toStdString()}};
    HttpRequest request =
        sendRequest("POST", QStringLiteral("/heroes/") + pathSegment(heroId) + QStringLiteral("/buy/"), body);
    QCoro::Task<HttpResponse> call = callBackEnd(_api, _context, _showErrors, std::move(request));
    co_await std::move(call);
}

QCoro::Task<> HeroRepository::equipHero(qint64 entryId) {
    HttpRequest request = economy_reply::bodiless(
        "POST", QStringLiteral("/inventory/") + pathSegment(entryId) + QStringLiteral("/equip/"));
    QCoro::Task<HttpResponse> call = callBackEnd(_api, _context, _showErrors, std::move(request));
    co_await std::move(call);
}

}  // namespace kestrova
