#pragma once

#include "core/api/action.h"
#include "core/api/loadable.h"
#include "ui/payment.h"
#include "core/lifeline.h"
#include "models/api/account.h"
#include "models/api/hero.h"
#include "repo/hero_repo.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <qcoro6/qcoro/qcorotask.h>

#include <optional>
#include <vector>

namespace kestrova {

class ApiClientFactory;
class SessionManagerService;

// The hero store without its widgets: the catalogue as last read, the player's account, the hero
// whose buy dialog is open, the heroes under the pointer and the purchase under way. A parent,
// when it has one, is where the HTTP client shows the back end's errors.
class HeroStoreState : public QObject {
    Q_OBJECT
public:
    HeroStoreState(ApiClientFactory& api, SessionManagerService& session, QObject* parent = nullptr);

    // The first reads: the catalogue and the account.
    void start();

    const Loadable<std::vector<Hero>>& catalogue() const { return _catalogue; }
    // The heroes on sale as last read; none before a read gave them.
    const std::vector<Hero>& heroes() const;
    // The player's account as the session last read it; none before the store read it.
    const std::optional<Account>& account() const { return _account.value(); }

    // The hero whose buy dialog is open.
    const std::optional<Hero>& chosen() const { return _chosen; }
    void choose(std::optional<Hero> hero);
    // The heroes under the pointer, kept across a new read of the catalogue.
    const QList<Hero>& hoveredHeroes() const { return _hovered; }
    void setHovered(const Hero& hero, bool hovered);

    bool isBuying() const { return _purchase->isRunning(); }
    // The purchase, which the buy dialog's buttons bind to.
    Action& purchase() const { return *_purchase; }

    QCoro::Task<> fetchHeroes();
    QCoro::Task<> fetchAccount();
    // Buys `hero` with "coin" or "gem"; `word` says so and the header follows also when the store
    // has gone; then the catalogue is read again. Nothing while a purchase runs. A hero without an
    // id sends nothing and throws (a fault of ours).
    QCoro::Task<> buy(Hero hero, QString currency, PaymentWord word = {});

Q_SIGNALS:
    // A read gave a catalogue.
    void heroesChanged();
    // A read of the catalogue gave nothing; the heroes read before stay.
    void catalogueFailed(const Failure& failure);
    // After each read of the catalogue, whatever its outcome.
    void heroesLoaded();
    void accountChanged();
    void buyingChanged(bool buying);
    // The back end refused the purchase or it failed; the state's bar has told why.
    void purchaseFailed(const Failure& failure);
    // After a purchase has ended, either way; a failure is told first. Bought, the purchase still
    // runs, so that its buttons stay off; `purchase().finish()` ends it.
    void purchaseEnded(bool bought);

private:
    QObject* context();

    Lifeline _life{this};
    ApiClientFactory& _api;
    SessionManagerService& _session;
    HeroRepository _heroRepository;
    // Says nothing itself: a purchase's failure is told once its outcome is known.
    HeroRepository _purchaseRepository;
    Loadable<std::vector<Hero>> _catalogue;
    Loadable<Account> _account;
    std::optional<Hero> _chosen;
    QList<Hero> _hovered;
    Action* _purchase;
};

}  // namespace kestrova
