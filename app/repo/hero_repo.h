#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <qcoro6/qcoro/qcorotask.h>

#include <vector>

namespace kestrova {

class AccountHero;
class ApiClientFactory;
class Hero;

// The hero store and the player's inventory. Failures arrive as CustomApiError, shown on the
// screen first when built with `showErrors`.
class HeroRepository {
public:
    HeroRepository(ApiClientFactory& api, QPointer<QObject> context, bool showErrors);

    QCoro::Task<std::vector<Hero>> getStoreHeroes();
    QCoro::Task<std::vector<AccountHero>> getInventory();
    // `heroId` is the hero on sale; `currency` is "coin" or "gem".
    QCoro::Task<> buyHero(QString currency, qint64 heroId);
    // `entryId` is the inventory entry (AccountHero), not its hero.
    QCoro::Task<> equipHero(qint64 entryId);

private:
    ApiClientFactory& _api;
    QPointer<QObject> _context;
    bool _showErrors;
};

}  // namespace kestrova
