#pragma once

#include "core/api/action.h"
#include "core/api/loadable.h"
#include "models/api/account.h"
#include "models/api/account_hero.h"
#include "models/api/hero.h"
#include "repo/hero_repo.h"

#include <QObject>
#include <QPointer>

#include <qcoro6/qcoro/qcorotask.h>

#include <vector>

namespace kestrova {

class ApiClientFactory;
class SessionManagerService;

// What the wardrobe reads when it opens.
struct WardrobeData {
    std::vector<AccountHero> inventory;
    std::vector<Hero> catalogue;
    Account account;
};

// The wardrobe without its widgets: the heroes the player owns, the catalogue and the account as
// one read, and the equipping of one of them. A context, when given, is where the HTTP client
// shows the back end's errors.
class WardrobeState : public QObject {
    Q_OBJECT
public:
    WardrobeState(ApiClientFactory& api, SessionManagerService& session, QPointer<QObject> context,
                  QObject* parent = nullptr);

    const Loadable<WardrobeData>& data() const { return _data; }
    // The equipping, which the page's buttons bind to.
    Action& equipping() const { return *_equip; }

    // Reads the three together; `read` follows, whatever its end.
    QCoro::Task<> load();
    // Equips `entry` and reads the account again; `equipped` or `equipFailed` follows. Nothing
    // while an equipping runs.
    QCoro::Task<> equip(AccountHero entry);

Q_SIGNALS:
    void read();
    void equipped(const AccountHero& entry, const Account& account);
    void equipFailed(const Failure& failure);

private:
    SessionManagerService& _session;
    QPointer<QObject> _context;
    HeroRepository _heroRepository;
    Loadable<WardrobeData> _data;
    Action* _equip;
};

}  // namespace kestrova
