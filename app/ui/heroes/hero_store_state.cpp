/*
 * Holds the hero store's data behind its page. start launches the catalogue read and the account
 * refresh as detached tasks. buy runs one purchase at a time through an Action, then rereads the
 * account and the catalogue. The chosen and hovered heroes are bookkeeping for the page. The
 * catalogue's repository reports errors to the context, the purchase's to none, so the state
 * presents a purchase's failure itself.
 */
#include "ui/heroes/hero_store_state.h"

#include "core/api/custom_api_error.h"
#include "core/api/http_client.h"
#include "core/async.h"
#include "core/log.h"
#include "session/session_manager_service.h"
#include "session/user_session.h"

#include <algorithm>

namespace kestrova {

HeroStoreState::HeroStoreState(ApiClientFactory& api, SessionManagerService& session, QObject* parent)
    // The client's bar tells the back end's word on every request of the store, a purchase's refusal
    // alone; a failed catalogue then gets the store's own word as well, as it is meant to.
    : QObject(parent),
      _api(api),
      _session(session),
      _heroRepository(api, context(), true),
      _purchaseRepository(api, nullptr, false),
      _purchase(new Action(this)) {
    // Forwarding the action's running flag lets the page reflect a purchase under way.
    connect(_purchase, &Action::runningChanged, this, &HeroStoreState::buyingChanged);
}

QObject* HeroStoreState::context() {
    return parent() != nullptr ? parent() : this;
}

void HeroStoreState::start() {
    runDetached(this, fetchHeroes(), QStringLiteral("hero store"));
    runDetached(this, fetchAccount(), QStringLiteral("hero store account"));
}

const std::vector<Hero>& HeroStoreState::heroes() const {
    // A static empty vector keeps the returned reference valid while no catalogue value exists.
    static const std::vector<Hero> none;
    return _catalogue.value() ? *_catalogue.value() : none;
}

void HeroStoreState::choose(std::optional<Hero> hero) {
    _chosen = std::move(hero);
}

void HeroStoreState::setHovered(const Hero& hero, bool hovered) {
    if (hovered) {
        // Each hero is listed at most once, by Hero equality; unhovering removes every match.
        if (!_hovered.contains(hero))
            _hovered.append(hero);
    } else {
        _hovered.removeAll(hero);
    }
}

QCoro::Task<> HeroStoreState::fetchHeroes() {
    const bool taken = co_await _catalogue.load(_heroRepository.getStoreHeroes());
    if (!taken)
        co_return;
    if (const std::optional<Failure>& failure = _catalogue.failure()) {
        // Every failure emits catalogueFailed, but only the unreadable kind is logged;
        // heroesLoaded follows any taken read.
        if (failure->kind == Failure::Kind::unreadable)
            logLine(QStringLiteral("Hero store: the catalogue could not be read"));
        Q_EMIT catalogueFailed(*failure);
    } else {
        Q_EMIT heroesChanged();
    }
    Q_EMIT heroesLoaded();
}

QCoro::Task<> HeroStoreState::fetchAccount() {
    UserSession* user = _session.user();
    // With no session, or an account without an id, nothing is refreshed and _account keeps its
    // value.
    if (user == nullptr || !user->account().id())
        co_return;
    // The guarded pointer becomes null if the context is destroyed while the read is pending.
    const QPointer<QObject> errorContext = context();
    const bool taken = co_await _account.load(user->refresh(errorContext));
    if (!taken)
        co_return;
    if (const std::optional<Failure>& failure = _account.failure())
        logLine(QStringLiteral("Hero store: the account was not read: ") + failure->text);
    else
        Q_EMIT accountChanged();
}

namespace {

// Whether the player owns hero `id`, by a read that may outlive the store.
QCoro::Task<bool> ownsHero(ApiClientFactory& api, qint64 id) {
    // A local repository with no error context, so the check does not depend on the store.
    HeroRepository repository(api, nullptr, false);
    const std::vector<AccountHero> inventory = co_await repository.getInventory();
    // Inventory entries without a hero never match.
    co_return std::any_of(inventory.begin(), inventory.end(),
                          [id](const AccountHero& entry) { return entry.hero() && entry.hero()->id() == id; });
}

}  // namespace

QCoro::Task<> HeroStoreState::buy(Hero hero, QString currency, PaymentWord word) {
    // A second buy during a purchase returns with no signal at all.
    if (_purchase->isRunning())
        co_return;
    // purchaseEnded(false) is emitted before the throw so the page can leave its buying state; the
    // exception then reaches whoever awaits this task.
    if (!hero.id()) {
        Q_EMIT purchaseEnded(false);
        throw CustomApiError(QStringLiteral("Herói sem identificador"));
    }
    // What the purchase leaves behind does not wait for the store.
    const QPointer<UserSession> user = _session.user();
    HeroRepository& repository = _purchaseRepository;
    ApiClientFactory& api = _api;
    const qint64 id = *hero.id();
    // The success text is built now from the hero passed by value.
    const QString bought = hero.name().value_or(QString()) + QStringLiteral(" comprado com sucesso!");
    QCoro::Task<std::optional<ActionEnd<std::monostate>>> buying =
        _purchase->run(
            [&repository, &api, currency, id, user, word, bought] {
                return paidThenReread(repository.buyHero(currency, id), user, word, bought,
                                      [&api, id] { return ownsHero(api, id); });
            },
            Action::AfterValue::stayRunning);
    const std::optional<ActionEnd<std::monostate>> end = co_await std::move(buying);
    // A run that was not taken ends quietly.
    if (!end)
        co_return;
    // The purchase repository shows no errors itself, so the failure is presented here, then
    // purchaseFailed precedes purchaseEnded(false).
    if (end->failure) {
        presentSettledFailure(context(), *end->failure);
        Q_EMIT purchaseFailed(*end->failure);
        Q_EMIT purchaseEnded(false);
        co_return;
    }
    // The session may have ended during the purchase; the account is copied only if it remains,
    // yet accountChanged is emitted either way.
    if (user)
        _account.set(user->account());
    Q_EMIT accountChanged();
    // The catalogue is reread detached, so purchaseEnded(true) does not wait for it.
    runDetached(this, fetchHeroes(), QStringLiteral("hero store"));
    Q_EMIT purchaseEnded(true);
}

}  // namespace kestrova
